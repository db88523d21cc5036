/*
 * Exports an establishment to an exchange file and imports such files on a second workstation,
 * driven mostly through the Accueil window with scripted dialog answers. The helpers turn table
 * rows into pipe-joined strings, so whole database states can be compared before and after a
 * refused import. The Echange fixture adds a second sandbox root in autre_ to stand for another
 * machine, and its destructor tears down forms and the database before that root is destroyed. The
 * tests cover what travels and what stays local, which files are refused with a critical message
 * and no change, and exports that fail without leaving a file.
 */
#include "tests/photographer/deliveries/livraison_fixture.h"

#include "common/files.h"
#include "common/pictures.h"
#include "photographer/data/dossiers_etab.h"
#include "photographer/deliveries/echange.h"
#include "photographer/deliveries/paquet_ecole.h"
#include "photographer/workspace/accueil.h"
#include "tests/support/read_only_folder.h"

#include <QAction>
#include <QFileInfo>
#include <QTableWidget>
#include <QTest>

#include <memory>

namespace {

// Runs sql with params and returns one string per row, with its columns joined by '|' in column
// order, for example "DUPONT|123456789AB|NDUPONT|IMG.JPG". A query with no rows gives an empty
// list, so comparing lists also compares row counts.
QStringList lignes(db::Database& base, const QString& sql, const db::Params& params = {})
{
    QStringList resultat;
    for (const db::Row& ligne : base.query(sql, params)) {
        QStringList valeurs;
        for (int i = 0; i < ligne.size(); ++i)
            valeurs.append(ligne.at(i));
        resultat.append(valeurs.join(u'|'));
    }
    return resultat;
}

// Everything the import may change, to check that a refused file changed nothing.
QStringList etatBase()
{
    QStringList tout;
    // Only the tables listed by echange::tables() are dumped. Ordering by rowid makes the dump
    // deterministic, so any inserted, deleted or altered row changes the result.
    for (const echange::Table& table : echange::tables())
        tout += lignes(base::db(), QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table.nom));
    return tout;
}

// The tables of the file, read from a copy so that the shipped templates stay untouched.
QStringList tablesDe(const QString& fichier)
{
    const QString copie = fichier + QStringLiteral(".lu");
    // QFile::copy does not overwrite, so a copy left by an earlier call is removed first.
    QFile::remove(copie);
    if (!QFile::copy(fichier, copie))
        return {QStringLiteral("illisible")};
    QStringList tables;
    {
        // The scope closes this connection before the copy is deleted.
        db::Database base(copie);
        tables = lignes(base, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    }
    QFile::remove(copie);
    return tables;
}

void catalogue(const QString& suffixe)
{
    // Each row is tagged with suffixe through SQL concatenation: "local" gives 'Alocal', 'Pochette
    // local' and 'Deux local'. This lets a test tell which machine's catalogue survives an import.
    base::db().exec(QStringLiteral("INSERT INTO Articles VALUES ('A' || ?1, 'Article ' || ?1, '3,00', '2,00')"), {suffixe});
    base::db().exec(QStringLiteral("INSERT INTO Pochette VALUES ('P' || ?1, 'Pochette ' || ?1, '15,00', '12,00')"), {suffixe});
    base::db().exec(QStringLiteral("INSERT INTO PochetteIncomplete (NbArticlesTxt, NbArticles, LibArticle, PrixPhotographe) "
                                   "VALUES ('deux', '2', 'Deux ' || ?1, '4,00')"),
                    {suffixe});
}

} // namespace

// Fixture for the exchange tests; autre_ lets one test switch to a second root while the first
// root's files remain reachable.
class Echange : public LivraisonFixture {
protected:
    // The forms and the database of the second root go before its folder does.
    ~Echange() override
    {
        livraison::finirProgramme();
        // Forms released with deleteLater are only destroyed when deferred deletes are flushed, so
        // this must come after finirProgramme and before the database is closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        base::fermer();
    }

