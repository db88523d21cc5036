/*
 * Tests school package delivery. LivraisonFixture supplies the sandbox, the recording dialogs and
 * shell, and helpers such as eleve, photo, tarifs, arbre and contenu. Each test seeds data with
 * remfilledlir where it needs it. It then runs paquet_ecole::livrer directly, or through the
 * ChoixClasse menu or the Transfert window. The tests check the package folder under desktop/A
 * Graver, its school database, its content list, the lab CSV and the recorded prompts and shell
 * requests. They also check that failures, symlinks, interrupted runs and closing the window leave
 * the desktop consistent.
 */
#include "tests/photographer/deliveries/livraison_fixture.h"

#include "common/files.h"
#include "photographer/deliveries/paquet_ecole.h"
#include "photographer/deliveries/fenetre_paquet.h"
#include "photographer/data/roster.h"
#include "photographer/shoot/choix_classe.h"
#include "photographer/workspace/accueil.h"

#include <QAction>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Folder every delivery writes for the current establishment: desktop/A Graver/<establishment
// name>. All package checks read from this path.
QString paquet()
{
    return paths::join(paths::desktop(), {QStringLiteral("A Graver"), etat::NomEtabEnCours});
}

// Flattens query rows into one string per row, with fields joined by '|'. A whole table can then
// be compared against a single QStringList, and an empty field shows as nothing between two bars.
QStringList lignesTexte(const db::Rows& lignes)
{
    QStringList resultat;
    for (const db::Row& ligne : lignes) {
        QStringList valeurs;
        for (int i = 0; i < ligne.size(); ++i)
            valeurs.append(ligne.at(i));
        resultat.append(valeurs.join(u'|'));
    }
    return resultat;
}

} // namespace

class PaquetEcole : public LivraisonFixture {
protected:
    // Three students with pictures and resale prices; another establishment of
    // the same name whose student must not travel.
    void remplir()
    {
        // Keys of the three students, in creation order. Later tests index them: cles_[1] is
        // deleted and cles_[2] loses its picture. Only DE LA TOUR is created without an INE, which
        // the Eleves query shows as an empty field.
        cles_ = {eleve(QStringLiteral("6A"), QStringLiteral("DUPONT"), QStringLiteral("Jean"), QStringLiteral("123456789AB")),
                 eleve(QStringLiteral("6A"), QStringLiteral("DE LA TOUR"), QStringLiteral("Anne")),
                 eleve(QStringLiteral("5B"), QStringLiteral("MARTIN"), QStringLiteral("Zoé"), QStringLiteral("987654321CD"))};
        // Each student's picture is named after its key in the establishment's data folder. That
        // is how the package finds the images it expects under images/.
        for (const QString& cle : cles_)
            photo(dossiers_etab::de(etat::NomEtabEnCours).donnees, cle + QStringLiteral(".jpg"));
        // A file in the same folder that belongs to no student; the expected package tree has only
        // the three student images.
        photo(dossiers_etab::de(etat::NomEtabEnCours).donnees, QStringLiteral(".vignette.jpg"));
        tarifs();
        // Its pictures are filed in the same folder.
        const QString homonyme = etablissement(etat::NomEtabEnCours);
        // The homonym's student picture sits beside the others. The package must still hold three
        // images and one Etablissement row, so selection is by establishment, not by folder or
        // name.
        photo(dossiers_etab::de(etat::NomEtabEnCours).donnees,
              eleve(QStringLiteral("CM2"), QStringLiteral("AUTRE"), QStringLiteral("Élève"), {}, homonyme)
                  + QStringLiteral(".jpg"));
        tarifs(homonyme);
    }

    // Filled by remplir; empty in tests that do not call it.
    QStringList cles_;
};

