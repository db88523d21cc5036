/*
 * Tests the establishment import form by driving it through the fixture. Each test sets the
 * current establishment and queues the file-dialog answer and the expected message boxes on
 * dialogues_. It then shows the form, maps CSV columns with the combo boxes, clicks the load
 * button and reads the Eleves table back. Expected prompts are queued before the action that
 * raises them. The cases cover encodings, the preview grid, the _revu copy written beside the list
 * or in the data folder, lists refused as a whole, and a failing insert that leaves no student
 * behind.
 */
#include "common/text.h"
#include "photographer/data/noms_photos.h"
#include "tests/photographer/support/photographe_fixture.h"
#include "tests/support/read_only_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QStringEncoder>
#include <QTableWidget>
#include <QTest>

namespace {

using Answer = dialogs::Answer;

// A header, two students and a trailing blank line, with CRLF endings. The slash, apostrophe and
// hyphens come out in the expectations below as a space, a space and an underscore (for example,
// 12/05/2010 becomes 12 05 2010 and Jean-Noël becomes Jean_Noël).
const QString kListe = QStringLiteral("NOM;PRENOM;CLASSE;NAISSANCE;REGIME\r\n"
                                      "DURAND;Hélène;6e A;12/05/2010;Externe\r\n"
                                      "O'BRIEN;Jean-Noël;5e B;01/02/2011;Demi-pension\r\n"
                                      "\r\n");

// Helpers shared by every import test. The database is reached through base() and the scripted
// dialogs through dialogues_.
class ImportCsvEleves : public PhotographeFixture {
protected:
    QString ecrireListe(const QString& nom, const QByteArray& octets)
    {
        // Every list lives under the sandbox's ecole folder, which is the folder the read-only
        // test locks. The written path is returned so that it can be handed to the file dialog.
        return Sandbox::writeFile(sandbox_.path(QStringLiteral("ecole/") + nom), octets);
    }

    // Shows the import for the establishment; the file dialog answers `fichier`.
    OuvrirEtab& ouvrir(const QString& code, const QString& fichier)
    {
        // Must be set before showForm, because showing the form checks the current establishment
        // for existing students and names it in LabelNom.
        etat::CodeEtabEnCours = code;
        // Queued before showForm, because showing a form whose establishment has no students opens
        // the file dialog at once.
        dialogues_.openFile(fichier);
        OuvrirEtab& form = formInstance<OuvrirEtab>();
        form.showForm();
        return form;
    }

    // The index is the zero-based column of the list, in the order the combos list them, which
    // follows the header.
    static void choisir(OuvrirEtab& form, const char* liste, int colonne)
    {
        form.findChild<QComboBox*>(QString::fromLatin1(liste))->setCurrentIndex(colonne);
    }

    // Maps columns 0, 1 and 2 to name, first name and class, the three fields the tests always
    // fill.
    static void choisirNomPrenomClasse(OuvrirEtab& form)
    {
        choisir(form, "ComboNom", 0);
        choisir(form, "ComboPrenom", 1);
        choisir(form, "ComboClasse", 2);
    }

    static void charger(OuvrirEtab& form)
    {
        // Bt_Charge_0 runs the whole import: field check, count prompt, inserts, then the closing
        // message.
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("Bt_Charge_0")), Qt::LeftButton);
    }

    // Returns the nine stored columns of one establishment's students, code first, ordered by
    // CdeEleves so that the expected vectors list rows in that order.
    static std::vector<QStringList> eleves(const QString& code)
    {
        std::vector<QStringList> resultat;
        for (const db::Row& ligne : base().query(
                 QStringLiteral("SELECT CodeEtablissement, Nom, Prenom, Classe, Naissance, Regime, INE, "
                                "NumInterne, NomPhoto FROM Eleves WHERE CodeEtablissement = ? ORDER BY CdeEleves"),
                 {code})) {
            QStringList valeurs;
            for (int i = 0; i < ligne.size(); ++i)
                valeurs.append(ligne.at(i));
            resultat.push_back(valeurs);
        }
        return resultat;
    }

    static int nombreEleves()
    {
        // Counts across all establishments, so it also catches rows stored under a wrong code.
        return base().scalar(QStringLiteral("SELECT count(*) FROM Eleves")).toInt();
    }
};