    QString fichierExporte() const
    {
        // The file the export writes: the establishment's name plus ".att" in the Operateur folder
        // on the desktop.
        return bureau(QStringLiteral("Operateur/Collège Jeanne d'Arc.att"));
    }

    // Exports the establishment through the open flow of the main window.
    void exporterParLAccueil()
    {
        Accueil& accueil = formInstance<Accueil>();
        accueil.showForm();
        auto* table = accueil.findChild<QTableWidget*>(QStringLiteral("DBGridEtab"));
        const QPoint centre = table->visualItemRect(table->item(0, 1)).center();
        // Scripted answers are consumed in order: Yes to the export confirmation, then the
        // completion message. That message expects exactly 3 students, so every test that calls
        // this first creates three.
        dialogues_.message(QStringLiteral("Exporter le fichier établissement vers le bureau pour un autre opérateur ?"),
                           dialogs::Answer::Yes)
            .message(QStringLiteral("Exportation terminée. L'établissement compte : 3 élèves."));
        // A single click selects row 0, column 1; the following double click on the same point
        // starts the export.
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, centre);
    }

    // A second machine: a fresh root with its own establishment, prices and catalogue.
    void autrePoste()
    {
        // The database of the current root is closed before the new Sandbox replaces it, so no
        // connection stays open on the first root's file.
        base::fermer();
        autre_ = std::make_unique<Sandbox>();
        // The new root gets a fresh establishment through the same preparation as the first
        // machine.
        LivraisonFixture::preparerPoste();
        base::db().exec(QStringLiteral("UPDATE Photographe SET NomP = 'Studio Importeur'"));
        // The file's establishment must not share a folder with one of this machine.
        base::db().exec(QStringLiteral("UPDATE Etablissements SET Nom = 'Ecole locale'"));
        // One local student, which the import test later counts to show the local establishment
        // kept its own students.
        eleve(QStringLiteral("CP"), QStringLiteral("LOCAL"), QStringLiteral("Léa"));
        tarifs();
        catalogue(QStringLiteral("local"));
    }

    void importerParLAccueil(const QString& fichier, const QString& message)
    {
        Accueil& accueil = formInstance<Accueil>();
        accueil.showForm();
        // The file chooser is answered with fichier; an empty path is answered as a cancellation,
        // as the invalid-file test expects.
        dialogues_.openFile(fichier).message(message);
        accueil.findChild<QAction*>(QStringLiteral("MNU_Import"))->trigger();
    }

    // Owns the second root for the rest of the test. It is destroyed after the destructor body has
    // closed the database.
    std::unique_ptr<Sandbox> autre_;
};