TEST_F(PaquetEcole, PhotosAvecVizmoraLivreLePaquetLaListeDuLaboEtTermineLeProgramme)
{
    remplir();
    ChoixClasse& ecran = formInstance<ChoixClasse>();
    ecran.showForm();
    dialogues_.message(QStringLiteral("Transfert terminé."));
    QAction* entree = ecran.findChild<QAction*>(QStringLiteral("MNU_avecVizmora"));
    ASSERT_NE(entree, nullptr);
    ASSERT_TRUE(entree->isEnabled());
    // The delivery runs within trigger, since every check below follows it with no event loop in
    // between.
    entree->trigger();

    EXPECT_EQ(dialogues_.messageTexts(),
              QStringList{QStringLiteral("Transfert terminé. Vous pouvez graver le contenu du dossier A GRAVER\\Collège "
                                         "Jeanne d'Arc situé sur le bureau")});
    EXPECT_EQ(dialogues_.lastPrompt().icon, dialogs::Icon::Information);
    EXPECT_EQ(shell_.requests(), (std::vector<RecordingShell::Request>{{QStringLiteral("open"), bureau(QStringLiteral("A Graver"))}}));
    // No form is left loaded, which is how the test sees that the program ended after the
    // delivery.
    EXPECT_EQ(Form::loadedCount(), 0);

    // The package: the pictures of its students only, the school database, the
    // scripts unchanged and runnable, the list of its files.
    EXPECT_EQ(arbre(paquet()), (QStringList{QStringLiteral("classevizmora.idx"), QStringLiteral("contenu.txt"),
                                            QStringLiteral("finalise.bat"),
                                            QStringLiteral("images/") + cles_[0] + QStringLiteral(".jpg"),
                                            QStringLiteral("images/") + cles_[1] + QStringLiteral(".jpg"),
                                            QStringLiteral("images/") + cles_[2] + QStringLiteral(".jpg"),
                                            QStringLiteral("setup.exe")}));
    // Both scripts must arrive byte for byte as in the program folder and keep the executable bit.
    for (const char* script : {"setup.exe", "finalise.bat"}) {
        const QString copie = paths::join(paquet(), {QString::fromLatin1(script)});
        EXPECT_EQ(lire(copie), lire(paths::join(sandbox_.programDir(), {QString::fromLatin1(script)})));
        EXPECT_TRUE(QFileInfo(copie).isExecutable()) << script;
    }
    const QMap<QString, QByteArray> fichiers = contenu(paquet());
    // Each file's size and SHA-256 digest, then their count.
    QByteArray liste;
    // Rebuilds the expected content list. QMap iterates in key order, so the lines come sorted by
    // relative path, and contenu.txt does not list itself. Each line reads size, tab, hex SHA-256,
    // tab, path. The trailing count is 6 because the tree has 7 entries minus contenu.txt.
    for (auto it = fichiers.cbegin(); it != fichiers.cend(); ++it) {
        if (it.key() != u"contenu.txt")
            liste += QByteArray::number(it.value().size()) + '\t'
                     + QCryptographicHash::hash(it.value(), QCryptographicHash::Sha256).toHex() + '\t'
                     + it.key().toUtf8() + '\n';
    }
    EXPECT_EQ(fichiers.value(QStringLiteral("contenu.txt")), liste + "fichiers\t6\n");

    db::Database ecole(paths::join(paquet(), {QStringLiteral("classevizmora.idx")}));
    // Only the three students of this establishment, ordered by key. NumInterne is "N" followed by
    // the surname, and NomPhoto and CodeEtablissement both equal the student's key. The homonym's
    // CM2 student must not appear.
    EXPECT_EQ(lignesTexte(ecole.query(QStringLiteral(
                  "SELECT Classe, Nom, Prenom, Naissance, Regime, INE, NumInterne, NomPhoto, CodeEtablissement "
                  "FROM Eleves ORDER BY CdeEleves"))),
              (QStringList{QStringLiteral("6A|DUPONT|Jean|01/02/2012|DP|123456789AB|NDUPONT|%1|%1").arg(cles_[0]),
                           QStringLiteral("6A|DE LA TOUR|Anne|01/02/2012|DP||NDE LA TOUR|%1|%1").arg(cles_[1]),
                           QStringLiteral("5B|MARTIN|Zoé|01/02/2012|DP|987654321CD|NMARTIN|%1|%1").arg(cles_[2])}));
    EXPECT_EQ(lignesTexte(ecole.query(QStringLiteral(
                  "SELECT Nom, Adresse, Adresse1, Adresse2, CodePostal, Ville, Telephone, Fax, Portable, Mail FROM Etablissement"))),
              QStringList{QStringLiteral("Collège Jeanne d'Arc|12 rue de la Paix|||75002|Paris|0102030405|||college@exemple.fr")});
    EXPECT_EQ(lignesTexte(ecole.query(QStringLiteral("SELECT NomP, Adresse1P, CPP, VilleP, Mail, Web FROM Photographe"))),
              QStringList{QStringLiteral("Studio Lumière|1 rue des Arts|69001|Lyon|studio@exemple.fr|studio.exemple.fr")});
    EXPECT_EQ(lignesTexte(ecole.query(QStringLiteral(
                  "SELECT CdePochette, NomPochette, PochettePrixPro, PochettePrixPub, PochettePrixRecPro, PochettePrixRecPub, "
                  "CdeArticles, NomArticles, ArticlesPrixPro, ArticlesPrixPub, ArticlesPrixRecPro, ArticlesPrixRecPub FROM Tarifs"))),
              QStringList{QStringLiteral("P1|Pochette classique|10,00|15,00|8,00|12,00|A1|Agrandissement|3,00|5,00|2,50|4,00")});
    // The second rate has an empty public price, which must stay empty rather than become zero.
    EXPECT_EQ(lignesTexte(ecole.query(QStringLiteral("SELECT NbArticle, LibelleArticke, PrixPho, PrixPublic FROM TarifPochIncom"))),
              (QStringList{QStringLiteral("2|Deux photos|4,00|7,50"), QStringLiteral("1|Une photo|2,00|")}));

    // The lab list: one final file, Windows-1252, CR LF, a separator after the last field.
    const QStringList listes = QDir(bureau(QStringLiteral("labo"))).entryList(QDir::Files);
    // Exactly one file in desktop/labo: the final list, with no temporary file left beside it.
    ASSERT_EQ(listes.size(), 1);
    // The name is the establishment, an underscore, 14 digits, then .csv.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Collège Jeanne d'Arc_\\d{14}\\.csv$")).match(listes[0]).hasMatch())
        << listes[0].toStdString();
    // Each line ends with a separator and CR LF. The literal stops at "Zo" so that é is compared
    // as the single byte 0xE9 expected for Windows-1252.
    EXPECT_EQ(lire(paths::join(bureau(QStringLiteral("labo")), {listes[0]})),
              QStringLiteral("%1;DUPONT;Jean;\r\n%2;DE LA TOUR;Anne;\r\n%3;MARTIN;Zo").arg(cles_[0], cles_[1], cles_[2]).toLatin1()
                  + "\xe9;\r\n");
}