TEST_F(ImportCsvEleves, ListeWindows1252AvecEnTeteEtLigneVide)
{
    const QString code = ajouterEtablissement(QStringLiteral("Collège Jeanne d'Arc"));
    const QString fichier = ecrireListe(QStringLiteral("jeanne.csv"), text::toWindows1252(kListe));
    // A stale copy with other content is written first, so the test shows the import replaces it
    // rather than keeping it.
    const QString copie = sandbox_.path(QStringLiteral("ecole/jeanne_revu.csv"));
    Sandbox::writeFile(copie, "ancienne copie\r\n");

    OuvrirEtab& form = ouvrir(code, fichier);

    // A dialog closing is not an activation: the file dialog does not come back.
    QEvent retour(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&form, &retour);

    // The label shows the establishment's name, looked up from the code set in ouvrir.
    EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("LabelNom"))->text(), QStringLiteral("Collège Jeanne d'Arc"));
    const auto* grille = form.findChild<QTableWidget*>(QStringLiteral("GridCsv"));
    // The grid previews the file as read: row 0 is the header, and row 2, the second student,
    // already shows the cleaned first name.
    EXPECT_EQ(grille->columnCount(), 5);
    EXPECT_EQ(grille->item(0, 0)->text(), QStringLiteral("NOM"));
    EXPECT_EQ(grille->item(2, 1)->text(), QStringLiteral("Jean_Noël"));
    const auto* listeNom = form.findChild<QComboBox*>(QStringLiteral("ComboNom"));
    // The combos offer the five header names and none is preselected, so every mapping must be
    // chosen.
    EXPECT_EQ(listeNom->count(), 5);
    EXPECT_EQ(listeNom->itemText(2), QStringLiteral("CLASSE"));
    EXPECT_EQ(listeNom->currentIndex(), -1);

    QFile revue(copie);
    ASSERT_TRUE(revue.open(QIODevice::ReadOnly));
    // The _revu copy is written back in Windows-1252 with the same cleaned values as the preview,
    // and the blank line is kept.
    EXPECT_EQ(revue.readAll(), text::toWindows1252(QStringLiteral("NOM;PRENOM;CLASSE;NAISSANCE;REGIME\r\n"
                                                                  "DURAND;Hélène;6e A;12 05 2010;Externe\r\n"
                                                                  "O BRIEN;Jean_Noël;5e B;01 02 2011;Demi_pension\r\n"
                                                                  "\r\n")));
    // From here on the form works from the copy, not from the chosen file.
    EXPECT_EQ(etat::FichierChoisi, copie);

    // With the class left unmapped, loading stops with a "Champs non renseignés" warning and
    // stores nothing.
    dialogues_.message(QStringLiteral("Veuillez renseigner TOUS les champs obligatoires"));
    choisir(form, "ComboNom", 0);
    choisir(form, "ComboPrenom", 1);
    charger(form);
    EXPECT_EQ(dialogues_.lastPrompt().title, QStringLiteral("Champs non renseignés"));
    EXPECT_EQ(nombreEleves(), 0);

    choisir(form, "ComboClasse", 2);
    choisir(form, "ComboDateNaissance", 3);
    // Two prompts follow a valid load: the student count, then the closing message.
    dialogues_.message(QStringLiteral(" Nombre d'élèves : 2"))
        .message(QStringLiteral("Chargement fichier terminé"));
    charger(form);

    // The header row and the blank line give no student. Birth date comes from column 3, and the
    // unmapped fields are stored empty.
    EXPECT_EQ(eleves(code), (std::vector<QStringList>{
                                {code, "DURAND", "Hélène", "6e A", "12 05 2010", "", "", "", ""},
                                {code, "O BRIEN", "Jean_Noël", "5e B", "01 02 2011", "", "", "", ""}}));
    EXPECT_EQ(dialogues_.lastPrompt().title, QStringLiteral("Fichier Chargé"));
    // A successful import closes the form and returns to the home screen.
    EXPECT_EQ(existingForm<OuvrirEtab>(), nullptr);
    EXPECT_TRUE(accueilAffiche());
}