TEST_F(Echange, ExportPuisImportEntreDeuxPostes)
{
    // All three students share one INE, so the check below shows the value is carried unchanged
    // for each of them.
    const QString ine = QStringLiteral("123456789AB");
    for (const char* nom : {"DUPONT", "MARTIN", "O'NEIL"})
        eleve(QStringLiteral("6A"), QString::fromLatin1(nom), QStringLiteral("Jean"), ine);
    tarifs();
    catalogue(QStringLiteral("exporté"));
    exporterParLAccueil();
    // The last shell request opened the Operateur folder that received the export.
    EXPECT_EQ(shell_.requests().back().target, bureau(QStringLiteral("Operateur")));
    // After the export no form remains loaded.
    EXPECT_EQ(Form::loadedCount(), 0);
    // The export is copied into the first sandbox's root so it can still be read after autrePoste
    // switches roots.
    const QString copie = paths::join(sandbox_.root(), {QStringLiteral("echange.att")});
    ASSERT_TRUE(QFile::copy(fichierExporte(), copie));
    // Hidden files are listed too, so a temporary file left beside the export would fail this
    // check.
    EXPECT_TRUE(QDir(bureau(QStringLiteral("Operateur"))).entryList(QDir::Hidden | QDir::Files)
                    == QStringList{QStringLiteral("Collège Jeanne d'Arc.att")});

    autrePoste();
    // The local establishment's code is captured before the import makes the imported one current.
    const QString local = etat::CodeEtabEnCours;
    // Snapshots of the photographer row and the local prices, taken before the import, to show it
    // leaves them unchanged.
    const QStringList photographe = lignes(base::db(), QStringLiteral("SELECT * FROM Photographe"));
    const QStringList autresPrix = lignes(base::db(), QStringLiteral("SELECT * FROM RecTarifs"));
    importerParLAccueil(copie, QStringLiteral("Importation terminée."));
    EXPECT_EQ(dialogues_.lastPrompt().text, QStringLiteral("Importation terminée."));

    db::Database& base = base::db();
    // The imported establishment is taken to be the one with the highest code; it must differ from
    // the local one and become the current establishment.
    const QString nouveau = base.scalar(QStringLiteral("SELECT max(CdeEtablissement) FROM Etablissements"));
    EXPECT_NE(nouveau, local);
    EXPECT_EQ(etat::CodeEtabEnCours, nouveau);
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Nom, Adresse, \"Code Postal\", Ville FROM Etablissements WHERE CdeEtablissement = ?1"),
                     {nouveau}),
              QStringList{QStringLiteral("Collège Jeanne d'Arc|12 rue de la Paix|75002|Paris")});
    // The name with an apostrophe comes through intact in every column, including NumInterne.
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT Nom, INE, NumInterne, NomPhoto FROM Eleves WHERE CodeEtablissement = ?1 "
                                          "ORDER BY CdeEleves"),
                     {nouveau}),
              (QStringList{QStringLiteral("DUPONT|%1|NDUPONT|IMG.JPG").arg(ine), QStringLiteral("MARTIN|%1|NMARTIN|IMG.JPG").arg(ine),
                           QStringLiteral("O'NEIL|%1|NO'NEIL|IMG.JPG").arg(ine)}));
    // Only the single classic pack carries over for the imported establishment.
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT RecNomPochette, RecPochettePrixPub FROM RecTarifs WHERE RecCodeEtablissement = ?1"),
                     {nouveau}),
              QStringList{QStringLiteral("Pochette classique|15,00")});
    // The incomplete pack without a public price does not travel.
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT RecNbArticleTxt, RecLibelleArticke, RecPrixPublic FROM RecPochetteInc "
                                          "WHERE CodeEtab = ?1"),
                     {nouveau}),
              QStringList{QStringLiteral("deux|Deux photos|7,50")});
    // The catalogue is the file's; the photographer and the other establishment are untouched.
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT RefArticle FROM Articles")), QStringList{QStringLiteral("Aexporté")});
    // The local 'Plocal' pack is gone: the file's catalogue replaces this machine's.
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT RefPochette FROM Pochette")), QStringList{QStringLiteral("Pexporté")});
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT LibArticle FROM PochetteIncomplete")), QStringList{QStringLiteral("Deux exporté")});
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT * FROM Photographe")), photographe);
    EXPECT_EQ(lignes(base, QStringLiteral("SELECT * FROM RecTarifs WHERE RecCodeEtablissement = ?1"), {local}), autresPrix);
    // "1" is the LOCAL student added by autrePoste.
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT count(*) FROM Eleves WHERE CodeEtablissement = ?1"), {local}), QStringLiteral("1"));
    // The import creates the data and archive folders under the imported name.
    const dossiers_etab::Dossiers dossiers = dossiers_etab::de(QStringLiteral("Collège Jeanne d'Arc"));
    EXPECT_TRUE(QFileInfo(dossiers.donnees).isDir());
    EXPECT_TRUE(QFileInfo(dossiers.archive).isDir());
    // The main window was loaded again and lists the new establishment.
    ASSERT_NE(existingForm<Accueil>(), nullptr);
    // Two rows: the renamed local establishment and the imported one.
    EXPECT_EQ(existingForm<Accueil>()->findChild<QTableWidget*>(QStringLiteral("DBGridEtab"))->rowCount(), 2);
}