// A second delivery over the first must rebuild the package from the current state only.
TEST_F(PaquetEcole, UnNouveauPaquetNeGardeRienDuPrecedent)
{
    remplir();
    // A first successful delivery leaves a package that the second must fully replace.
    ASSERT_TRUE(paquet_ecole::livrer(etat::CodeEtabEnCours, [](int) {}).reussie);
    // A student deleted at the shoot, whose picture stays in the folder; one
    // filed under his name; one without a picture; a stray file in the package.
    base::db().exec(QStringLiteral("DELETE FROM Eleves WHERE CdeEleves = ?1"), {cles_[1]});
    const QString donnees = dossiers_etab::de(etat::NomEtabEnCours).donnees;
    QFile::remove(paths::join(donnees, {cles_[2] + QStringLiteral(".jpg")}));
    const QByteArray parSonNom = lire(photo(donnees, QStringLiteral("MARTIN.Zoé.jpg")));
    // His picture is a link to a file elsewhere: the package never carries a link.
    const QString sans = eleve(QStringLiteral("5B"), QStringLiteral("SANS"), QStringLiteral("Photo"));
    // The symlinked picture is not copied, so this student counts as the one "sans photo" in the
    // message, yet still has a row in Eleves.
    ASSERT_TRUE(QFile::link(photo(sandbox_.path(QStringLiteral("ailleurs")), QStringLiteral("x.jpg")),
                            paths::join(donnees, {sans + QStringLiteral(".jpg")})));
    // A stray file inside the old package must not survive into the new one.
    Sandbox::writeFile(paths::join(paquet(), {QStringLiteral("notes.txt")}), "x");

    const livraison::Issue issue = paquet_ecole::livrer(etat::CodeEtabEnCours, [](int) {});
    ASSERT_TRUE(issue.reussie);
    EXPECT_EQ(issue.message, QStringLiteral("Transfert terminé. Vous pouvez graver le contenu du dossier A GRAVER\\Collège "
                                            "Jeanne d'Arc situé sur le bureau\n\r1 élève(s) sans photo."));
    EXPECT_EQ(arbre(paquet()), (QStringList{QStringLiteral("classevizmora.idx"), QStringLiteral("contenu.txt"),
                                            QStringLiteral("finalise.bat"),
                                            QStringLiteral("images/") + cles_[0] + QStringLiteral(".jpg"),
                                            QStringLiteral("images/") + cles_[2] + QStringLiteral(".jpg"),
                                            QStringLiteral("setup.exe")}));
    EXPECT_EQ(lire(paths::join(paquet(), {QStringLiteral("images"), cles_[2] + QStringLiteral(".jpg")})), parSonNom);
    db::Database ecole(paths::join(paquet(), {QStringLiteral("classevizmora.idx")}));
    // Three rows: DUPONT, MARTIN and the student without a picture; DE LA TOUR was deleted.
    EXPECT_EQ(ecole.scalar(QStringLiteral("SELECT count(*) FROM Eleves")), QStringLiteral("3"));
    EXPECT_EQ(ecole.scalar(QStringLiteral("SELECT count(*) FROM Etablissement")), QStringLiteral("1"));
}