// A list pasted together from two sources: one line of UTF-8 among lines of
// Windows-1252, NUL bytes and byte-order marks inside fields. Every name is
// stored as the file shows it, and the end says how the lines were read.
TEST_F(ImportCsvEleves, UneListeMeleeEstEnregistreeCommeElleEstEcrite)
{
    const QString code = ajouterEtablissement(QStringLiteral("Collège Jeanne d'Arc"));
    using namespace Qt::StringLiterals;
    const QByteArray octets = "NOM;PRENOM;CLASSE\r\n"
                              "DURAND;H\xE9l\xE8ne;6A\r\n"
                              "NO\xC3\x8BL;H\xC3\xA9l\xC3\xA8ne;\xEF\xBB\xBF" "6A\r\n"
                              "MAR\0TIN;Zo\xE9;6A\xEF\xBB\xBF\r\n"
                              "\xEF\xBB\xBF\xC9MILE;Andr\xE9\0;5B\r\n"_ba;
    // Each line is decoded on its own, so one UTF-8 line among Windows-1252 lines keeps its
    // accents.
    OuvrirEtab& form = ouvrir(code, ecrireListe(QStringLiteral("melee.csv"), octets));
    choisirNomPrenomClasse(form);
    // The closing message adds how many lines were read in each encoding when the file mixed them.
    dialogues_.message(QStringLiteral(" Nombre d'élèves : 4"))
        .message(QStringLiteral("Chargement fichier terminé\nLe fichier mêlait deux encodages : 1 ligne a été lue en "
                                "UTF-8 et 3 lignes ont été lues en Windows-1252."));
    charger(form);

    // The stored values show the NUL bytes and byte-order marks dropped from inside fields, and
    // every line's accents intact.
    EXPECT_EQ(eleves(code), (std::vector<QStringList>{{code, "DURAND", "Hélène", "6A", "", "", "", "", ""},
                                                       {code, "NOËL", "Hélène", "6A", "", "", "", "", ""},
                                                       {code, "MARTIN", "Zoé", "6A", "", "", "", "", ""},
                                                       {code, "ÉMILE", "André", "5B", "", "", "", "", ""}}));
    EXPECT_EQ(existingForm<OuvrirEtab>(), nullptr);
}

// The same list is imported four times, once per encoding, and each import must give the same
// students.
TEST_F(ImportCsvEleves, ListesEnUnicodeDonnentLesMemesLignes)
{
    const QString premier = ajouterEtablissement(QStringLiteral("Collège Jeanne d'Arc"));
    const QString second = ajouterEtablissement(QStringLiteral("Lycée Victor Hugo"));
    // The UTF-8 variant also switches to LF endings, so line ends are tested along with the
    // encoding.
    QString listeLf = kListe;
    listeLf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A spreadsheet's "Unicode text": UTF-16 with its byte-order mark, in either byte order.
    const auto utf16 = [](QStringConverter::Encoding encodage, const QByteArray& marque) {
        // QStringEncoder with default flags writes no byte-order mark, so the mark for the chosen
        // byte order is prepended by hand.
        return marque + QByteArray(QStringEncoder(encodage)(kListe));
    };
    const std::pair<QString, QByteArray> listes[] = {
        {premier, text::toWindows1252(kListe)},
        {second, "\xEF\xBB\xBF" + listeLf.toUtf8()},
        {ajouterEtablissement(QStringLiteral("Lycée Sud")), utf16(QStringConverter::Utf16LE, "\xFF\xFE")},
        {ajouterEtablissement(QStringLiteral("Lycée Nord")), utf16(QStringConverter::Utf16BE, "\xFE\xFF")},
    };
    // The code is part of the file name, so each import reads its own file.
    for (const auto& [code, octets] : listes) {
        OuvrirEtab& form = ouvrir(code, ecrireListe(QStringLiteral("liste%1.csv").arg(code), octets));
        choisirNomPrenomClasse(form);
        choisir(form, "ComboRegime", 4);
        dialogues_.message(QStringLiteral(" Nombre d'élèves : 2")).message(QStringLiteral("Chargement fichier terminé"));
        charger(form);
    }
    // Drops the establishment code, the only column expected to differ between the four imports.
    auto sansCode = [](std::vector<QStringList> lignes) {
        for (QStringList& ligne : lignes)
            ligne.removeFirst();
        return lignes;
    };
    // Guards the comparisons below: if the first import had stored nothing, every equality would
    // hold trivially.
    ASSERT_EQ(eleves(premier).size(), 2u);
    for (const auto& [code, octets] : listes)
        EXPECT_EQ(sansCode(eleves(code)), sansCode(eleves(premier))) << code.toStdString();
    // Regime is the last field of a line, so this checks that it comes through with no line-end
    // character left on it.
    EXPECT_EQ(eleves(second)[0][5], QStringLiteral("Externe"));
}