TEST_F(Echange, AucunTravailEnCoursNeVoyageDansLesModelesNiLeFichierExporte)
{
    // Work-in-progress tables, which must exist in the photographer's base but never in an
    // exchange file.
    const QStringList travaux{QStringLiteral("JournalClassement"), QStringLiteral("RenommagesEnCours"),
                              QStringLiteral("BaseVidee"), QStringLiteral("DeplacementsPhotos"),
                              QStringLiteral("NumerosPhotos"), QStringLiteral("PrisesClassees")};
    // Checking the live base first proves these names are real tables, so their absence in the
    // files below means something.
    for (const QString& table : travaux)
        EXPECT_TRUE(tablesDe(base::cheminBase()).contains(table)) << table.toStdString();
    // Three students because exporterParLAccueil expects the export message to count 3.
    for (int i = 0; i < 3; ++i)
        eleve(QStringLiteral("6A"), QStringLiteral("ELEVE%1").arg(i), QStringLiteral("Jean"));
    exporterParLAccueil();
    // The exchange model, zlvsyst.blc and the freshly exported file each need the Eleves table and
    // none of the work tables.
    for (const QString& fichier : {paths::join(paths::programDir(), {QString::fromLatin1(echange::kModele)}),
                                   paths::join(paths::programDir(), {QStringLiteral("zlvsyst.blc")}), fichierExporte()}) {
        SCOPED_TRACE(fichier.toStdString());
        const QStringList tables = tablesDe(fichier);
        EXPECT_TRUE(tables.contains(QStringLiteral("Eleves"))) << tables.join(u' ').toStdString();
        for (const QString& table : travaux)
            EXPECT_FALSE(tables.contains(table)) << table.toStdString();
    }
}

