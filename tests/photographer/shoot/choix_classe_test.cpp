/*
 * Drives the class-choice shooting screen end to end: button placement, marking students, filing
 * pictures dropped in the watched folder, and the menus around a shoot. Each case builds students
 * through the fixture, opens or marks a class, and writes JPEG bytes into the watched folder.
 * Filing is driven either by ticking the PriseDeVue timer by hand or through classer. Expected
 * prompts are queued on dialogues_ before the action that shows them, so their order and count are
 * checked too. Results are read back from disk (work folder, BR, BR3, the labohd archive and its
 * set-aside folder) and from the Eleves.NomPhoto column. A case that opens a second screen first
 * unloads the current one and flushes deferred deletes.
 */
#include "tests/photographer/shoot/seance_fixture.h"

#include "photographer/shoot/boutons_classe.h"
#include "photographer/shoot/camera_files.h"
#include "photographer/shoot/changement_classe.h"
#include "tests/support/read_only_folder.h"

#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>

#include <optional>

#include <fcntl.h>
#include <unistd.h>

using dialogs::Answer;

namespace {

// One placement case: the class list given to placerBoutonsClasse, the index of the button to
// check, and the rectangle in twips that button must get.
struct PlaceCas {
    QStringList classes;
    int index;
    QRect attendu;
};

} // namespace

// Buttons follow one another with a 200-twip gap, and a button's width grows with its text. For
// example, 6A is 400 wide at 120, so a 600-wide CM2 starts at 120 + 400 + 200 = 720.
TEST(BoutonsClasse, LesPlacesSuiventLesRangeesDeLEcran)
{
    const QStringList courtes(20, QStringLiteral("6A")); // 400 twips wide, 600 apart
    const QStringList cas_vide{QStringLiteral("6A"), QString(), QStringLiteral("5B")};
    // Row wrap trace: with twenty 400-wide buttons, button i starts at 120 + 600·i. Button 16 is
    // at 9720 and button 17 at 10320. Because 10320 is at or past 10000, button 18 opens the
    // second row at x 110, y 1550, which is 550 below the first row.
    const std::vector<PlaceCas> cas{
        {{QStringLiteral("6A")}, 0, {120, 1000, 400, 495}},
        {{QStringLiteral("6A"), QStringLiteral("CM2")}, 1, {720, 1000, 600, 495}},
        // Buttons go on until one starts at 10000 or beyond; the next starts a row at 110.
        {courtes, 16, {9720, 1000, 400, 495}},
        {courtes, 17, {10320, 1000, 400, 495}},
        {courtes, 18, {110, 1550, 400, 495}},
        // A class without a name still gets a button that can be clicked.
        {cas_vide, 1, {720, 1000, 400, 495}},
    };
    // The result is indexed like the class list, so every name, the empty one included, has its
    // own rectangle. The streamed count and index identify a failing case.
    for (const PlaceCas& c : cas)
        EXPECT_EQ(placerBoutonsClasse(c.classes)[std::size_t(c.index)], c.attendu)
            << c.classes.size() << " classes, button " << c.index;
}