TEST_F(ImportCsvEleves, LigneCourteNImporteRienEtLaListeResteAImporter)
{
    const QString code = ajouterEtablissement(QStringLiteral("Ecole du Parc"));
    // The list has no header, and its second line has only two fields.
    const QString fichier = ecrireListe(QStringLiteral("parc.csv"), "DURAND;Lea;6A\r\nMARTIN;Paul\r\nBLANC;Eva;5B\r\n");

    OuvrirEtab& form = ouvrir(code, fichier);
    // Ticking Check1 lets the first line count as a student. The count prompt below says 3, which
    // includes it.
    form.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
    choisirNomPrenomClasse(form);
    dialogues_.message(QStringLiteral(" Nombre d'élèves : 3"))
        .message(QStringLiteral("le séparateur csv choisi n'est pas correct : l'élève qui commence à la ligne 2 du "
                                "fichier « ")
                 + QDir::toNativeSeparators(fichier));
    charger(form);
    // One bad line refuses the whole list: even the valid first and third lines are not stored,
    // and the form closes.
    EXPECT_EQ(nombreEleves(), 0);
    EXPECT_EQ(existingForm<OuvrirEtab>(), nullptr);
    EXPECT_TRUE(accueilAffiche());

    // Still without students: the next opening asks for the file again.
    dialogues_.openFile(QString()).message(
        QStringLiteral("Opération annulée, Sélectionner le fichier (.csv) transmis par l'établissement"));
    formInstance<OuvrirEtab>().showForm();
    EXPECT_EQ(dialogues_.lastPrompt().icon, dialogs::Icon::Critical);
    EXPECT_EQ(existingForm<OuvrirEtab>(), nullptr);
    EXPECT_EQ(nombreEleves(), 0);
}

TEST_F(ImportCsvEleves, AdressesSurPlusieursLignesNeDonnentAucunEleveFantome)
{
    const QString code = ajouterEtablissement(QStringLiteral("Ecole du Parc"));
    // Quoted addresses hold CRLFs in the middle, at the start and at the end of the field.
    const QString fichier = ecrireListe(
        QStringLiteral("adresses.csv"),
        text::toWindows1252(QStringLiteral("NOM;PRENOM;CLASSE;ADRESSE;CP;VILLE\r\n"
                                           "DURAND;Léa;6A;\"12 rue Haute\r\nBâtiment B\";75001;Paris\r\n"
                                           "MARTIN;Paul;5B;\"\r\n3 place Verte\";75002;Paris\r\n"
                                           "BLANC;Eva;5B;\"1 quai Bas\r\n\";75003;Paris\r\n")));
    OuvrirEtab& form = ouvrir(code, fichier);
    const auto* grille = form.findChild<QTableWidget*>(QStringLiteral("GridCsv"));
    // The line break inside the quotes becomes a single space.
    EXPECT_EQ(grille->item(1, 3)->text(), QStringLiteral("12 rue Haute Bâtiment B"));
    // Row 2 is the next student, not a fragment of the address above it.
    EXPECT_EQ(grille->item(2, 0)->text(), QStringLiteral("MARTIN"));

    choisirNomPrenomClasse(form);
    // Regime is mapped to the address column and NumInterne to the town column, so the joined text
    // is shown exactly as stored.
    choisir(form, "ComboRegime", 3);
    choisir(form, "ComboNumInterne", 5);
    dialogues_.message(QStringLiteral(" Nombre d'élèves : 3")).message(QStringLiteral("Chargement fichier terminé"));
    charger(form);
    // Exactly three students: the breaks at the start and end of a quoted field are trimmed and
    // start no extra line.
    EXPECT_EQ(eleves(code), (std::vector<QStringList>{
                                {code, "DURAND", "Léa", "6A", "", "12 rue Haute Bâtiment B", "", "Paris", ""},
                                {code, "MARTIN", "Paul", "5B", "", "3 place Verte", "", "Paris", ""},
                                {code, "BLANC", "Eva", "5B", "", "1 quai Bas", "", "Paris", ""}}));
}