TEST_F(Echange, UnFichierInvalideNeChangeRienEtLeDit)
{
    catalogue(QStringLiteral("local"));
    tarifs();
    const QString dossier = sandbox_.root();
    const QString modele = paths::join(paths::programDir(), {QString::fromLatin1(echange::kModele)});
    // Copies the shipped model and runs sql on the copy. With an empty script the copy keeps the
    // model as it is, which has no establishment row.
    const auto exchange = [&](const char* nom, const QString& sql) {
        const QString fichier = paths::join(dossier, {QString::fromLatin1(nom)});
        QFile::copy(modele, fichier);
        db::Database(fichier).script(sql);
        return fichier;
    };
    // Each case names a file and a fragment of its expected message. The limits follow from the
    // shown numbers. A 255-character name exceeds 251 because the name plus " BR3" (4 characters)
    // must still fit 255. In the long-names case, the 230-character class, "GARNIER" (7) and
    // "Inès" (4) add up to 241, above the 214 allowed together.
    const struct {
        const char* cas;
        QString fichier;
        const char* message;
    } cas[] = {
        {"texte", Sandbox::writeFile(paths::join(dossier, {QStringLiteral("texte.att")}), "Nom;Prenom\r\n"), "Rien n'a été importé"},
        {"autre programme",
         [&] {
             const QString f = paths::join(dossier, {QStringLiteral("autre.att")});
             db::Database(f).script(QStringLiteral("CREATE TABLE Clients (Nom TEXT);"));
             return f;
         }(),
         "la table Etablissements manque"},
        {"colonne absente", exchange("sans_ine.att", QStringLiteral("ALTER TABLE Eleves DROP COLUMN INE;")),
         "la colonne INE de la table Eleves manque"},
        {"aucun établissement", exchange("vide.att", QString()), "aucun établissement"},
        {"nom avec barre", exchange("barre.att", QStringLiteral("INSERT INTO Etablissements (Nom) VALUES ('A/B');")), "« / »"},
        {"nom point point", exchange("points.att", QStringLiteral("INSERT INTO Etablissements (Nom) VALUES ('..');")),
         "ne peut pas servir de nom de dossier"},
        {"nom avec saut de ligne", exchange("saut.att", QStringLiteral("INSERT INTO Etablissements (Nom) VALUES "
                                                                         "('Ecole fin' || char(10));")),
         "Le nom de l'établissement contient un saut de ligne"},
        {"élève au nom avec tabulation",
         exchange("tab.att", QStringLiteral("INSERT INTO Etablissements (Nom) VALUES ('Lycée neuf'); "
                                            "INSERT INTO Eleves (CodeEtablissement, Classe, Nom, Prenom) VALUES "
                                            "('7', '6A', 'DURAND' || char(9) || 'X', 'Léa');")),
         "L'élève DURAND X Léa (classe 6A) du fichier"},
        {"nom d'un établissement d'ici", exchange("meme.att", QStringLiteral("INSERT INTO Etablissements (Nom) VALUES "
                                                                               "('COLLÈGE JEANNE D''ARC');")),
         "Un établissement porte déjà le nom"},
        {"nom qui donnerait un dossier d'ici",
         exchange("br3.att", QStringLiteral("INSERT INTO Etablissements (Nom) VALUES ('Collège Jeanne d''Arc BR3');")),
         "qui est celui de l'établissement « Collège Jeanne d'Arc »"},
        // Its " BR3" folder could not exist: every later picture would fail.
        {"nom de 255 octets", exchange("long.att", QStringLiteral("INSERT INTO Etablissements (Nom) VALUES ('%1');")
                                                       .arg(QString(255, u'L'))),
         "il peut compter au plus 251 caractères (il en compte 255)"},
        // Its first picture could not be filed: the whole file is refused.
        {"élève aux noms trop longs pour ses photos",
         exchange("noms.att", QStringLiteral("INSERT INTO Etablissements (Nom) VALUES ('Lycée neuf'); "
                                             "INSERT INTO Eleves (CodeEtablissement, Classe, Nom, Prenom) VALUES "
                                             "('7', '6A', 'DURAND', 'Léa'), ('7', '%1', 'GARNIER', 'Inès');")
                                  .arg(QString(230, u'C'))),
         "sont trop longs pour nommer ses photos : ensemble, ils peuvent compter au plus 214 caractères (ils en "
         "comptent 241). Rien n'a été importé."},
    };
    // The state taken once before all cases; every refused file must leave it identical and show a
    // critical icon.
    const QStringList avant = etatBase();
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        importerParLAccueil(c.fichier, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogues_.lastPrompt().icon, dialogs::Icon::Critical);
        EXPECT_EQ(etatBase(), avant);
    }
    // A cancelled chooser is reported and changes nothing either.
    importerParLAccueil(QString(), QStringLiteral("Importation annulée par l'utilisateur"));
    EXPECT_EQ(etatBase(), avant);
}