// Names added at the shoot reach the lab list by the rule of imported ones: a
// spreadsheet that reads quotes finds a name in each field, never a formula.
TEST_F(PaquetEcole, LaListeDuLaboGardeCommeTexteUnNomEntreGuillemetsAjouteALaPriseDeVue)
{
    const QString cle = roster::ajouterEleve(etat::CodeEtabEnCours, QStringLiteral("6A"), QStringLiteral("\"=2+3\""),
                                             QStringLiteral("\"+cmd|' /C calc'!A0\""));
    ASSERT_TRUE(paquet_ecole::livrer(etat::CodeEtabEnCours, [](int) {}).reussie);
    const QStringList listes = QDir(bureau(QStringLiteral("labo"))).entryList(QDir::Files);
    ASSERT_EQ(listes.size(), 1);
    EXPECT_EQ(lire(paths::join(bureau(QStringLiteral("labo")), {listes[0]})),
              cle.toLatin1() + ";\"'\"\"=2+3\"\"\";\"'\"\"+cmd|' /C calc'!A0\"\"\";\r\n");
}

// Replacing a package must never expose a half-built folder at the delivered path.
TEST_F(PaquetEcole, LeDossierLivreResteLAncienPaquetEntierJusquALaFin)
{
    remplir();
    ASSERT_TRUE(paquet_ecole::livrer(etat::CodeEtabEnCours, [](int) {}).reussie);
    const QMap<QString, QByteArray> ancien = contenu(paquet());
    const QString nouveau = eleve(QStringLiteral("4C"), QStringLiteral("NOUVEL"), QStringLiteral("Élève"));
    photo(dossiers_etab::de(etat::NomEtabEnCours).donnees, nouveau + QStringLiteral(".jpg"));
    // What a run killed while building left aside.
    const QString reste = bureau(QStringLiteral("A Graver/.Collège Jeanne d'Arc.partiel"));
    Sandbox::writeFile(paths::join(reste, {QStringLiteral("images"), QStringLiteral("coupee.jpg")}), "\xff\xd8");

    // Stopped at any step, the desktop would show the earlier package or the new one, whole.
    std::vector<std::pair<int, QMap<QString, QByteArray>>> etapes;
    // The progress callback takes a snapshot of the delivered folder at each reported value, so
    // every intermediate state is checked.
    ASSERT_TRUE(paquet_ecole::livrer(etat::CodeEtabEnCours, [&](int valeur) {
                    etapes.emplace_back(valeur, contenu(paquet()));
                }).reussie);
    const QMap<QString, QByteArray> livre = contenu(paquet());
    EXPECT_TRUE(livre.contains(QStringLiteral("images/") + nouveau + QStringLiteral(".jpg")));
    // More than four steps, so the test sees states both before and after the switch.
    ASSERT_GT(etapes.size(), 4u);
    // Every picture, the scripts and the database written (85 %): still the earlier one.
    for (const auto& [valeur, dossier] : etapes)
        EXPECT_TRUE(dossier == (valeur <= 85 ? ancien : livre)) << "à " << valeur << " %";
    EXPECT_FALSE(QFileInfo::exists(reste));
}