TEST_F(ImportCsvEleves, ListeIllisibleOuTropLongueNImporteRien)
{
    const QString code = ajouterEtablissement(QStringLiteral("Ecole du Parc"));
    const QString classe(300, u'C');
    const QString longue = ecrireListe(QStringLiteral("longue.csv"),
                                       ("NOM;PRENOM;CLASSE\r\nDURAND;Lea;6A\r\nMARTIN;Paul;" + classe + "\r\n").toLatin1());
    OuvrirEtab& form = ouvrir(code, longue);
    choisirNomPrenomClasse(form);
    dialogues_.message(QStringLiteral(" Nombre d'élèves : 2"))
        .message(QStringLiteral("l'élève qui commence à la ligne 3 du fichier « %1 » sont trop longs pour nommer ses "
                                "photos : ensemble, ils peuvent compter au plus %2 caractères (ils en comptent 310). "
                                "Rien n'a été importé.")
                     .arg(QDir::toNativeSeparators(longue), QString::number(noms_photos::octetsPermis())));
    charger(form);
    EXPECT_EQ(nombreEleves(), 0);
    EXPECT_EQ(existingForm<OuvrirEtab>(), nullptr);
    EXPECT_TRUE(accueilAffiche());

    // A quote never closed swallows the rest of the file: refused before any copy or preview.
    const QString sansFin = ecrireListe(QStringLiteral("sansfin.csv"),
                                        "NOM;PRENOM;CLASSE\r\nDURAND;Lea;6A\r\nMARTIN;\"Paul;5B\r\nBLANC;Eva;5B\r\n");
    // This refusal happens when the file is opened, before the count prompt, the preview or the
    // _revu copy.
    dialogues_.openFile(sansFin).message(
        QStringLiteral("Le fichier « %1 » ne peut pas être importé : le guillemet ouvert à la ligne 3 n'est jamais "
                       "fermé. Rien n'a été importé.")
            .arg(QDir::toNativeSeparators(sansFin)));
    formInstance<OuvrirEtab>().showForm();
    EXPECT_EQ(dialogues_.lastPrompt().icon, dialogs::Icon::Critical);
    EXPECT_FALSE(QFileInfo::exists(sandbox_.path(QStringLiteral("ecole/sansfin_revu.csv"))));
    EXPECT_EQ(existingForm<OuvrirEtab>(), nullptr);
    EXPECT_TRUE(accueilAffiche());
    EXPECT_EQ(nombreEleves(), 0);
}

TEST_F(ImportCsvEleves, RetourDeLAProposRedemandeLeFichier)
{
    const QString code = ajouterEtablissement(QStringLiteral("Ecole du Parc"));
    const QString fichier = ecrireListe(QStringLiteral("parc.csv"), "NOM;PRENOM;CLASSE\r\nDURAND;Lea;6A\r\n");
    OuvrirEtab& form = ouvrir(code, fichier);

    // Opening the about box leaves the import form visible behind it.
    form.findChild<QAction*>(QStringLiteral("MNU_Propos"))->trigger();
    ASSERT_NE(existingForm<Propos>(), nullptr);
    EXPECT_TRUE(form.isVisible());
    existingForm<Propos>()->unload();

    // Still without students: coming back asks for the list again.
    dialogues_.openFile(ecrireListe(QStringLiteral("parc2.csv"), "NOM;PRENOM;CLASSE;REGIME\r\n"));
    // Coming back to a form whose establishment still has no students asks for a file again. The
    // two recorded prompts are the first request and this one.
    form.activateFromUser();
    EXPECT_EQ(dialogues_.prompts().size(), 2u);
    EXPECT_EQ(form.findChild<QComboBox*>(QStringLiteral("ComboNom"))->count(), 4);
}

TEST_F(ImportCsvEleves, FichierIlliblePrevientEtNEcritRien)
{
    const QString code = ajouterEtablissement(QStringLiteral("Ecole du Parc"));
    const QString absent = sandbox_.path(QStringLiteral("ecole/absent.csv"));
    // A path to no file gives a critical message. Unlike the other failures, this one leaves the
    // form open and writes no copy.
    dialogues_.openFile(absent).message(QStringLiteral("n'a pas pu être lu"));
    etat::CodeEtabEnCours = code;
    formInstance<OuvrirEtab>().showForm();
    EXPECT_EQ(dialogues_.lastPrompt().icon, dialogs::Icon::Critical);
    EXPECT_FALSE(QFile::exists(sandbox_.path(QStringLiteral("ecole/absent_revu.csv"))));
    EXPECT_NE(existingForm<OuvrirEtab>(), nullptr);
}