TEST_F(Echange, UneBaseQuiRefuseLImportationEstNommeeEtPasLeFichier)
{
    const QString modele = paths::join(paths::programDir(), {QString::fromLatin1(echange::kModele)});
    const QString fichier = paths::join(sandbox_.root(), {QStringLiteral("bon.att")});
    ASSERT_TRUE(QFile::copy(modele, fichier));
    // A file that would import if the photographer's base accepted writes.
    db::Database(fichier).script(QStringLiteral("INSERT INTO Etablissements (Nom) VALUES ('Ecole Importée');"));
    const QStringList avant = etatBase();
    const QString baseDuPhotographe = QDir::toNativeSeparators(base::cheminBase());
    {
        SCOPED_TRACE("occupée");
        // A second connection holding a write transaction keeps the base busy while importer runs.
        db::Database autreProgramme(base::cheminBase());
        db::Database::Transaction ecriture(autreProgramme);
        // The error names the photographer's base in native separators and says nothing was
        // imported.
        const QString erreur = echange::importer(fichier, [](int) {}).erreur;
        EXPECT_EQ(erreur, QStringLiteral("La base %1 est occupée par un autre programme : la modification n'a pas été "
                                         "enregistrée. Rien n'a été importé.")
                              .arg(baseDuPhotographe));
    }
    {
        SCOPED_TRACE("en lecture seule");
        // The connection is closed so that importer has to reopen the base inside the read-only
        // folder.
        base::fermer();
        ReadOnlyFolder lectureSeule(etat::CheminDonnees);
        // The test is skipped if the folder's rights cannot be changed on this system.
        if (!lectureSeule.active())
            GTEST_SKIP() << "the data folder could not be made read-only";
        const QString erreur = echange::importer(fichier, [](int) {}).erreur;
        EXPECT_TRUE(erreur.startsWith(QStringLiteral("La base %1 est en lecture seule").arg(baseDuPhotographe)))
            << erreur.toStdString();
        // The blame falls on the base, so the imported file's name must not appear.
        EXPECT_FALSE(erreur.contains(QStringLiteral("bon.att"))) << erreur.toStdString();
        // Closes the connection the import opened before lectureSeule goes out of scope.
        base::fermer();
    }
    // Neither refusal wrote anything.
    EXPECT_EQ(etatBase(), avant);
}