// The fixture bears the name of the class under test; this namespace keeps the two apart.
namespace {

using ChoixClasse = SeanceFixture;

// Filing follows the screen's order, not creation order. Martin, Bernard and Durand are created in
// that order, yet the three pictures go to Bernard, Durand and Martin in slots 0, 1 and 2.
TEST_F(ChoixClasse, PhotographieUneClasseDepuisLeDossierSurveilleDansLOrdre)
{
    const QString martin = eleve(QStringLiteral("6A"), QStringLiteral("Martin"), QStringLiteral("Paul"));
    const QString bernard = eleve(QStringLiteral("6A"), QStringLiteral("Bernard"), QStringLiteral("Léa"));
    const QString durand = eleve(QStringLiteral("6A"), QStringLiteral("Durand"), QStringLiteral("Tom"));
    // A 5B student, there only to show that another class is left out of the "3 élèves" count and
    // gets no picture.
    eleve(QStringLiteral("5B"), QStringLiteral("Autre"), QStringLiteral("Zoé"));

    ::ChoixClasse& form = ouvrirClasse(QStringLiteral("6A"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Mode Prise de vues - 6A"));
    EXPECT_EQ(controle<QLabel>(form, QStringLiteral("LabelClasse"))->text(), QStringLiteral("Classe : 6A - 3 élèves"));
    // The first hand option sets the shared SensPriseDeVue to TeteGauche. Without a hand position,
    // marking a student is refused, as a later case shows.
    QTest::mouseClick(controle(form, QStringLiteral("OptionMain_0")), Qt::LeftButton);
    EXPECT_EQ(etat::SensPriseDeVue, QStringLiteral("TeteGauche"));
    // Export stays off while a shoot is armed. It returns only when the class ends or Stop is
    // pressed.
    EXPECT_FALSE(menu(form, QStringLiteral("MNU_Export"))->isEnabled());
    cliquer(form, 0);
    // Marking the first student arms TimerHot, which is what looks at the watched folder.
    EXPECT_TRUE(form.findChild<QTimer*>(QStringLiteral("TimerHot"))->isActive());
    EXPECT_TRUE(enRouge(form, 0));

    // Three different sizes, all 3:2, so the checks below show that every work picture ends at the
    // same size whatever the camera gave.
    const QByteArray premiere = jpeg(), deuxieme = jpeg({660, 440}), troisieme = jpeg({900, 600});
    Sandbox::writeFile(hot(QStringLiteral("IMG_0001.JPG")), premiere);
    // Once a picture is filed, the mark moves on to the next student.
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0001.JPG"))));
    EXPECT_TRUE(enRouge(form, 1));
    EXPECT_FALSE(enRouge(form, 0));

    // A file still being written is left until it is whole.
    const QString moitie = hot(QStringLiteral("IMG_0002.jpg"));
    // Only half the bytes are written, so the file cannot be decoded yet.
    Sandbox::writeFile(moitie, deuxieme.left(deuxieme.size() / 2));
    // No avancement signal proves that no filing began. Three hand-driven ticks give the watcher
    // several chances to pick up the half file.
    QSignalSpy classements(&prise(form), &PriseDeVue::avancement);
    for (int i = 0; i < 3; ++i)
        prise(form).TimerHot_Timer();
    EXPECT_TRUE(classements.isEmpty()) << "a filing started on a half-written file";
    EXPECT_TRUE(QFile::exists(moitie));
    // Durand's work picture must not exist while his file is still incomplete.
    EXPECT_FALSE(QFile::exists(paths::join(dossierEtab(), {durand + QStringLiteral(".jpg")})));
    {
        QFile fin(moitie);
        // Appending the rest makes the file equal to deuxieme, which the archive check below
        // compares against.
        ASSERT_TRUE(fin.open(QIODevice::Append));
        fin.write(deuxieme.mid(deuxieme.size() / 2));
    }
    ASSERT_TRUE(classer(form, moitie));

    // The class-end prompt is expected once the last of the three students is filed, so it is
    // queued before the third picture lands.
    dialogues_.message(QStringLiteral("Fin"));
    Sandbox::writeFile(hot(QStringLiteral("IMG_0003.jpeg")), troisieme);
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0003.jpeg"))));

    struct Attendu {
        QString cle, nom, prenom, camera;
        QByteArray octets;
    };
    // Pairs each student with the camera file name and the bytes they should receive, in the
    // screen's order.
    for (const Attendu& a : {Attendu{bernard, QStringLiteral("Bernard"), QStringLiteral("Léa"), QStringLiteral("IMG_0001.JPG"), premiere},
                             Attendu{durand, QStringLiteral("Durand"), QStringLiteral("Tom"), QStringLiteral("IMG_0002.jpg"), deuxieme},
                             Attendu{martin, QStringLiteral("Martin"), QStringLiteral("Paul"), QStringLiteral("IMG_0003.jpeg"), troisieme}}) {
        SCOPED_TRACE(a.nom.toStdString());
        // The work picture is named by the student key, not by the student's name.
        const QImage image(paths::join(dossierEtab(), {a.cle + QStringLiteral(".jpg")}));
        ASSERT_FALSE(image.isNull());
        // Turned clockwise: the red top-left corner of the camera picture is now top-right.
        EXPECT_EQ(image.size(), QSize(267, 400));
        EXPECT_GT(qRed(image.pixel(image.width() - 20, 20)), 200);
        EXPECT_LT(qGreen(image.pixel(image.width() - 20, 20)), 80);
        // The turned picture's top-left comes from the camera picture's bottom-left, which must
        // read green.
        EXPECT_GT(qGreen(image.pixel(20, 20)), 200);
        // The labohd archive copy keeps the camera bytes unchanged. It is named by class, name and
        // first name joined with xsepx.
        EXPECT_EQ(lire(paths::onDrive({QStringLiteral("labohd"), etat::NomEtabEnCours,
                                       QStringLiteral("6Axsepx%1xsepx%2xsepx.jpg").arg(a.nom, a.prenom)})),
                  a.octets);
        // The BR folder and the per-class BR3 subfolder each hold a copy named "Nom Prénom.jpg".
        const QString copie = QStringLiteral("%1 %2.jpg").arg(a.nom, a.prenom);
        EXPECT_TRUE(QFile::exists(paths::join(etat::CheminDonnees, {etat::NomEtabEnCours + QStringLiteral(" BR"), copie})));
        EXPECT_TRUE(QFile::exists(
            paths::join(etat::CheminDonnees, {etat::NomEtabEnCours + QStringLiteral(" BR3"), QStringLiteral("6A"), copie})));
        // NomPhoto records the camera's file name exactly as it was, case and extension included,
        // for example "IMG_0003.jpeg".
        EXPECT_EQ(colonne(a.cle, QStringLiteral("NomPhoto")), a.camera);
    }
    // Hidden files are listed too, so no leftover temporary or marker file may stay in the watched
    // folder.
    EXPECT_TRUE(QDir(etat::DossierHot).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Each of the three thumbnails now shows a picture.
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(controle<Vignette>(form, QStringLiteral("Photo_%1").arg(slot))->image().isNull()) << slot;

    // The end of the class stops and disarms everything, as Stop does.
    EXPECT_FALSE(form.findChild<QTimer*>(QStringLiteral("TimerHot"))->isActive());
    // The hand choice is cleared, so a new class needs a new hand position before it can start.
    EXPECT_FALSE(controle<QRadioButton>(form, QStringLiteral("OptionMain_0"))->isChecked());
    EXPECT_FALSE(controle<QPushButton>(form, QStringLiteral("Bt_Start_1"))->isEnabled());
    EXPECT_TRUE(menu(form, QStringLiteral("MNU_Export"))->isEnabled());
    EXPECT_TRUE(menu(form, QStringLiteral("MNU_Net_hot"))->isEnabled());
    // The shot-test menu is only on while a student is marked.
    EXPECT_FALSE(menu(form, QStringLiteral("MNU_Test_Prise_vue"))->isEnabled());
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_FALSE(enRouge(form, slot)) << slot;
}

// Two kinds of bad file, one cut short and one whole but not an image, are both reported and moved
// to "non classées". The shoot keeps running and the student keeps the mark.
TEST_F(ChoixClasse, UnFichierQuiNEstPasUnePhotoEntiereNEstJamaisClasse)
{
    const QString cle = eleve(QStringLiteral("6A"), QStringLiteral("Bernard"), QStringLiteral("Léa"));
    ::ChoixClasse& form = ouvrirClasse(QStringLiteral("6A"));
    // The second hand option is used, so the check does not depend on the hand.
    QTest::mouseClick(controle(form, QStringLiteral("OptionMain_1")), Qt::LeftButton);
    cliquer(form, 0);
    const QString picture = paths::join(dossierEtab(), {cle + QStringLiteral(".jpg")});
    auto* timer = form.findChild<QTimer*>(QStringLiteral("TimerHot"));

    // The set-aside folder sits inside the establishment's labohd archive folder.
    const QString nonClassees = paths::onDrive({QStringLiteral("labohd"), etat::NomEtabEnCours, QStringLiteral("non classées")});

    // Cut short: it lacks its end marker, so it is waited for a while, then
    // told and set aside, and the capture goes on.
    const QByteArray entier = jpeg();
    const QString coupe = hot(QStringLiteral("A_coupe.jpg"));
    // Two thirds of a valid JPEG, so the file lacks its end-of-image marker.
    Sandbox::writeFile(coupe, entier.left(entier.size() * 2 / 3));
    QSignalSpy classements(&prise(form), &PriseDeVue::avancement);
    // Five ticks pass without any filing: the file is waited for, not rejected or filed at once.
    for (int i = 0; i < 5; ++i)
        prise(form).TimerHot_Timer();
    EXPECT_TRUE(classements.isEmpty()) << "a filing started on a file cut short";
    EXPECT_FALSE(QFile::exists(picture));
    // The shoot keeps running while the file is waited for.
    EXPECT_TRUE(timer->isActive());
    // The prompt naming the cut file is expected once the wait gives up.
    dialogues_.message(QStringLiteral("A_coupe.jpg"));
    ASSERT_TRUE(classer(form, coupe));

    // Whole but not a picture: the same.
    const QString faux = hot(QStringLiteral("B_faux.jpg"));
    // These bytes end with the JPEG end-of-image marker, so the file looks complete and only
    // decoding it can reject it.
    Sandbox::writeFile(faux, QByteArray("ceci n'est pas une photo\xff\xd9"));
    dialogues_.message(QStringLiteral("B_faux.jpg"));
    ASSERT_TRUE(classer(form, faux));
    EXPECT_TRUE(timer->isActive());
    // A set-aside picture raises a warning, not a critical stop. The text gives the set-aside
    // folder as a native path.
    EXPECT_EQ(dialogues_.lastPrompt().icon, dialogs::Icon::Exclamation);
    EXPECT_TRUE(dialogues_.lastPrompt().text.contains(QDir::toNativeSeparators(nonClassees)));
    // The set-aside copy keeps the bytes exactly.
    EXPECT_EQ(lire(paths::join(nonClassees, {QStringLiteral("B_faux.jpg")})), QByteArray("ceci n'est pas une photo\xff\xd9"));
    EXPECT_TRUE(QFileInfo::exists(paths::join(nonClassees, {QStringLiteral("A_coupe.jpg")})));
    EXPECT_FALSE(QFile::exists(picture));
    // NomPhoto stays empty and the mark stays on the student, so the next real picture still goes
    // to them.
    EXPECT_EQ(colonne(cle, QStringLiteral("NomPhoto")), QString());
    EXPECT_TRUE(enRouge(form, 0));
    // Only subfolders are in the archive folder, so nothing was archived for the student.
    EXPECT_TRUE(QDir(paths::onDrive({QStringLiteral("labohd"), etat::NomEtabEnCours}))
                    .entryList(QDir::Files).isEmpty());
}

// Each answer runs on fresh data. The No round must leave every existing file of the student
// untouched, which shows the question comes before any of the four destinations is written.
TEST_F(ChoixClasse, LaQuestionDeRemplacementVientAvantTouteEcriture)
{
    for (const Answer reponse : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(reponse == Answer::No ? "Non" : "Oui");
        const QString cle = eleve(QStringLiteral("6A"), QStringLiteral("Bernard"), QStringLiteral("Léa"));
        // This NomPhoto value, together with the four files written below, makes the student one
        // who was already photographed.
        base::db().exec(QStringLiteral("UPDATE Eleves SET NomPhoto = 'ANCIENNE.JPG' WHERE CdeEleves = ?"), {cle.toLongLong()});
        // capture::destinations gives the archive, picture, lowRes and lowRes3 paths and the
        // unfiled folder for this student.
        const capture::Destinations d =
            capture::destinations(dossiers_etab::de(etat::NomEtabEnCours), QStringLiteral("6A"),
                                  QStringLiteral("Bernard"), QStringLiteral("Léa"), cle);
        const QByteArray ancienne = jpeg({300, 300});
        for (const QString& fichier : {d.archive, d.picture, d.lowRes, d.lowRes3})
            Sandbox::writeFile(fichier, ancienne);

        ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
        const QString camera = hot(QStringLiteral("IMG_0100.JPG"));
        const QByteArray nouvelle = jpeg();
        Sandbox::writeFile(camera, nouvelle);
        // The refused camera file is expected here under its own name, inside the student's
        // unfiled folder.
        const QString miseDeCote = paths::join(d.unfiled, {QStringLiteral("IMG_0100.JPG")});
        // On Yes, the class end follows. On No, the prompt says where the picture went and that
        // the next one still goes to the same student.
        dialogues_.message(QStringLiteral("Souhaitez vous remplacer l'image existante ?"), reponse);
        if (reponse == Answer::Yes)
            dialogues_.message(QStringLiteral("Fin"));
        else
            dialogues_.message(QStringLiteral("n'a pas remplacé celle de Bernard Léa : elle n'a pas été classée. Elle a été "
                                              "mise de côté dans « %1 ». La prochaine photo ira à Bernard Léa.")
                                   .arg(QDir::toNativeSeparators(miseDeCote)));
        ASSERT_TRUE(classer(form, camera));

        if (reponse == Answer::No) {
            // All four existing files keep the old 300x300 bytes.
            for (const QString& fichier : {d.archive, d.picture, d.lowRes, d.lowRes3})
                EXPECT_EQ(lire(fichier), ancienne) << fichier.toStdString();
            EXPECT_EQ(colonne(cle, QStringLiteral("NomPhoto")), QStringLiteral("ANCIENNE.JPG"));
            // Nothing is lost, and nobody else can get it: it left the watched folder.
            EXPECT_EQ(lire(miseDeCote), nouvelle);
            // The camera file has left the watched folder, so a later tick cannot offer it to
            // anyone else.
            EXPECT_FALSE(QFile::exists(camera));
            // The shoot goes on with the same student still marked.
            EXPECT_TRUE(form.findChild<QTimer*>(QStringLiteral("TimerHot"))->isActive());
            EXPECT_TRUE(enRouge(form, 0));
        } else {
            EXPECT_EQ(lire(d.archive), nouvelle);
            // A 267x400 picture shows that the new one was turned and resized in place of the old
            // 300x300 one.
            EXPECT_EQ(QImage(d.picture).size(), QSize(267, 400));
            EXPECT_EQ(colonne(cle, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0100.JPG"));
            EXPECT_FALSE(QFile::exists(camera));
        }
        // Unloading and then flushing DeferredDelete destroys the screen before the next round
        // opens a new one.
        form.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A fresh establishment: the names' numbers go with the students.
        base::db().exec(QStringLiteral("DELETE FROM Eleves"));
        base::db().exec(QStringLiteral("DELETE FROM NumerosPhotos"));
        QFile::remove(camera);
    }
}

// When a refused picture cannot be set aside, the shoot stops and the file stays in the watched
// folder. Marking another student must not hand the picture over. Once the folder is writable
// again, the picture is set aside for the first student and the shoot resumes.
TEST_F(ChoixClasse, UneNouvellePriseRefuseeNEstJamaisDonneeAUnAutreEleve)
{
    // Both students were photographed already; the archive cannot set anything aside.
    const QString noms[2] = {QStringLiteral("Alpha"), QStringLiteral("Bravo")};
    const QString prenoms[2] = {QStringLiteral("Anne"), QStringLiteral("Benoît")};
    // Two different sizes, so each student's untouched files can be told apart.
    const QByteArray anciennes[2] = {jpeg({300, 300}), jpeg({330, 330})};
    QString cles[2];
    capture::Destinations d[2];
    for (int i = 0; i < 2; ++i) {
        cles[i] = eleve(QStringLiteral("6A"), noms[i], prenoms[i]);
        base::db().exec(QStringLiteral("UPDATE Eleves SET NomPhoto = 'ANCIENNE.JPG' WHERE CdeEleves = ?"),
                        {cles[i].toLongLong()});
        d[i] = capture::destinations(dossiers_etab::de(etat::NomEtabEnCours), QStringLiteral("6A"), noms[i], prenoms[i],
                                     cles[i]);
        for (const QString& fichier : {d[i].archive, d[i].picture, d[i].lowRes, d[i].lowRes3})
            Sandbox::writeFile(fichier, anciennes[i]);
    }
    // The unfiled folder must exist before ReadOnlyFolder can lock it.
    ASSERT_TRUE(QDir().mkpath(d[0].unfiled));
    // Held in an optional so the lock can be lifted partway through with reset.
    std::optional<ReadOnlyFolder> bloque(std::in_place, d[0].unfiled);
    ASSERT_TRUE(bloque->active());
    const QString camera = hot(QStringLiteral("IMG_0100.JPG"));
    const QByteArray nouvelle = jpeg();
    const QString nonClassees = QDir::toNativeSeparators(d[0].unfiled);
    // Both paths appear in native form. %2 appears twice, and arg fills both places.
    const QString arret = QStringLiteral("La photo « %1 » n'a pas remplacé celle de Alpha Anne : elle n'a pas été classée.\n"
                                         "Elle n'a pas pu être mise de côté dans « %2 » : le dossier « %2 » est en lecture "
                                         "seule.\nLa prise de vues est arrêtée")
                              .arg(QDir::toNativeSeparators(camera), nonClassees);

    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"), 0);
    auto* timer = form.findChild<QTimer*>(QStringLiteral("TimerHot"));
    Sandbox::writeFile(camera, nouvelle);
    // message returns the queue, so the prompts chain: the replacement question answered No, then
    // the stop.
    dialogues_.message(QStringLiteral("Souhaitez vous remplacer l'image existante ?"), Answer::No).message(arret);
    ASSERT_TRUE(classer(form, camera));
    EXPECT_TRUE(dialogues_.allAnswered());
    // A failed set-aside is critical, unlike the exclamation shown when a bad file is set aside.
    EXPECT_EQ(dialogues_.lastPrompt().icon, dialogs::Icon::Critical);
    EXPECT_FALSE(timer->isActive());
    EXPECT_TRUE(enRouge(form, 0)) << "the student who got nothing stays marked";
    // The camera file stays in the watched folder with its bytes intact.
    EXPECT_EQ(lire(camera), nouvelle);

    // Another photographed student marked: the declined picture is never offered to them.
    dialogues_.message(arret);
    cliquer(form, 1);
    ASSERT_TRUE(classer(form, camera));
    EXPECT_TRUE(dialogues_.allAnswered());
    EXPECT_TRUE(enRouge(form, 1));

    // Once the archive takes it, it is set aside and the shoot goes on.
    bloque.reset();
    // This time the prompt gives the set-aside path and names Bravo Benoît, the marked student, as
    // the next one.
    dialogues_.message(QStringLiteral("n'a pas remplacé celle de Alpha Anne : elle n'a pas été classée. Elle a été mise de "
                                      "côté dans « %1 ». La prochaine photo ira à Bravo Benoît.")
                           .arg(QDir::toNativeSeparators(paths::join(d[0].unfiled, {QStringLiteral("IMG_0100.JPG")}))));
    cliquer(form, 1);
    ASSERT_TRUE(classer(form, camera));
    EXPECT_TRUE(dialogues_.allAnswered());
    // The shoot is running again.
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(lire(paths::join(d[0].unfiled, {QStringLiteral("IMG_0100.JPG")})), nouvelle);
    // Through all three attempts, neither student's files nor their NomPhoto changed.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(noms[i].toStdString());
        for (const QString& fichier : {d[i].archive, d[i].picture, d[i].lowRes, d[i].lowRes3})
            EXPECT_EQ(lire(fichier), anciennes[i]) << fichier.toStdString();
        EXPECT_EQ(colonne(cles[i], QStringLiteral("NomPhoto")), QStringLiteral("ANCIENNE.JPG"));
    }
}

// DUPONT Émile of 5C, and two of 5D (one typed "Dupont Emile" with the accent as
// a second character): each keeps his own picture in every folder, under names
// that the first one's files never change, and no question can lose one of them.
TEST_F(ChoixClasse, DesHomonymesGardentChacunSaPhotoPartout)
{
    const QString emile = QStringLiteral("Émile");
    // Each row gives the class, the names, a key filled in below, the camera file name, the
    // picture size, the expected BR name and the expected archive name.
    struct {
        QString classe, nom, prenom, cle;
        const char* camera;
        QSize taille;
        const char* lowRes;
        const char* archive;
    } eleves[] = {
        {QStringLiteral("5C"), QStringLiteral("DUPONT"), emile, {}, "IMG_0001.JPG", {600, 400}, "DUPONT Émile.jpg",
         "5CxsepxDUPONTxsepxÉmilexsepx.jpg"},
        {QStringLiteral("5D"), QStringLiteral("DUPONT"), emile, {}, "IMG_0002.JPG", {900, 600}, "DUPONT Émile_2.jpg",
         "5DxsepxDUPONTxsepxÉmilexsepx_2.jpg"},
        {QStringLiteral("5D"), QStringLiteral("Dupont"), QStringLiteral("E\u0301mile"), {}, "IMG_0003.JPG", {300, 200},
         "Dupont E\u0301mile_3.jpg", "5DxsepxDupontxsepxE\u0301milexsepx_3.jpg"},
    };
    for (auto& e : eleves)
        e.cle = eleve(e.classe, e.nom, e.prenom);

    // 5C is filed before 5D, so the 5C student takes the plain names and the numbering continues
    // in 5D.
    for (const QString& classe : {QStringLiteral("5C"), QStringLiteral("5D")}) {
        ::ChoixClasse& form = marquerEleve(classe);
        for (const auto& e : eleves) {
            if (e.classe != classe)
                continue;
            Sandbox::writeFile(hot(QString::fromLatin1(e.camera)), jpeg(e.taille));
            // The class-end prompt follows the last student of each class: eleves[0] alone in 5C,
            // and eleves[2] after eleves[1] in 5D.
            if (&e == &eleves[0] || &e == &eleves[2])
                dialogues_.message(QStringLiteral("Fin"));
            ASSERT_TRUE(classer(form, hot(QString::fromLatin1(e.camera))));
        }
        form.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // No replacement question was asked at any point, so no namesake was taken for another.
    EXPECT_TRUE(dialogues_.allAnswered());

    const QString br = dossierEtab() + QStringLiteral(" BR");
    const QString archive = paths::onDrive({QStringLiteral("labohd"), etat::NomEtabEnCours});
    QSet<QByteArray> photos;
    for (const auto& e : eleves) {
        SCOPED_TRACE(e.camera);
        // The work picture is found by key, and the BR and BR3 copies must equal it byte for byte.
        const QByteArray travail = lire(paths::join(dossierEtab(), {e.cle + QStringLiteral(".jpg")}));
        photos.insert(travail);
        EXPECT_EQ(lire(paths::join(br, {QString::fromUtf8(e.lowRes)})), travail);
        EXPECT_EQ(lire(paths::join(dossierEtab() + QStringLiteral(" BR3"), {e.classe, QString::fromUtf8(e.lowRes)})),
                  travail);
        // The archive holds the camera bytes. The comparison relies on jpeg giving the same bytes
        // for the same size.
        EXPECT_EQ(lire(paths::join(archive, {QString::fromUtf8(e.archive)})), jpeg(e.taille));
        EXPECT_EQ(colonne(e.cle, QStringLiteral("NomPhoto")), QString::fromLatin1(e.camera));
    }
    // Three distinct work pictures and exactly three BR files: no namesake overwrote another.
    EXPECT_EQ(photos.size(), 3);
    EXPECT_EQ(QDir(br).entryList(QDir::Files).size(), 3);
    // No "remplacées" folder exists, so nothing was moved aside as replaced.
    EXPECT_FALSE(QFileInfo::exists(paths::join(archive, {QStringLiteral("remplacées")})));
}

// The earlier of two photographed namesakes leaves the school: the other keeps
// his number, so a new shot replaces his own picture, never the one the deleted
// student left under the plain names, and a class move takes his own files.
TEST_F(ChoixClasse, UnHomonymeGardeSonNumeroQuandLePremierEstSupprime)
{
    const QString emile = QStringLiteral("Émile");
    eleve(QStringLiteral("5C"), QStringLiteral("DUPONT"), emile);
    // second is the 5D namesake, whose files carry the _2 suffix.
    const QString second = eleve(QStringLiteral("5D"), QStringLiteral("DUPONT"), emile);
    const QByteArray premiere = jpeg({600, 400}), deuxieme = jpeg({900, 600}), nouvelle = jpeg({300, 200});
    // Marks the first student of the class, files one picture and closes the screen. Each call
    // needs its prompts queued beforehand.
    const auto photographier = [&](const QString& classe, const char* camera, const QByteArray& photo) {
        ::ChoixClasse& form = marquerEleve(classe);
        Sandbox::writeFile(hot(QString::fromLatin1(camera)), photo);
        ASSERT_TRUE(classer(form, hot(QString::fromLatin1(camera))));
        form.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    dialogues_.message(QStringLiteral("Fin"));
    photographier(QStringLiteral("5C"), "IMG_0001.JPG", premiere);
    dialogues_.message(QStringLiteral("Fin"));
    photographier(QStringLiteral("5D"), "IMG_0002.JPG", deuxieme);

    ::ChoixClasse& form = ouvrirClasse(QStringLiteral("5C"));
    // A right click on student 0 opens the student menu for the student that the deletion acts on.
    cliquer(form, 0, Qt::RightButton);
    // The deletion confirmation is expected.
    dialogues_.message(QStringLiteral("sera supprimé définitivement"));
    menu(form, QStringLiteral("MNU_Sup_Eleve"))->trigger();
    form.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The replacement question comes up because the 5D student already has a picture, and Yes lets
    // the new one replace it.
    dialogues_.message(QStringLiteral("Souhaitez vous remplacer l'image existante ?"), Answer::Yes);
    dialogues_.message(QStringLiteral("Fin"));
    photographier(QStringLiteral("5D"), "IMG_0003.JPG", nouvelle);
    EXPECT_TRUE(dialogues_.allAnswered());
    const QString archive = paths::onDrive({QStringLiteral("labohd"), etat::NomEtabEnCours});
    const QString br = dossierEtab() + QStringLiteral(" BR");
    // The deleted student's archive file under the plain name is left untouched.
    EXPECT_EQ(lire(paths::join(archive, {QStringLiteral("5CxsepxDUPONTxsepxÉmilexsepx.jpg")})), premiere);
    // The new shot replaced only the _2 archive file.
    EXPECT_EQ(lire(paths::join(archive, {QStringLiteral("5DxsepxDUPONTxsepxÉmilexsepx_2.jpg")})), nouvelle);
    const QByteArray travail = lire(paths::join(dossierEtab(), {second + QStringLiteral(".jpg")}));
    EXPECT_EQ(lire(paths::join(br, {QStringLiteral("DUPONT Émile_2.jpg")})), travail);
    // The plain BR name still holds the deleted student's picture, not the new one.
    EXPECT_NE(lire(paths::join(br, {QStringLiteral("DUPONT Émile.jpg")})), travail);

    const roster::Eleve deplace{second, QStringLiteral("5D"), QStringLiteral("DUPONT"), emile, {}};
    const changement_classe::Issue issue = changement_classe::deplacer(deplace, QStringLiteral("5D"), QStringLiteral("5E"));
    // An empty refus means the move was accepted.
    EXPECT_EQ(issue.refus, QString());
    // The archive file is renamed with the new class and keeps _2, and the BR3 copy moves to the
    // 5E subfolder.
    EXPECT_EQ(lire(paths::join(archive, {QStringLiteral("5ExsepxDUPONTxsepxÉmilexsepx_2.jpg")})), nouvelle);
    EXPECT_EQ(lire(paths::join(dossierEtab() + QStringLiteral(" BR3"), {QStringLiteral("5E"), QStringLiteral("DUPONT Émile_2.jpg")})),
              travail);
    // The old 5D archive name no longer exists.
    EXPECT_FALSE(QFileInfo::exists(paths::join(archive, {QStringLiteral("5DxsepxDUPONTxsepxÉmilexsepx_2.jpg")})));
}

TEST_F(ChoixClasse, SeulUnClicGaucheAvecUnePositionDeMainMarqueLEleveSuivant)
{
    for (const char* nom : {"Alpha", "Bravo", "Charlie"})
        eleve(QStringLiteral("6A"), QString::fromLatin1(nom), QStringLiteral("X"));
    ::ChoixClasse& form = ouvrirClasse(QStringLiteral("6A"));
    auto* timer = form.findChild<QTimer*>(QStringLiteral("TimerHot"));

    // With no hand position chosen, a left click only brings up this prompt.
    dialogues_.message(QStringLiteral("Vous devez préciser si vous shootez MAIN DROITE EN BAS ou MAIN DROITE EN HAUT"));
    cliquer(form, 1);
    // Nothing is armed: no mark, no timer, no shot-test menu.
    EXPECT_FALSE(enRouge(form, 1));
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(menu(form, QStringLiteral("MNU_Test_Prise_vue"))->isEnabled());

    // Once a hand position is chosen, the same click marks the student and starts the shoot.
    QTest::mouseClick(controle(form, QStringLiteral("OptionMain_0")), Qt::LeftButton);
    cliquer(form, 1);
    EXPECT_TRUE(enRouge(form, 1));
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(menu(form, QStringLiteral("MNU_Test_Prise_vue"))->isEnabled());
    // MNU_Net_hot is off while a shoot runs.
    EXPECT_FALSE(menu(form, QStringLiteral("MNU_Net_hot"))->isEnabled());

    // A right click opens the student menu and leaves the mark where it is.
    cliquer(form, 2, Qt::RightButton);
    // The popup is hidden again so it does not stay open through the clicks that follow.
    EXPECT_TRUE(controle<QMenu>(form, QStringLiteral("MNU_POPUP_ELEVES"))->isVisible());
    controle<QMenu>(form, QStringLiteral("MNU_POPUP_ELEVES"))->hide();
    EXPECT_TRUE(enRouge(form, 1));
    EXPECT_FALSE(enRouge(form, 2));

    // Stop leaves no student marked and gives the menus back.
    QTest::mouseClick(controle(form, QStringLiteral("Bt_Start_1")), Qt::LeftButton);
    // Stop turns the timer off and clears the mark.
    EXPECT_FALSE(timer->isActive());
    EXPECT_FALSE(enRouge(form, 1));
    EXPECT_TRUE(menu(form, QStringLiteral("MNU_Export"))->isEnabled());
    EXPECT_TRUE(menu(form, QStringLiteral("MNU_Final"))->isEnabled());
}

// The student marked when the watcher picks up a file is the one who gets it, even if the mark
// moves before filing ends.
TEST_F(ChoixClasse, UnTopClasseLaPhotoDeLElevePrisAuDepart)
{
    const QString alpha = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("X"));
    const QString bravo = eleve(QStringLiteral("6A"), QStringLiteral("Bravo"), QStringLiteral("X"));
    eleve(QStringLiteral("6A"), QStringLiteral("Charlie"), QStringLiteral("X"));
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    const QString camera = hot(QStringLiteral("IMG_0300.JPG"));
    unTour(form); // the watched folder is watched before the picture lands
    Sandbox::writeFile(camera, jpeg());
    prise(form).TimerHot_Timer(); // the watched folder is looked at off the window's thread
    cliquer(form, 2);             // the photographer moves the mark meanwhile
    ASSERT_TRUE(classer(form, camera));
    // Alpha, marked at the start at index 0, gets the picture.
    EXPECT_TRUE(QFile::exists(paths::join(dossierEtab(), {alpha + QStringLiteral(".jpg")})));
    EXPECT_EQ(colonne(alpha, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0300.JPG"));
    // Bravo, who would come next in order, gets nothing.
    EXPECT_EQ(colonne(bravo, QStringLiteral("NomPhoto")), QString());
    // The mark stays where the photographer put it.
    EXPECT_TRUE(enRouge(form, 2));
    EXPECT_FALSE(enRouge(form, 1));
}

// The test shot copies test.jpg from the program folder into whatever watched folder is in use.
// Here that folder is moved to a "camera" folder.
TEST_F(ChoixClasse, LaPhotoDEssaiVaDansLeDossierSurveilleEnService)
{
    eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("X"));
    // A different watched folder, so the copy must follow etat::DossierHot rather than a fixed
    // place.
    etat::DossierHot = paths::onDrive({QStringLiteral("camera")}) + u'/';
    ASSERT_TRUE(paths::ensureFolder(etat::DossierHot));
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    // Stop turns the shot-test menu off, and marking a student again turns it back on.
    QTest::mouseClick(controle(form, QStringLiteral("Bt_Start_1")), Qt::LeftButton);
    EXPECT_FALSE(menu(form, QStringLiteral("MNU_Test_Prise_vue"))->isEnabled());
    cliquer(form, 0);

    menu(form, QStringLiteral("MNU_Test_Prise_vue"))->trigger();
    // The copy equals the source, is not empty, and is the only file in the folder.
    EXPECT_EQ(lire(hot(QStringLiteral("test.jpg"))), lire(paths::join(sandbox_.programDir(), {QStringLiteral("test.jpg")})));
    EXPECT_FALSE(lire(hot(QStringLiteral("test.jpg"))).isEmpty());
    EXPECT_EQ(QDir(etat::DossierHot).entryList(QDir::Files).size(), 1);
    // The shoot is still running after the test shot.
    EXPECT_TRUE(form.findChild<QTimer*>(QStringLiteral("TimerHot"))->isActive());

    // With the source removed, a critical prompt naming test.jpg is expected.
    QFile::remove(paths::join(sandbox_.programDir(), {QStringLiteral("test.jpg")}));
    dialogues_.message(QStringLiteral("test.jpg"));
    menu(form, QStringLiteral("MNU_Test_Prise_vue"))->trigger();
    EXPECT_EQ(dialogues_.lastPrompt().icon, dialogs::Icon::Critical);
}

// MNU_Net_hot removes only the .tmp file. MNU_Purge_Hot removes every file after an Ok but never
// the subfolder. Files that cannot be removed are listed in the prompt.
TEST_F(ChoixClasse, PurgeEtNettoyageNeSupprimentQueLeursFichiers)
{
    ::ChoixClasse& form = formInstance<::ChoixClasse>();
    form.showForm();
    // An ASSERT inside this void lambda returns only from the lambda, not from the test.
    auto remplir = [] {
        for (const char* nom : {"IMG_1.JPG", "IMG_2.jpg.tmp", "note.txt"})
            Sandbox::writeFile(hot(QString::fromLatin1(nom)), "x");
        ASSERT_TRUE(paths::ensureFolder(hot(QStringLiteral("sous-dossier"))));
    };
    // Sorted by name, so the lists compare in a fixed order.
    auto contenu = [] { return QDir(etat::DossierHot).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name); };

    remplir();
    // Only IMG_2.jpg.tmp goes.
    menu(form, QStringLiteral("MNU_Net_hot"))->trigger();
    EXPECT_EQ(contenu(), QStringList({QStringLiteral("IMG_1.JPG"), QStringLiteral("note.txt"), QStringLiteral("sous-dossier")}));

    const QString question = QStringLiteral("ATTENTION, toutes les photos en attente dans le hotfolder seront supprimées");
    // Answering Cancel keeps all three entries.
    dialogues_.message(question, Answer::Cancel);
    menu(form, QStringLiteral("MNU_Purge_Hot"))->trigger();
    EXPECT_EQ(contenu().size(), 3);
    EXPECT_EQ(dialogues_.lastPrompt().title, QStringLiteral("Purge du Hotfolder"));

    dialogues_.message(question, Answer::Ok);
    menu(form, QStringLiteral("MNU_Purge_Hot"))->trigger();
    // Answering Ok removes every file, and the subfolder stays.
    EXPECT_EQ(contenu(), QStringList({QStringLiteral("sous-dossier")}));

    // Files that cannot be removed are named.
    remplir();
    // The case ends quietly if the folder cannot be made read-only.
    const ReadOnlyFolder lectureSeule(etat::DossierHot);
    if (!lectureSeule.active())
        return;
    dialogues_.message(QStringLiteral("Ces fichiers n'ont pas pu être supprimés du dossier"));
    menu(form, QStringLiteral("MNU_Net_hot"))->trigger();
    // After ":\n" the failure prompt lists only the .tmp file for MNU_Net_hot.
    EXPECT_TRUE(dialogues_.lastPrompt().text.endsWith(QStringLiteral(":\nIMG_2.jpg.tmp")));
    // The purge lists all three files, one per line, in name order.
    dialogues_.message(question, Answer::Ok).message(QStringLiteral("IMG_1.JPG\nIMG_2.jpg.tmp\nnote.txt"));
    menu(form, QStringLiteral("MNU_Purge_Hot"))->trigger();
}

// Manual import files pictures without turning them and drops the hand choice. The end of the
// class turns it off again.
TEST_F(ChoixClasse, LImportManuelClasseLesPhotosSansLesTourner)
{
    const QString cle = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("X"));
    ::ChoixClasse& form = ouvrirClasse(QStringLiteral("6A"));
    // MNU_Sans_PC turns on manual import and makes exactly one shell request, for the watched
    // folder.
    menu(form, QStringLiteral("MNU_Sans_PC"))->trigger();
    EXPECT_TRUE(prise(form).importManuel());
    EXPECT_TRUE(controle(form, QStringLiteral("LabelImpotrMan"))->isVisible());
    // The hand options are disabled, since pictures are not turned.
    EXPECT_FALSE(controle(form, QStringLiteral("OptionMain_0"))->isEnabled());
    ASSERT_EQ(shell_.requests().size(), 1u);
    EXPECT_EQ(shell_.requests()[0].target, etat::DossierHot);

    // Marking works without a hand position while manual import is on.
    cliquer(form, 0);
    const QString camera = hot(QStringLiteral("scan.jpg"));
    Sandbox::writeFile(camera, jpeg());
    dialogues_.message(QStringLiteral("Fin"));
    ASSERT_TRUE(classer(form, camera));
    // The picture stays landscape at 400x267, whereas turned pictures come out 267x400.
    EXPECT_EQ(QImage(paths::join(dossierEtab(), {cle + QStringLiteral(".jpg")})).size(), QSize(400, 267));
    // The end of the class leaves the manual import.
    EXPECT_FALSE(prise(form).importManuel());
    EXPECT_FALSE(controle(form, QStringLiteral("LabelImpotrMan"))->isVisible());
}

// The manual import belongs to the screen that turned it on: the next screen
// asks for the hand position again, and never files pictures unturned under
// a band that does not say so.
TEST_F(ChoixClasse, UnImportManuelFinitAvecSonEcran)
{
    eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("X"));
    ::ChoixClasse& premier = ouvrirClasse(QStringLiteral("6A"));
    // Manual import is turned on and then the screen is closed.
    menu(premier, QStringLiteral("MNU_Sans_PC"))->trigger();
    premier.unload();

    ::ChoixClasse& suivant = ouvrirClasse(QStringLiteral("6A"));
    // The new screen starts with manual import off and its band hidden.
    EXPECT_FALSE(prise(suivant).importManuel());
    EXPECT_FALSE(controle(suivant, QStringLiteral("LabelImpotrMan"))->isVisible());
    // Without manual import, the hand position is asked for again.
    dialogues_.message(
        QStringLiteral("Vous devez préciser si vous shootez MAIN DROITE EN BAS ou MAIN DROITE EN HAUT"));
    cliquer(suivant, 0);
    // The click did not start a shoot.
    EXPECT_FALSE(prise(suivant).enCours());
}

TEST_F(ChoixClasse, LAProposLaisseLaPriseDeVueEnLEtat)
{
    eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("X"));
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    // Opens the About box while a shoot is running.
    menu(form, QStringLiteral("MNU_Propos"))->trigger();
    ASSERT_NE(existingForm<Propos>(), nullptr);
    // The photographer goes back and forth between the two windows, then closes the box.
    for (int allerRetour = 0; allerRetour < 2; ++allerRetour) {
        // Switching activation between the two windows must not touch the shoot's state.
        form.activateFromUser();
        existingForm<Propos>()->activateFromUser();
    }
    existingForm<Propos>()->unload();
    form.activateFromUser();
    // The timer and the mark survive, and the class buttons stay hidden.
    EXPECT_TRUE(form.findChild<QTimer*>(QStringLiteral("TimerHot"))->isActive());
    EXPECT_TRUE(enRouge(form, 0));
    EXPECT_FALSE(controle(form, QStringLiteral("Bt_Classe_0"))->isVisible());
}

TEST_F(ChoixClasse, LesBoutonsDeClassePartentDUnCoupEtReviennentUneFoisParClasse)
{
    for (const char* classe : {"6A", "6B", "5C"})
        eleve(QString::fromLatin1(classe), QStringLiteral("Seul"), QStringLiteral("Sam"));
    ::ChoixClasse& form = formInstance<::ChoixClasse>();
    form.showForm();
    // Buttons follow sorted class names (5C, 6A, 6B), so index 1 is 6A.
    QPushButton* choisi = controle<QPushButton>(form, QStringLiteral("Bt_Classe_1"));
    ASSERT_EQ(choisi->text(), QStringLiteral("6A"));

    // Before the event loop deletes them, no button is left to see or to find by name.
    QTest::mouseClick(choisi, Qt::LeftButton);
    // Right after the click, every class button is hidden before it is deleted.
    for (QPushButton* bouton : form.findChildren<QPushButton*>()) {
        if (bouton->objectName().startsWith(QStringLiteral("Bt_Classe_"))) {
            EXPECT_FALSE(bouton->isVisible()) << bouton->objectName().toStdString();
        }
    }
    // Lookup by name already fails while deletion is pending, so a stale button cannot be mistaken
    // for a new one.
    EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("Bt_Classe_2")), nullptr);

    // MNU_Changer builds the buttons again. Finding exactly one per name shows no old button
    // lingers under a reused name.
    menu(form, QStringLiteral("MNU_Changer"))->trigger();
    const QStringList attendues{QStringLiteral("5C"), QStringLiteral("6A"), QStringLiteral("6B")};
    for (int i = 0; i < attendues.size(); ++i) {
        const auto boutons = form.findChildren<QPushButton*>(QStringLiteral("Bt_Classe_%1").arg(i));
        ASSERT_EQ(boutons.size(), 1) << i;
        EXPECT_TRUE(boutons.front()->isVisible()) << i;
        EXPECT_EQ(boutons.front()->text(), attendues[i]);
    }
}

TEST_F(ChoixClasse, SeuleUnePlanchePlusGrandeQueLaFenetreDefile)
{
    eleve(QStringLiteral("5B"), QStringLiteral("Seul"), QStringLiteral("Sam"));
    for (int i = 0; i < 35; ++i)
        eleve(QStringLiteral("6A"), QStringLiteral("Nom%1").arg(i), QStringLiteral("Prénom%1").arg(i));
    ::ChoixClasse& form = ouvrirClasse(QStringLiteral("5B"));
    // A single student fits, so the scrollbar has nothing to scroll.
    EXPECT_EQ(controle<QScrollBar>(form, QStringLiteral("VScroll1"))->maximum(), 0);

    menu(form, QStringLiteral("MNU_Changer"))->trigger();
    // The same screen opens 6A, and the returned reference is not needed.
    ouvrirClasse(QStringLiteral("6A"));
    auto* defilement = controle<QScrollBar>(form, QStringLiteral("VScroll1"));
    EXPECT_GT(defilement->maximum(), 0);
    // The last row can be brought into view.
    defilement->setValue(defilement->maximum());
    // LabelRecupNom_34 belongs to the 35th student, indexed from 0 to 34.
    QWidget* dernier = controle(form, QStringLiteral("LabelRecupNom_34"));
    QWidget* zone = controle(form, QStringLiteral("ZoneImages"));
    // The label is mapped into ZoneImages coordinates and must lie wholly inside the zone.
    const QRect vu(dernier->mapTo(zone, QPoint(0, 0)), dernier->size());
    EXPECT_TRUE(QRect(QPoint(0, 0), zone->size()).contains(vu)) << vu.y();
}

TEST_F(ChoixClasse, FermerRevientALaFenetrePrincipale)
{
    ::ChoixClasse& form = formInstance<::ChoixClasse>();
    form.showForm();
    // The establishment name comes from the fixture's current state.
    EXPECT_EQ(controle<QLabel>(form, QStringLiteral("LabelNom"))->text(), QStringLiteral("Ecole Test"));
    QTest::mouseClick(controle(form, QStringLiteral("Bt_Quitter_2")), Qt::LeftButton);
    // The screen is gone and the main window is shown.
    EXPECT_EQ(existingForm<::ChoixClasse>(), nullptr);
    ASSERT_NE(existingForm<Accueil>(), nullptr);
    EXPECT_TRUE(existingForm<Accueil>()->isVisible());
}

TEST_F(ChoixClasse, UnePositionDeMainChoisieAvantRearmeLEcran)
{
    etat::SensPriseDeVue = QStringLiteral("TeteDroite");
    ::ChoixClasse& form = formInstance<::ChoixClasse>();
    form.showForm();
    // A preset TeteDroite selects OptionMain_1 and leaves the screen ready. Export and AjoutEleve
    // stay off.
    EXPECT_TRUE(controle<QRadioButton>(form, QStringLiteral("OptionMain_1"))->isChecked());
    EXPECT_TRUE(prise(form).prete());
    EXPECT_FALSE(menu(form, QStringLiteral("MNU_Export"))->isEnabled());
    EXPECT_FALSE(menu(form, QStringLiteral("MNU_AjoutEleve"))->isEnabled());
}

TEST_F(ChoixClasse, UnePriseNeCommenceJamaisSurUnDossierSurveilleQuElleNePeutVider)
{
    eleve(QStringLiteral("6A"), QStringLiteral("Bernard"), QStringLiteral("Léa"));
    const ReadOnlyFolder lectureSeule(etat::DossierHot);
    // The case is skipped where read-only cannot be enforced.
    if (!lectureSeule.active())
        GTEST_SKIP() << "the watched folder cannot be made read-only";

    ::ChoixClasse& form = ouvrirClasse(QStringLiteral("6A"));
    QTest::mouseClick(controle(form, QStringLiteral("OptionMain_0")), Qt::LeftButton);
    // The refusal prompt is expected as soon as a student is clicked.
    dialogues_.message(QStringLiteral("n'est pas accessible en écriture : la prise de vues ne peut pas commencer"));
    cliquer(form, 0);

    // The timer never starts, and the prompt is critical.
    EXPECT_FALSE(form.findChild<QTimer*>(QStringLiteral("TimerHot"))->isActive());
    EXPECT_EQ(dialogues_.lastPrompt().icon, dialogs::Icon::Critical);
}

TEST_F(ChoixClasse, UnFichierDAppareilNommeDansUnAutreEncodageEstClasseSousLeNomAffiche)
{
    const QString cle = eleve(QStringLiteral("6A"), QStringLiteral("Bernard"), QStringLiteral("Léa"));
    const QByteArray brut = QFile::encodeName(etat::DossierHot) + "\xC9l\xE8ve.jpg"; // Latin-1, not UTF-8
    ::ChoixClasse& form = ouvrirClasse(QStringLiteral("6A"));
    dialogues_.message(QStringLiteral("Fin"));
    QTest::mouseClick(controle(form, QStringLiteral("OptionMain_0")), Qt::LeftButton);
    cliquer(form, 0);
    {
        const QByteArray octets = jpeg();
        // POSIX open writes the name bytes as given, bypassing QFile's name encoding. O_EXCL makes
        // the case fail if such a file already exists.
        const int fd = ::open(brut.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, octets.constData(), size_t(octets.size())), ssize_t(octets.size()));
        ::close(fd);
    }

    // Ticks repeatedly, for up to 10 s, until camera_files::list reports the watched folder empty.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        prise(form).TimerHot_Timer();
        return camera_files::list(etat::DossierHot).empty();
    }, 10000));
    // Filing can finish after the folder empties, so NomPhoto is polled as well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !colonne(cle, QStringLiteral("NomPhoto")).isEmpty(); }, 10000));
    // NomPhoto holds the name as QFile::decodeName shows it, not the raw bytes.
    EXPECT_EQ(colonne(cle, QStringLiteral("NomPhoto")), QFile::decodeName("\xC9l\xE8ve.jpg"));
    EXPECT_FALSE(QImage(paths::join(dossierEtab(), {cle + QStringLiteral(".jpg")})).isNull());
}

} // namespace