TEST_F(ImportCsvEleves, EtablissementUnQuandLeDixAdesEleves)
{
    QString un;
    // Ten establishments are created, so that codes "1" and "10" both exist and one is a prefix of
    // the other.
    for (int i = 1; i <= 10; ++i) {
        const QString code = ajouterEtablissement(QStringLiteral("Ecole %1").arg(i));
        if (i == 1)
            un = code;
    }
    ASSERT_EQ(un, QStringLiteral("1"));
    // A student under "10" must not count as one under "1". Otherwise the form below would not ask
    // for a file, and the import would touch the wrong rows.
    base().insert(QStringLiteral("INSERT INTO Eleves (CodeEtablissement, Nom) VALUES ('10', 'ANCIEN')"));

    OuvrirEtab& form = ouvrir(un, ecrireListe(QStringLiteral("un.csv"), "DURAND;Lea;6A\r\n"));
    form.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
    choisirNomPrenomClasse(form);
    dialogues_.message(QStringLiteral(" Nombre d'élèves : 1")).message(QStringLiteral("Chargement fichier terminé"));
    charger(form);

    EXPECT_EQ(eleves(un).size(), 1u);
    // The import under "1" leaves the student of "10" untouched.
    EXPECT_EQ(eleves(QStringLiteral("10")).size(), 1u);
}

TEST_F(ImportCsvEleves, EtablissementAvecElevesNOuvrePasLeDialogue)
{
    const QString code = ajouterEtablissement(QStringLiteral("Ecole du Parc"));
    // An establishment that already has students opens neither the file dialog nor any message.
    base().insert(QStringLiteral("INSERT INTO Eleves (CodeEtablissement, Nom) VALUES (?, 'DURAND')"), {code});
    etat::CodeEtabEnCours = code;
    formInstance<OuvrirEtab>().showForm();
    EXPECT_TRUE(dialogues_.prompts().empty());
}

TEST_F(ImportCsvEleves, SeparateurLuAuChargementDuFormulaire)
{
    // The separator is a comma when the form loads and is changed back afterwards. The import
    // still splits on commas, so the setting is read once, at load time.
    reglage(QStringLiteral("csv"), QStringLiteral(","));
    const QString code = ajouterEtablissement(QStringLiteral("Ecole du Parc"));
    OuvrirEtab& form = ouvrir(code, ecrireListe(QStringLiteral("virgules.csv"), "DURAND,L'ea,6-A\r\n"));
    reglage(QStringLiteral("csv"), QStringLiteral(";"));

    form.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
    choisirNomPrenomClasse(form);
    dialogues_.message(QStringLiteral(" Nombre d'élèves : 1")).message(QStringLiteral("Chargement fichier terminé"));
    charger(form);
    // The apostrophe becomes a space and the hyphen an underscore, as in the first test.
    EXPECT_EQ(eleves(code), (std::vector<QStringList>{{code, "DURAND", "L ea", "6_A", "", "", "", "", ""}}));
}

TEST_F(ImportCsvEleves, EchecEnCoursDImportNeLaisseAucunEleve)
{
    const QString code = ajouterEtablissement(QStringLiteral("Ecole du Parc"));
    // The temporary trigger makes the second insert fail, after the first row has been inserted.
    base().script(QStringLiteral("CREATE TEMP TRIGGER refus BEFORE INSERT ON Eleves WHEN NEW.Nom = 'BLANC' "
                                     "BEGIN SELECT RAISE(ABORT, 'refus'); END;"));
    OuvrirEtab& form = ouvrir(code, ecrireListe(QStringLiteral("parc.csv"),
                                                "DURAND;Lea;6A\r\nBLANC;Eva;5B\r\nMARTIN;Paul;5B\r\n"));
    form.findChild<QCheckBox*>(QStringLiteral("Check1"))->setChecked(true);
    choisirNomPrenomClasse(form);
    dialogues_.message(QStringLiteral(" Nombre d'élèves : 3"))
        .message(QStringLiteral("L'importation a échoué : aucun élève n'a été enregistré."));
    charger(form);
    // The first student is not kept either: the import stores all of its rows or none.
    EXPECT_EQ(nombreEleves(), 0);
    ASSERT_NE(existingForm<OuvrirEtab>(), nullptr);
    // After a failure the form stays open and its progress bar is hidden again.
    EXPECT_FALSE(form.findChild<QWidget*>(QStringLiteral("ProgressBar1"))->isVisible());
}