TEST_F(Echange, UnExportQuiEchoueNeLaisseAucunFichier)
{
    eleve(QStringLiteral("6A"), QStringLiteral("DUPONT"), QStringLiteral("Jean"));
    // A model that is not a database: the export must fail, name the target file and leave nothing
    // on the desktop.
    Sandbox::writeFile(paths::join(paths::programDir(), {QString::fromLatin1(echange::kModele)}), "abîmé");
    const livraison::Issue issue = echange::exporter(etat::CodeEtabEnCours, [](int) {});
    EXPECT_FALSE(issue.reussie);
    EXPECT_TRUE(issue.message.contains(QStringLiteral("Collège Jeanne d'Arc.att"))) << issue.message.toStdString();
    EXPECT_TRUE(QDir(bureau(QStringLiteral("Operateur"))).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // With no model at all, the message names the missing model instead.
    QFile::remove(paths::join(paths::programDir(), {QString::fromLatin1(echange::kModele)}));
    EXPECT_TRUE(echange::exporter(etat::CodeEtabEnCours, [](int) {}).message.contains(QString::fromLatin1(echange::kModele)));
}

TEST_F(Echange, ApresViderLaBaseLesPhotosDeLAnneePasseeNeVontAPersonne)
{
    // Last year: students with their pictures, copies and archives, filed by key.
    for (const char* nom : {"DUPONT", "MARTIN", "PETIT"}) {
        // eleve returns the student's key, and each picture is named after it in the data, BR and
        // archive folders.
        const QString cle = eleve(QStringLiteral("6A"), QString::fromLatin1(nom), QStringLiteral("Jean"));
        const dossiers_etab::Dossiers anciens = dossiers_etab::de(etat::NomEtabEnCours);
        for (const QString& dossier : {anciens.donnees, anciens.br, anciens.archive})
            photo(dossier, cle + QStringLiteral(".jpg"));
    }
    exporterParLAccueil();
    const QString fichier = paths::join(sandbox_.root(), {QStringLiteral("cette annee.att")});
    ASSERT_TRUE(QFile::copy(fichierExporte(), fichier));
    const dossiers_etab::Dossiers dossiers = dossiers_etab::de(etat::NomEtabEnCours);
    // Contents of every folder of the establishment, kept to show the refused import touches none
    // of them.
    QMap<QString, QMap<QString, QByteArray>> photos;
    for (const QString& dossier : dossiers.tous())
        photos.insert(dossier, contenu(dossier));

    // The database emptied keeps the folders; the same school comes back.
    ASSERT_EQ(demarrage::archiverEtVider(QDateTime(QDate(2026, 9, 1), QTime(8, 0))), QString());
    const QStringList vide = etatBase();
    // The import is refused because the folders of the same name hold last year's pictures.
    importerParLAccueil(fichier, QStringLiteral("Le fichier « %1 » n'a pas été importé : ces dossiers existent déjà et "
                                                "contiennent des fichiers")
                                     .arg(QDir::toNativeSeparators(fichier)));
    EXPECT_EQ(dialogues_.lastPrompt().icon, dialogs::Icon::Critical);
    for (const QString& dossier : {dossiers.donnees, dossiers.br, dossiers.archive})
        EXPECT_TRUE(dialogues_.lastPrompt().text.contains(QDir::toNativeSeparators(dossier))) << dossier.toStdString();
    // The BR3 folder received no picture above, so it is not listed among the folders that contain
    // files.
    EXPECT_FALSE(dialogues_.lastPrompt().text.contains(QDir::toNativeSeparators(dossiers.br3)));
    EXPECT_EQ(etatBase(), vide);
    for (const QString& dossier : dossiers.tous())
        EXPECT_EQ(contenu(dossier), photos.value(dossier)) << dossier.toStdString();

    // Set aside as the message says, the pictures stay whole and the students
    // come in without any.
    QStringList misDeCote;
    // Each folder is renamed with a " 2025" suffix, freeing the names for the import.
    for (const QString& dossier : {dossiers.donnees, dossiers.br, dossiers.archive}) {
        misDeCote << dossier + QStringLiteral(" 2025");
        ASSERT_TRUE(QDir().rename(dossier, misDeCote.back()));
    }
    importerParLAccueil(fichier, QStringLiteral("Importation terminée."));
    const db::Rows eleves = base::db().query(QStringLiteral("SELECT CdeEleves, NomPhoto, Nom, Prenom FROM Eleves"));
    ASSERT_EQ(eleves.size(), 3u);
    for (const db::Row& eleve : eleves) {
        // Neither the photo name nor the new key finds a picture, so last year's files, filed by
        // key, cannot be given to a new student with the same key.
        EXPECT_EQ(pictures::findStudentPicture(dossiers.donnees, eleve.at(1), eleve.at(2), eleve.at(3)), QString());
        EXPECT_EQ(pictures::findStudentPicture(dossiers.donnees, eleve.at(0), eleve.at(2), eleve.at(3)), QString());
    }
    // The school package still succeeds, reports all 3 students without a picture and has an empty
    // images folder.
    const livraison::Issue paquet = paquet_ecole::livrer(etat::CodeEtabEnCours, [](int) {});
    ASSERT_TRUE(paquet.reussie) << paquet.message.toStdString();
    EXPECT_TRUE(paquet.message.contains(QStringLiteral("3 élève(s) sans photo."))) << paquet.message.toStdString();
    EXPECT_EQ(arbre(paths::join(paquet.dossier, {QStringLiteral("images")})), QStringList());
    const QStringList anciens{dossiers.donnees, dossiers.br, dossiers.archive};
    // The set-aside folders hold exactly the pictures they had before the import.
    for (qsizetype i = 0; i < anciens.size(); ++i)
        EXPECT_EQ(contenu(misDeCote.at(i)), photos.value(anciens.at(i))) << misDeCote.at(i).toStdString();
}

// A file made elsewhere may write each accent apart from its letter: the
// establishment, its folders and its students keep the composed spelling.
TEST_F(Echange, LesNomsImportesSontGardesSousLeurFormeComposee)
{
    const QString modele = paths::join(paths::programDir(), {QString::fromLatin1(echange::kModele)});
    const QString fichier = paths::join(sandbox_.root(), {QStringLiteral("ecole.att")});
    ASSERT_TRUE(QFile::copy(modele, fichier));
    {
        db::Database echangee(fichier);
        // "E" followed by a combining acute accent, stored in the file as two code points.
        echangee.exec(QStringLiteral("INSERT INTO Etablissements (Nom) VALUES (?)"), {QStringLiteral("E\u0301cole")});
        echangee.exec(QStringLiteral("INSERT INTO Eleves (CodeEtablissement, Classe, Nom, Prenom) VALUES (1, ?, ?, ?)"),
                      {QStringLiteral("6e\u0300me"), QStringLiteral("Durand"), QStringLiteral("Zoe\u0301")});
    }
    const echange::Importation resultat = echange::importer(fichier, [](int) {});
    ASSERT_EQ(resultat.erreur, QString());
    // Both the returned name and the stored row use the single precomposed É.
    EXPECT_EQ(resultat.nom, QStringLiteral("\u00c9cole"));
    EXPECT_EQ(base::db().scalar(QStringLiteral("SELECT Nom FROM Etablissements WHERE CdeEtablissement = ?"),
                                {resultat.code}),
              QStringLiteral("\u00c9cole"));
    EXPECT_EQ(base::db().scalar(QStringLiteral("SELECT Classe || ' ' || Prenom FROM Eleves WHERE CodeEtablissement = ?"),
                                {resultat.code}),
              QStringLiteral("6\u00e8me Zo\u00e9"));
    // The data folder exists under the composed name.
    EXPECT_TRUE(QFileInfo::exists(dossiers_etab::de(QStringLiteral("\u00c9cole")).donnees));
}

TEST_F(Echange, SeulsDesDossiersVidesDeCeNomSontRepris)
{
    const QString modele = paths::join(paths::programDir(), {QString::fromLatin1(echange::kModele)});
    const QString fichier = paths::join(sandbox_.root(), {QStringLiteral("ecole.att")});
    ASSERT_TRUE(QFile::copy(modele, fichier));
    // The same file is imported once per case.
    db::Database(fichier).script(QStringLiteral("INSERT INTO Etablissements (Nom) VALUES ('Ecole Importée');"));
    const dossiers_etab::Dossiers dossiers = dossiers_etab::de(QStringLiteral("Ecole Importée"));
    const struct {
        const char* cas;
        QString fichierLaisse; // "": the folders exist, empty
        bool importe;
    } cas[] = {
        {"dossiers vides", {}, true},
        {"photo dans le dossier", paths::join(dossiers.donnees, {QStringLiteral("1.jpg")}), false},
        {"copie BR3", paths::join(dossiers.br3, {QStringLiteral("1.jpg")}), false},
        {"fichier caché de l'archive", paths::join(dossiers.archive, {QStringLiteral(".1.jpg")}), false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // Removes what an earlier case imported so the name is free again.
        base::db().exec(QStringLiteral("DELETE FROM Etablissements WHERE Nom = 'Ecole Importée'"));
        // Each case starts from every folder of the name existing and empty; a failed removal or
        // creation stops the test.
        for (const QString& dossier : dossiers.tous())
            ASSERT_TRUE(files::removeTree(dossier) && paths::ensureFolder(dossier));
        // An empty fichierLaisse means the folders stay empty.
        if (!c.fichierLaisse.isEmpty())
            Sandbox::writeFile(c.fichierLaisse, "x");
        const echange::Importation resultat = echange::importer(fichier, [](int) {});
        // A success has an empty error and a code; a refusal has the reverse.
        EXPECT_EQ(resultat.erreur.isEmpty(), c.importe) << resultat.erreur.toStdString();
        EXPECT_EQ(resultat.code.isEmpty(), !c.importe);
        if (!c.importe) {
            // The message names the folder holding the file, so a hidden file or a file in the BR3
            // copy counts as content too.
            EXPECT_TRUE(resultat.erreur.contains(QStringLiteral("le dossier « %1 » existe déjà et contient des fichiers")
                                                     .arg(QDir::toNativeSeparators(QFileInfo(c.fichierLaisse).path()))))
                << resultat.erreur.toStdString();
            // A refused import never deletes the file it found.
            EXPECT_TRUE(QFileInfo::exists(c.fichierLaisse));
        }
    }
}