TEST_F(PaquetEcole, UnPaquetQuiEstUnLienEstRemplaceSansToucherSaCible)
{
    remplir();
    // The earlier package, and what a stopped run left aside, are links to folders elsewhere.
    const QString ailleurs = sandbox_.path(QStringLiteral("ailleurs"));
    // A file in the link target that the delivery must leave untouched.
    const QString garde = Sandbox::writeFile(paths::join(ailleurs, {QStringLiteral("classevizmora.idx")}), "à garder");
    paths::ensureFolder(bureau(QStringLiteral("A Graver")));
    // Both the package path and the work folder path point to the same outside folder.
    for (const QString& lien : {paquet(), bureau(QStringLiteral("A Graver/.Collège Jeanne d'Arc.partiel"))})
        ASSERT_TRUE(QFile::link(ailleurs, lien));

    ASSERT_TRUE(paquet_ecole::livrer(etat::CodeEtabEnCours, [](int) {}).reussie);
    EXPECT_EQ(lire(garde), QByteArray("à garder"));
    // Nothing was written into the target, including hidden files.
    EXPECT_EQ(QDir(ailleurs).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("classevizmora.idx")});
    EXPECT_FALSE(QFileInfo(paquet()).isSymLink());
    // A real folder with the same 7 entries as a normal package.
    EXPECT_EQ(arbre(paquet()).size(), 7);
}