TEST_F(ImportCsvEleves, DeuxMilleElevesSontTousImportes)
{
    const QString code = ajouterEtablissement(QStringLiteral("Cité scolaire"));
    QByteArray liste = "NOM;PRENOM;CLASSE;NAISSANCE;REGIME;INE;NUMERO\r\n";
    for (int i = 0; i < 2000; ++i)
        liste += QStringLiteral("NOM%1;Prénom%1;%2e;01/01/2010;Externe;INE%1;%1\r\n").arg(i).arg(3 + i % 4).toLatin1();
    OuvrirEtab& form = ouvrir(code, ecrireListe(QStringLiteral("cite.csv"), liste));
    choisirNomPrenomClasse(form);
    choisir(form, "ComboINE", 5);
    choisir(form, "ComboNumInterne", 6);
    dialogues_.message(QStringLiteral(" Nombre d'élèves : 2000")).message(QStringLiteral("Chargement fichier terminé"));

    charger(form);
    const auto importes = eleves(code);
    ASSERT_EQ(importes.size(), 2000u);
    // The last row shows nothing was truncated or reordered across the two thousand inserts.
    EXPECT_EQ(importes.back(), (QStringList{code, "NOM1999", "Prénom1999", "6e", "", "", "INE1999", "1999", ""}));
}

} // namespace

TEST_F(ImportCsvEleves, UneListeCommeLesEcolesLesExportentSurUnSupportEnLectureSeule)
{
    const QString code = ajouterEtablissement(QStringLiteral("Ecole Sud"));
    // Fully quoted fields, doubled quotes, a semicolon inside quotes, a field wrapped in tabs, and
    // lines holding only separators or blanks.
    const QString fichier = ecrireListe(QStringLiteral("sud.csv"),
                                        text::toWindows1252(QStringLiteral("\"NOM\";\"PRENOM\";\"CLASSE\"\r\n"
                                                                           "\"DUPONT\";\"Léa\";\"6A\"\r\n"
                                                                           ";;\r\n"
                                                                           "\"Le \"\"Grand\"\"\";Paul;6A\r\n"
                                                                           "\"Martin; Jr\";\tEva\t;\"5B\"\r\n"
                                                                           " ; ;\t\r\n")));
    const ReadOnlyFolder lectureSeule(sandbox_.path(QStringLiteral("ecole")));
    // Some systems or accounts cannot deny writing to a folder, and there the test cannot be run.
    if (!lectureSeule.active())
        GTEST_SKIP() << "the folder cannot be made read-only";
    OuvrirEtab& form = ouvrir(code, fichier);
    // When the list's folder cannot be written, the _revu copy goes to the data folder instead,
    // and the form works from there.
    const QString copie = paths::join(paths::dataDir(), {QStringLiteral("sud_revu.csv")});
    EXPECT_EQ(etat::FichierChoisi, copie);
    EXPECT_FALSE(QFileInfo::exists(sandbox_.path(QStringLiteral("ecole/sud_revu.csv"))));
    // The copy keeps a spreadsheet from running the field that begins with a tab; the import reads it as typed.
    QFile revue(copie);
    ASSERT_TRUE(revue.open(QIODevice::ReadOnly));
    EXPECT_TRUE(revue.readAll().contains("\"Martin; Jr\";'\tEva\t;\"5B\"\r\n"));

    choisirNomPrenomClasse(form);
    // The closing message adds where the copy was written.
    dialogues_.message(QStringLiteral(" Nombre d'élèves : 3"))
        .message(QStringLiteral("Chargement fichier terminé\nLe dossier du fichier choisi n'étant pas accessible en "
                                "écriture, sa copie revue est dans ")
                 + QDir::toNativeSeparators(copie));
    charger(form);

    // Lines of empty or blank fields give no student. Doubled quotes become one, the quoted
    // semicolon stays in the name and the tabs around the first name are trimmed.
    EXPECT_EQ(eleves(code), (std::vector<QStringList>{{code, "DUPONT", "Léa", "6A", "", "", "", "", ""},
                                                      {code, "Le \"Grand\"", "Paul", "6A", "", "", "", "", ""},
                                                      {code, "Martin; Jr", "Eva", "5B", "", "", "", "", ""}}));
}