TEST_F(PaquetEcole, UnEchecEstSignaleSansSuccesEtLaisseLeBureauEnLEtat)
{
    // Each case names itself, breaks one input, and gives the text the error message must contain:
    // a missing file's name, or the reason.
    const struct {
        const char* cas;
        std::function<void(LivraisonFixture&)> preparer;
        const char* fichierNomme;
    } cas[] = {
        {"modèle absent", [](LivraisonFixture&) { QFile::remove(paths::join(paths::programDir(), {QStringLiteral("immac.blc")})); },
         "immac.blc"},
        {"installeur absent", [](LivraisonFixture&) { QFile::remove(paths::join(paths::programDir(), {QStringLiteral("setup.exe")})); },
         "setup.exe"},
        {"finalisation absente", [](LivraisonFixture&) { QFile::remove(paths::join(paths::programDir(), {QStringLiteral("finalise.bat")})); },
         "finalise.bat"},
        {"aucun élève", [](LivraisonFixture&) { base::db().exec(QStringLiteral("DELETE FROM Eleves")); }, "aucun élève"},
        {"modèle illisible",
         [](LivraisonFixture&) { Sandbox::writeFile(paths::join(paths::programDir(), {QStringLiteral("immac.blc")}), "pas une base"); },
         "A Graver/Collège Jeanne d'Arc/classevizmora.idx"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // Resets the workstation so each case starts from the same state.
        LivraisonFixture::preparerPoste();
        remplir();
        // A successful delivery first, so there is an old package whose survival the failed run
        // can be checked against.
        ASSERT_TRUE(paquet_ecole::livrer(etat::CodeEtabEnCours, [](int) {}).reussie);
        const QStringList avant = arbre(paths::desktop());
        const QMap<QString, QByteArray> ancien = contenu(paquet());
        c.preparer(*this);
        const livraison::Issue issue = paquet_ecole::livrer(etat::CodeEtabEnCours, [](int) {});
        EXPECT_FALSE(issue.reussie);
        EXPECT_TRUE(issue.message.contains(QString::fromUtf8(c.fichierNomme))) << issue.message.toStdString();
        // A failure leaves the whole desktop tree, and the package bytes, as they were before.
        EXPECT_EQ(arbre(paths::desktop()), avant);
        EXPECT_EQ(contenu(paquet()), ancien);
        // Cleanup for the next case: close the base, clear desktop and data, and restore the three
        // program files from the build directory. copyWhole returns an empty string on success.
        base::fermer();
        files::removeTree(paths::desktop());
        files::removeTree(etat::CheminDonnees);
        for (const char* livre : {"immac.blc", "setup.exe", "finalise.bat"})
            ASSERT_EQ(files::copyWhole(paths::join(buildProgramDir(), {QString::fromLatin1(livre)}),
                                       paths::join(paths::programDir(), {QString::fromLatin1(livre)})),
                      QString());
    }
}

TEST_F(PaquetEcole, LaFenetreDitLEchecUneSeuleFoisEtRameneALAccueil)
{
    // The establishment has no student: nothing to deliver.
    dialogues_.message(QStringLiteral("n'a aucun élève"));
    Transfert& fenetre = formInstance<Transfert>();
    fenetre.showForm();
    // One critical prompt and no folder opened; the window stays loaded until the user confirms.
    EXPECT_EQ(dialogues_.lastPrompt().icon, dialogs::Icon::Critical);
    EXPECT_TRUE(shell_.requests().empty());
    EXPECT_FALSE(fenetre.isUnloaded());

    // Coming back to the window does not run the delivery again.
    fenetre.activateFromUser();
    fenetre.showForm();
    EXPECT_EQ(dialogues_.prompts().size(), 1u);

    // Command1 is the OK button; it unloads the window and brings the home screen back into view.
    auto* ok = fenetre.findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(fenetre.isUnloaded());
    ASSERT_NE(existingForm<Accueil>(), nullptr);
    EXPECT_TRUE(existingForm<Accueil>()->isVisible());
}

TEST_F(PaquetEcole, SansEtablissementCourantRienNEstLivre)
{
    // With no current establishment, showing the window creates no A Graver folder and opens
    // nothing.
    etat::CodeEtabEnCours.clear();
    dialogues_.message(QStringLiteral("Aucun établissement n'est ouvert"));
    formInstance<Transfert>().showForm();
    EXPECT_FALSE(QFileInfo::exists(bureau(QStringLiteral("A Graver"))));
    EXPECT_TRUE(shell_.requests().empty());
}

TEST_F(PaquetEcole, FermerLaFenetrePendantLeTravailNeLInterromptNiNeLeRelance)
{
    remplir();
    Transfert& fenetre = formInstance<Transfert>();
    // Asked while the pictures are being copied.
    bool demande = false;
    // A zero-delay timer fires only while showForm processes events during the work. Closing then
    // is refused: the window is still loaded and the run continues.
    QTimer::singleShot(0, &fenetre, [&fenetre, &demande] {
        demande = true;
        EXPECT_TRUE(fenetre.enCours());
        fenetre.close();
        EXPECT_FALSE(fenetre.isUnloaded());
    });
    dialogues_.message(QStringLiteral("Transfert terminé."));
    fenetre.showForm();
    EXPECT_TRUE(demande);
    // The run completed once: one prompt, one folder opened, and all three images delivered.
    EXPECT_EQ(dialogues_.prompts().size(), 1u);
    EXPECT_EQ(shell_.requests().size(), 1u);
    EXPECT_EQ(arbre(paths::join(paquet(), {QStringLiteral("images")})).size(), 3);
}
