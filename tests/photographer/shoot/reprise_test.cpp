/*
 * Tests how the shooting screen recovers from interrupted filings of camera files and from files
 * it cannot file. `classerJusquA` replays the real steps of one filing up to a chosen kill point:
 * prepare, journal record, archive renames, placement, journal end, and removal of the camera
 * file. The test then opens the class and checks that the opening settles the record, that later
 * shots still reach the right students, and that no original is lost or set aside twice. Other
 * tests cover refused files set aside in `non classées`, a read-only or full disk, deleted
 * students, establishment renames, a class changed during decoding, photos in subfolders, and
 * shots ordered by their file time. Each expected dialog is queued on `dialogues_` before the
 * action that should show it, and `allAnswered()` then checks that it came.
 */
#include "tests/photographer/shoot/seance_fixture.h"

#include "common/files.h"
#include "photographer/shoot/camera_files.h"
#include "photographer/shoot/capture.h"
#include "photographer/shoot/journal_classement.h"
#include "photographer/data/etablissements.h"

#include "tests/support/read_only_folder.h"
#include "tests/support/small_disk.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDirIterator>
#include <QSemaphore>
#include <QThreadPool>

#include <optional>
#include <utility>

#include <cstdio>

using dialogs::Answer;
using journal_classement::Classement;

namespace {

// Keeps every thread of the shared pool busy until released, so that work the screen hands to it
// (the settling of a filing) cannot end before the test has done what must come first.
class TravailleursRetenus {
public:
    // Reads the pool's thread limit once and starts that many tasks that block on the semaphore,
    // so every slot is taken and any task started later must queue until `lacher()`.
    TravailleursRetenus() : nombre_(QThreadPool::globalInstance()->maxThreadCount())
    {
        // Each task captures `this` and waits on `lache_`, which starts with no permits, so none
        // of them ends by itself.
        for (int i = 0; i < nombre_; ++i)
            QThreadPool::globalInstance()->start([this] { lache_.acquire(); });
    }
    // Releases the threads when the object goes out of scope, so a failed assertion cannot leave
    // the shared pool blocked for later tests.
    ~TravailleursRetenus() { lacher(); }
    void lacher()
    {
        // `std::exchange` sets `nombre_` to zero, so a second call releases nothing. With 8
        // threads, an explicit `lacher()` releases 8 permits and the destructor then releases 0.
        lache_.release(std::exchange(nombre_, 0));
    }

private:
    // Number of blocked tasks still owed a permit; zero once released.
    int nombre_;
    // Starts with zero permits; each release lets that many waiting tasks return.
    QSemaphore lache_;
};

// Fixture for the recovery tests: assertion helpers and the shared scenario of a refusal that
// cannot be set aside.
class Reprise : public SeanceFixture {
protected:
    // Every file of the student's picture under the establishment's name, and no folder of the other name.
    static void toutSous(const QString& nom, const QString& autre, const QString& cle, const QByteArray& camera)
    {
        // Builds the destination paths of 6A Alpha Anne under the folders of establishment `nom`.
        // The archive must hold the camera bytes unchanged, and both low-resolution copies must be
        // byte-equal to the working picture.
        const capture::Destinations d = capture::destinations(dossiers_etab::de(nom), QStringLiteral("6A"),
                                                              QStringLiteral("Alpha"), QStringLiteral("Anne"), cle);
        EXPECT_EQ(lire(d.archive), camera);
        // The working picture is checked only by its 267×400 size, not by its bytes, since it is a
        // re-encoded copy.
        EXPECT_EQ(QImage(d.picture).size(), QSize(267, 400));
        EXPECT_EQ(lire(d.lowRes), lire(d.picture));
        EXPECT_EQ(lire(d.lowRes3), lire(d.picture));
        // Every folder of the other name must be missing: after a rename, nothing may be left
        // under, or written under, the former name.
        for (const QString& dossier : dossiers_etab::de(autre).tous())
            EXPECT_FALSE(QFileInfo::exists(dossier)) << dossier.toStdString();
    }

    // Reads `etat::NomEtabEnCours` at each call, so the path follows whichever establishment is
    // current at that moment.
    static QString nonClassees()
    {
        return paths::onDrive({QStringLiteral("labohd"), etat::NomEtabEnCours, QStringLiteral("non classées")});
    }

    // A file refused while `non classées` cannot take it, for the reason `cause` that `remede` clears:
    // the shoot stops and says so, the student who got nothing stays marked and the file stays
    // where it was; once lever() cleared the way, a click on the student takes the shoot up again.
    void refuseSansPouvoirLeMettreDeCote(const QString& cause, const QString& remede, const std::function<void()>& lever)
    {
        // Two students, so that after the shoot is resumed the next photo can be announced for the
        // first one, Alpha Anne.
        eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
        eleve(QStringLiteral("6A"), QStringLiteral("Bravo"), QStringLiteral("Benoît"));
        // Path inside the watched folder; the file is written only after the student is marked, so
        // it arrives during the shoot.
        const QString camera = hot(QStringLiteral("IMG_0001.JPG"));
        // Larger than a block of the disk: a full one cannot take it.
        const QByteArray pasUnePhoto = QByteArray(64 * 1024, 'x') + "\xff\xd9";
        ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
        // A 64 KiB run of 'x' closed by an end-of-image marker: it is not a readable JPEG, so the
        // filing refuses it.
        Sandbox::writeFile(camera, pasUnePhoto);
        // The watched-folder timer; whether it is active tells whether the shoot is running.
        auto* timer = form.findChild<QTimer*>(QStringLiteral("TimerHot"));

        // `%3` is the cause and `%4` the remedy given by each caller; the message must come before
        // `classer` returns.
        dialogues_.message(QStringLiteral("La photo « %1 » est incomplète ou n'est pas une image JPEG lisible : elle n'a pas "
                                          "été classée.\nElle n'a pas pu être mise de côté dans « %2 »%3.\nLa prise de vues "
                                          "est arrêtée : tant que cette photo reste dans le dossier de réception, les "
                                          "suivantes attendent.\n%4, ou retirez la photo « IMG_0001.JPG » du dossier de "
                                          "réception « %5 », puis cliquez sur l'élève à photographier")
                               .arg(QDir::toNativeSeparators(camera), QDir::toNativeSeparators(nonClassees()), cause,
                                    remede, QDir::toNativeSeparators(etat::DossierHot)));
        // Runs the screen's filing of `camera`; the refusal and the failed set-aside happen inside
        // this call.
        ASSERT_TRUE(classer(form, camera));
        EXPECT_TRUE(dialogues_.allAnswered());
        // A critical icon: the shoot is stopped, not merely warned about.
        EXPECT_EQ(dialogues_.lastPrompt().icon, dialogs::Icon::Critical);
        // Timer stopped: later files wait in the folder instead of being filed past the blocked
        // one.
        EXPECT_FALSE(timer->isActive());
        EXPECT_TRUE(enRouge(form, 0)) << "the student who got nothing stays marked";
        EXPECT_FALSE(enRouge(form, 1));
        // The file was neither moved nor truncated by the failed set-aside.
        EXPECT_EQ(lire(camera), pasUnePhoto) << "the file stays where it was";

        // Clears the obstacle by resetting the optional guard (read-only folder or small disk)
        // that the caller holds.
        lever();
        // Where the refused file is expected once `non classées` can take it.
        const QString misDeCote = paths::join(nonClassees(), {QStringLiteral("IMG_0001.JPG")});
        // Still in the watched folder when the shoot starts again, given up on: it reaches no
        // student, so it is set aside before any question that names the students.
        dialogues_.message(QStringLiteral("Elle a été mise de côté dans « %1 ». La prochaine photo ira à Alpha Anne.")
                               .arg(QDir::toNativeSeparators(misDeCote)));
        // Clicking the marked student restarts the shoot. The file still in the folder is set
        // aside first, and the queued message says so.
        cliquer(form, 0);
        // This time the filing sets the file aside instead of stopping.
        ASSERT_TRUE(classer(form, camera));
        EXPECT_TRUE(dialogues_.allAnswered());
        // The shoot runs again after the set-aside.
        EXPECT_TRUE(timer->isActive());
        // The file reached no student, so Alpha Anne is still the one marked.
        EXPECT_TRUE(enRouge(form, 0));
        // Bytes moved unchanged into `non classées`.
        EXPECT_EQ(lire(misDeCote), pasUnePhoto);
        // Closes the screen and flushes deferred deletes, as `fermer` does, so the form is gone
        // before the test's guards are torn down.
        form.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Where the program was killed while it filed one camera file.
enum class Arret {
    // Nothing in the journal: the camera file is just a new file in the watched folder.
    AvantLInscription,
    // Journal record written, nothing yet moved or written on disk.
    ApresLInscription,
    // Earlier original moved to its kept name and the new archive committed.
    ApresLArchive,
    EntreLesRenommages, // the working picture in place, not yet the archived original
    // `capture::place` has run completely; the journal is not yet ended.
    ApresLesCopies,
    // `journal_classement::terminer` has run; the camera file is still in the watched folder.
    ApresLaLigne,
    PendantLeRetrait,   // the camera file under its private name, not yet compared there
    ApresLeRetrait,     // before the record is dropped
};

// Leaves on disk and in the base what a kill at that point leaves: the filing's real steps, in the
// shooting screen's order, up to it.
void classerJusquA(Arret arret, Classement c)
{
    // A kill before the record leaves the disk and the base untouched.
    if (arret == Arret::AvantLInscription)
        return;
    // The test puts exactly one file in the watched folder; its raw path is what the journal
    // stores.
    const std::vector<camera_files::Entry> fichiers = camera_files::list(etat::DossierHot);
    ASSERT_EQ(fichiers.size(), 1u);
    // Raw path bytes, which are used later with the C `::rename`.
    c.fichier = fichiers.front().rawPath;
    // Reads, decodes and turns the camera file by `c.degres` into the outputs for
    // `c.destinations`. Only a `Ready` result can be filed.
    const capture::Prepared lu = capture::prepare({fichiers.front(), 0, false, false, {}}, c.degres, c.destinations);
    ASSERT_EQ(lu.state, capture::Prepared::State::Ready);
    // Camera and picture digests plus the kept original's name let the settling recognise what a
    // kill left behind.
    c.camera = lu.camera;
    c.photo = lu.pictureDigest;
    c.originalGarde = capture::keptOriginalName(c.destinations);
    // `c` is a by-value copy, so the key stored here never reaches the caller's `Classement`.
    c.cle = journal_classement::inscrire(base::cheminBase(), c);
    if (arret == Arret::ApresLInscription)
        return;
    // Both stops share the first rename: the earlier archive goes to its kept name under
    // `replaced`.
    if (arret == Arret::ApresLArchive || arret == Arret::EntreLesRenommages) {
        // The `replaced` folder must exist before the earlier archive can be renamed into it.
        ASSERT_TRUE(QDir().mkpath(c.destinations.replaced));
        ASSERT_TRUE(QFile::rename(c.destinations.archive, c.originalGarde));
        // `ApresLArchive` commits the new archive; `EntreLesRenommages` writes only the working
        // picture and leaves no new archive.
        if (arret == Arret::ApresLArchive)
            ASSERT_TRUE(lu.archive->commit());
        else
            ASSERT_EQ(files::writeWhole(c.destinations.picture, lu.picture), QString());
        return;
    }
    // The full placement, given the kept original's name; an empty error means success.
    ASSERT_EQ(capture::place(lu, c.destinations, c.originalGarde).error, QString());
    if (arret == Arret::ApresLesCopies)
        return;
    // Ends the record in the journal; the camera file is still present afterwards.
    ASSERT_TRUE(journal_classement::terminer(c));
    if (arret == Arret::ApresLaLigne)
        return;
    // Renames the camera file to its private removal name with the C call (0 means success), as a
    // removal would start to.
    if (arret == Arret::PendantLeRetrait) {
        ASSERT_EQ(::rename(c.fichier.constData(), camera_files::removalName(c.fichier).constData()), 0);
        return;
    }
    // Removes the camera file completely; the journal record is left for the opening to drop.
    ASSERT_TRUE(camera_files::remove(c.fichier));
}

// Unloads the screen and processes `DeferredDelete` now, so the form is destroyed before the
// journal is checked or another screen is opened.
void fermer(::ChoixClasse& form)
{
    form.unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Name the base holds for the current establishment code; used to check that a refused rename left
// it unchanged.
QString nomEnBase()
{
    return base::db().scalar(QStringLiteral("SELECT Nom FROM Etablissements WHERE CdeEtablissement = ?"),
                             {etat::CodeEtabEnCours});
}

// One run per kill point. Each run then opens the class and files two more shots, and checks that
// every student got their own photo and that the earlier original was kept once.
TEST_F(Reprise, UnArretBrutalAChaqueEtapeDUnClassementNeDecaleAucunEleve)
{
    // Message templates with `%1` for the class: `classee` when the opening finishes the filing,
    // `retiree` when only the removal was left.
    const QString classee = classeeApresArret(), retiree = retireeApresArret();
    const struct {
        const char* quand;
        Arret arret;
        QString dit;           // what the opening of the screen says; "" for nothing
        bool autreEtablissement; // the screen is opened again on another establishment first
    } cas[] = {
        // Nothing recorded: the file waits for the student the photographer marks, as any new file.
        {"avant l'inscription", Arret::AvantLInscription, {}, false},
        {"après l'inscription", Arret::ApresLInscription, classee, true},
        {"après l'archive", Arret::ApresLArchive, classee, false},
        {"entre les renommages", Arret::EntreLesRenommages, classee, true},
        {"après la photo et ses copies", Arret::ApresLesCopies, classee, false},
        {"après la ligne et la marque", Arret::ApresLaLigne, retiree, true},
        {"pendant le retrait de la photo", Arret::PendantLeRetrait, retiree, false},
        {"après le retrait de la photo", Arret::ApresLeRetrait, {}, false},
    };
    // A second establishment with a 6A student, so a screen can be opened there first. In those
    // cases the message is expected while that other screen opens.
    const QString autreCode = ajouterEtablissement(QStringLiteral("Autre Ecole"));
    eleve(QStringLiteral("6A"), QStringLiteral("Zoulou"), QStringLiteral("Zoé"), autreCode);
    // Kept so the current establishment can be restored after visiting the other one.
    const QString ecole = etat::NomEtabEnCours, ecoleCode = etat::CodeEtabEnCours;
    // Each case uses a fresh class, C1 to C8, so its students and files never meet those of an
    // earlier case.
    int numero = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quand);
        const QString classe = QStringLiteral("C%1").arg(++numero);
        const QString noms[3] = {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie")};
        const QString prenoms[3] = {QStringLiteral("Anne"), QStringLiteral("Benoît"), QStringLiteral("Claire")};
        // Different sizes make the three photos differ by bytes, so a photo filed to the wrong
        // student shows up. A 600×400 shot turned 90° is 400×600, and scaled to a height of 400 it
        // is 400×400/600 ≈ 266.7, so 267 wide.
        const QByteArray photos[3] = {jpeg({600, 400}), jpeg({660, 440}), jpeg({900, 600})};
        // An earlier shot's original; the first filing must keep it exactly once under `replaced`.
        const QByteArray ancien = jpeg({300, 200});
        QString cles[3];
        capture::Destinations d[3];
        for (int i = 0; i < 3; ++i) {
            // `eleve` returns the student's key, which the destinations and the column checks use.
            cles[i] = eleve(classe, noms[i], prenoms[i]);
            d[i] = capture::destinations(dossiers_etab::de(ecole), classe, noms[i], prenoms[i], cles[i]);
        }
        // An earlier shot's original, which the first filing sets aside.
        Sandbox::writeFile(d[0].archive, ancien);
        const QString cameras[3] = {hot(QStringLiteral("IMG_0001.JPG")), hot(QStringLiteral("IMG_0002.JPG")),
                                    hot(QStringLiteral("IMG_0003.JPG"))};
        Sandbox::writeFile(cameras[0], photos[0]);
        // Gives the file a modification time an hour ahead; it must still be filed normally.
        ASSERT_NO_FATAL_FAILURE(datePar1HeureDAvance(cameras[0]));
        // The record the screen would make for Alpha, turned 90°, filled with the fields set
        // before `classerJusquA` adds the rest.
        Classement enCours;
        enCours.degres = 90;
        enCours.cdeEleve = cles[0];
        enCours.codeEtab = ecoleCode;
        enCours.classe = classe;
        enCours.nom = noms[0];
        enCours.prenom = prenoms[0];
        enCours.destinations = d[0];
        classerJusquA(c.arret, enCours);

        // The restart.
        if (!c.dit.isEmpty())
            dialogues_.message(c.dit.arg(classe), Answer::Ok);
        if (c.autreEtablissement) {
            etat::NomEtabEnCours = QStringLiteral("Autre Ecole");
            etat::CodeEtabEnCours = autreCode;
            ::ChoixClasse& autre = ouvrirClasse(QStringLiteral("6A"));
            // The recovery message must be answered during the other establishment's opening; it
            // is then closed and the current establishment restored.
            EXPECT_TRUE(QTest::qWaitFor([&] { return dialogues_.allAnswered(); }, 10000));
            fermer(autre);
            etat::NomEtabEnCours = ecole;
            etat::CodeEtabEnCours = ecoleCode;
        }
        ::ChoixClasse& form = ouvrirClasse(classe);
        // Waits for the queued message, if any, to be shown and answered.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogues_.allAnswered(); }, 10000));
        // Waits until the opening has moved the camera file, except in `AvantLInscription`, where
        // it stays to be filed by hand.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(cameras[0]) || c.arret == Arret::AvantLInscription; }, 10000));
        QTest::mouseClick(controle(form, QStringLiteral("OptionMain_0")), Qt::LeftButton);
        // After a recovery Alpha already has her picture, so the next shot goes to Bravo (index
        // 1); otherwise Alpha (index 0) is next.
        const int premier = c.arret == Arret::AvantLInscription ? 0 : 1;
        // A file nothing recorded waits in the folder: named before it goes to the student marked.
        if (premier == 0)
            dialogues_.message(QStringLiteral("Le dossier de réception contenait déjà une photo avant le début de la "
                                              "prise de vues :\nIMG_0001.JPG (sans heure de prise de vues) → Alpha Anne"),
                               Answer::Yes);
        // Marks the student who should get the next shot.
        cliquer(form, premier);
        if (premier == 0) {
            ASSERT_TRUE(classer(form, cameras[0]));
        }
        for (int i = 1; i < 3; ++i) {
            // The last student's filing is expected to show a message containing "Fin".
            if (i == 2)
                dialogues_.message(QStringLiteral("Fin"));
            // A tethering tool that dates each shot with the camera's clock, an hour ahead: filed at
            // the first tick that finds it, as any shot.
            Sandbox::writeFile(cameras[i], photos[i]);
            ASSERT_NO_FATAL_FAILURE(datePar1HeureDAvance(cameras[i]));
            // One timer tick finds the new file.
            unTour(form);
            // The file must leave the watched folder even though its time is an hour ahead.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(cameras[i]); }, 10000)) << "shot " << i;
            ASSERT_TRUE(classer(form, cameras[i]));
        }

        // Every queued message was shown, and shown in time.
        EXPECT_TRUE(dialogues_.allAnswered());
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(noms[i].toStdString());
            EXPECT_EQ(lire(d[i].archive), photos[i]);
            // Each student's `NomPhoto` is the name of the camera file that reached them, so no
            // shot was shifted to a neighbour.
            EXPECT_EQ(colonne(cles[i], QStringLiteral("NomPhoto")), QFileInfo(cameras[i]).fileName());
            EXPECT_EQ(QImage(d[i].picture).size(), QSize(267, 400));
            EXPECT_EQ(lire(d[i].lowRes), lire(d[i].picture));
            EXPECT_EQ(lire(d[i].lowRes3), lire(d[i].picture));
        }
        // The earlier original is kept once, never lost nor set aside twice.
        const QStringList gardes = QDir(d[0].replaced).entryList(QDir::Files);
        ASSERT_EQ(gardes.size(), 1);
        EXPECT_EQ(lire(QDir(d[0].replaced).filePath(gardes.front())), ancien);
        // Hidden files are listed too, so a file left under a private removal name would fail
        // here.
        EXPECT_TRUE(QDir(etat::DossierHot).entryList(QDir::Files | QDir::Hidden).isEmpty());
        fermer(form);
        // After closing, no journal record is left for this case.
        EXPECT_TRUE(journal_classement::restants().empty());
        QDir(d[0].replaced).removeRecursively();
        // A fresh establishment: the names' numbers and the shots filed go with the students.
        for (const QString& table : {QStringLiteral("Eleves"), QStringLiteral("NumerosPhotos"), QStringLiteral("PrisesClassees")})
            base::db().exec(QStringLiteral("DELETE FROM %1 WHERE CodeEtablissement = ?").arg(table), {ecoleCode});
    }
}

// The record's student was deleted after a kill between the renames. The opening must undo the
// filing, restore the earlier original and set the camera file aside once.
TEST_F(Reprise, UnClassementPourUnEleveQuiNEstPlusLaEstDefaitEtLaPhotoMiseDeCoteUneFois)
{
    const struct {
        const char* quand;
        bool dejaCopiee; // a settling cut after its copy, before the camera file went
        bool enRetrait;  // cut while the camera file lay under its private name
        const char* classe;
    } cas[] = {{"first settling", false, false, "6A"},
               {"settling again after a cut", true, false, "6B"},
               {"settling again after a cut during the removal", true, true, "6C"}};
    for (const auto& r : cas) {
        SCOPED_TRACE(r.quand);
        // One class per case, so each case's files and students are separate.
        const QString classe = QString::fromLatin1(r.classe);
        const QString cle = eleve(classe, QStringLiteral("Alpha"), QStringLiteral("Anne"));
        // A second student who must get nothing from the undone filing.
        const QString suivant = eleve(classe, QStringLiteral("Bravo"), QStringLiteral("Benoît"));
        const capture::Destinations d = capture::destinations(dossiers_etab::de(etat::NomEtabEnCours), classe,
                                                              QStringLiteral("Alpha"), QStringLiteral("Anne"), cle);
        const QByteArray ancien = jpeg({300, 200});
        // The earlier original that the cut filing had moved aside.
        Sandbox::writeFile(d.archive, ancien);
        Sandbox::writeFile(hot(QStringLiteral("IMG_0001.JPG")), jpeg());
        Classement c = pourAlpha(cle, classe);
        // The kill leaves the earlier archive under its kept name and the working picture written.
        classerJusquA(Arret::EntreLesRenommages, c);
        // The student disappears before the restart.
        ASSERT_TRUE(roster::supprimerEleve(cle));
        if (r.dejaCopiee)
            Sandbox::writeFile(paths::join(d.unfiled, {QStringLiteral("IMG_0001.JPG")}), jpeg());
        // The camera file now lies only under its private removal name.
        if (r.enRetrait) {
            const QByteArray camera = QFile::encodeName(hot(QStringLiteral("IMG_0001.JPG")));
            ASSERT_EQ(::rename(camera.constData(), camera_files::removalName(camera).constData()), 0);
        }

        // Only the start of the message is given, up to the folder where the photo was set aside.
        dialogues_.message(QStringLiteral("La photo IMG_0001.JPG, interrompue par un arrêt brutal, devait être classée pour "
                                          "Alpha Anne (classe %1), qui n'est plus dans la base.\nSon classement a été "
                                          "annulé. La photo a été mise de côté dans")
                               .arg(classe));
        ::ChoixClasse& form = ouvrirClasse(classe);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogues_.allAnswered(); }, 10000));

        // Earlier original back at the archive path.
        EXPECT_EQ(lire(d.archive), ancien) << "the original it had set aside is back";
        EXPECT_FALSE(QFileInfo::exists(d.picture));
        // Exactly one file in `unfiled`, whether or not a copy was already there.
        EXPECT_EQ(QDir(d.unfiled).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("IMG_0001.JPG")});
        EXPECT_EQ(lire(paths::join(d.unfiled, {QStringLiteral("IMG_0001.JPG")})), jpeg());
        // The camera file is gone from the watched folder under its own name.
        EXPECT_FALSE(QFile::exists(hot(QStringLiteral("IMG_0001.JPG"))));
        EXPECT_TRUE(journal_classement::restants().empty());
        // The undone filing was not shifted to the next student.
        EXPECT_EQ(colonne(suivant, QStringLiteral("NomPhoto")), QString());
        fermer(form);
        // Clears `unfiled` so the next case starts empty.
        QDir(d.unfiled).removeRecursively();
    }
}

// An empty camera file is refused and set aside, and the shoot keeps going to the same student.
TEST_F(Reprise, UnFichierRefuseEstMisDeCoteEtLaPriseDeVueContinue)
{
    const QString premier = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
    const QString second = eleve(QStringLiteral("6A"), QStringLiteral("Bravo"), QStringLiteral("Benoît"));
    // Same path as `nonClassees()`.
    const QString nonClassees = paths::onDrive({QStringLiteral("labohd"), etat::NomEtabEnCours, QStringLiteral("non classées")});
    // A file of that name was set aside before: it is never overwritten.
    Sandbox::writeFile(paths::join(nonClassees, {QStringLiteral("IMG_0001.JPG")}), "plus ancien");
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    // Zero bytes, written after marking so it arrives during the shoot.
    Sandbox::writeFile(hot(QStringLiteral("IMG_0001.JPG")), QByteArray());

    // The set-aside copy is named `IMG_0001_2.JPG` because `IMG_0001.JPG` is already taken there.
    dialogues_.message(QStringLiteral("est vide : elle n'a pas été classée. Elle a été mise de côté dans « %1 ». La prochaine "
                                      "photo ira à Alpha Anne.")
                           .arg(QDir::toNativeSeparators(paths::join(nonClassees, {QStringLiteral("IMG_0001_2.JPG")}))));
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0001.JPG"))));
    EXPECT_TRUE(dialogues_.allAnswered());
    // The refusal did not stop the timer.
    EXPECT_TRUE(form.findChild<QTimer*>(QStringLiteral("TimerHot"))->isActive());
    EXPECT_TRUE(enRouge(form, 0)) << "the student who got nothing is still marked";
    const QByteArray photos[2] = {jpeg({600, 400}), jpeg({660, 440})};
    Sandbox::writeFile(hot(QStringLiteral("IMG_0002.JPG")), photos[0]);
    // The next real shot goes to Alpha, who got nothing from the refused file.
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0002.JPG"))));
    // The last student's filing is expected to show "Fin".
    dialogues_.message(QStringLiteral("Fin"));
    Sandbox::writeFile(hot(QStringLiteral("IMG_0003.JPG")), photos[1]);
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0003.JPG"))));

    EXPECT_EQ(colonne(premier, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0002.JPG"));
    EXPECT_EQ(colonne(second, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0003.JPG"));
    // The earlier file keeps its own content.
    EXPECT_EQ(lire(paths::join(nonClassees, {QStringLiteral("IMG_0001.JPG")})), "plus ancien");
    EXPECT_TRUE(QFileInfo::exists(paths::join(nonClassees, {QStringLiteral("IMG_0001_2.JPG")})));
    fermer(form);
}

// A read-only `non classées`: the refusal cannot be set aside, so the shoot stops.
TEST_F(Reprise, UnRefusQueNonClasseesEnLectureSeuleNePeutPrendreArreteLaPriseDeVueEtLeDit)
{
    ASSERT_TRUE(QDir().mkpath(nonClassees()));
    // Held in an optional so `lever` can end the read-only state by resetting it.
    std::optional<ReadOnlyFolder> lectureSeule(std::in_place, nonClassees());
    // Guards that the folder really became read-only before the scenario relies on it.
    ASSERT_TRUE(lectureSeule->active());
    refuseSansPouvoirLeMettreDeCote(
        QStringLiteral(" : le dossier « %1 » est en lecture seule").arg(QDir::toNativeSeparators(nonClassees())),
        QStringLiteral("Rendez ce dossier accessible en écriture"), [&] { lectureSeule.reset(); });
}

// A full 1 MiB disk holds `non classées`; the 64 KiB refused file cannot be written there.
TEST_F(Reprise, UnRefusQueNonClasseesSurUnDisquePleinNePeutPrendreArreteLaPriseDeVueEtLeDit)
{
    // Optional so `lever` can remove the small disk by resetting it.
    std::optional<SmallDisk> disque(std::in_place, nonClassees(), 1024 * 1024);
    if (!disque->active())
        GTEST_SKIP() << "a full disk needs root";
    // Fills the disk to zero bytes free.
    disque->fillLeaving(0);
    refuseSansPouvoirLeMettreDeCote(
        QStringLiteral(" : le disque qui porte « %1 » est plein").arg(QDir::toNativeSeparators(nonClassees())),
        QStringLiteral("Libérez de la place sur ce disque"), [&] { disque.reset(); });
}

// A journal record whose camera digest is a Blake2b-256 hex string must still be settled by the
// opening.
TEST_F(Reprise, UnClassementInscritParUneVersionPrecedenteEstTermine)
{
    // An earlier build recorded its filings with BLAKE2b-256 digests; the power cut came before the upgrade.
    const QString alpha = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
    const QByteArray photo = jpeg();
    Sandbox::writeFile(hot(QStringLiteral("IMG_0001.JPG")), photo);
    Classement c = pourAlpha(alpha);
    // Raw path of the only file in the watched folder.
    c.fichier = camera_files::list(etat::DossierHot).front().rawPath;
    // Camera identity as size plus hex digest; no picture digest or kept name is set, only the
    // record is written.
    c.camera = {photo.size(), QCryptographicHash::hash(photo, QCryptographicHash::Blake2b_256).toHex()};
    c.cle = journal_classement::inscrire(base::cheminBase(), c);

    // The opening reports the filing finished for class 6A.
    dialogues_.message(classeeApresArret().arg(QStringLiteral("6A")));
    ::ChoixClasse& form = ouvrirClasse(QStringLiteral("6A"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogues_.allAnswered(); }, 10000));
    // The archive holds the camera bytes, so the record was completed, not dropped.
    EXPECT_EQ(lire(c.destinations.archive), photo);
    EXPECT_EQ(colonne(alpha, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0001.JPG"));
    // The camera file left the watched folder.
    EXPECT_TRUE(camera_files::list(etat::DossierHot).empty());
    fermer(form);
    EXPECT_TRUE(journal_classement::restants().empty());
}

// The class board is read while the settling runs on the pool; once it ends, the board must show
// Alpha's picture.
TEST_F(Reprise, UneClasseOuverteAvantLaFinDuReglementMontreLaPhotoReglee)
{
    const QString alpha = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
    const QString bravo = eleve(QStringLiteral("6A"), QStringLiteral("Bravo"), QStringLiteral("Benoît"));
    Sandbox::writeFile(hot(QStringLiteral("IMG_0001.JPG")), jpeg());
    const Classement c = pourAlpha(alpha);
    // Record written, nothing else: the opening must do the whole filing.
    classerJusquA(Arret::ApresLInscription, c);

    // Only part of the message is given, ending with the student and class.
    dialogues_.message(QStringLiteral("a été classée pour Alpha Anne (classe 6A)."));
    // Taken before the screen opens, so the settling handed to the pool cannot start yet.
    TravailleursRetenus retenus;
    ::ChoixClasse& form = ouvrirClasse(QStringLiteral("6A"));
    const auto photo = [&](int slot) { return controle<Vignette>(form, QStringLiteral("Photo_%1").arg(slot)); };
    // The board was read while the settling was held back, so Alpha still shows no picture.
    ASSERT_TRUE(photo(0)->image().isNull()) << "the class was read before the settling ended";
    // Lets the settling run.
    retenus.lacher();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogues_.allAnswered(); }, 10000));
    // Alpha's picture appears once the settling ends, without reopening the class.
    EXPECT_FALSE(photo(0)->image().isNull());
    // Bravo still has none.
    EXPECT_TRUE(photo(1)->image().isNull());

    // The photographer marks the first student the board shows without a picture.
    QTest::mouseClick(controle(form, QStringLiteral("OptionMain_0")), Qt::LeftButton);
    // Slot 1 is expected: Alpha already has her picture, so Bravo is the first without one.
    cliquer(form, photo(0)->image().isNull() ? 0 : 1);
    Sandbox::writeFile(hot(QStringLiteral("IMG_0002.JPG")), jpeg({660, 440}));
    dialogues_.message(QStringLiteral("Fin"));
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0002.JPG"))));
    EXPECT_TRUE(dialogues_.allAnswered());
    // Alpha keeps the recovered shot and Bravo gets the new one.
    EXPECT_EQ(colonne(alpha, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0001.JPG"));
    EXPECT_EQ(colonne(bravo, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0002.JPG"));
    fermer(form);
}

// A class changed while a tick decodes off the window's thread: the answer must not go to the
// student of the former class.
TEST_F(Reprise, UneClasseChangeePendantLeDecodageLaisseLaPhotoAuProchainEleveMarque)
{
    const QString premier = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
    const QString autre = eleve(QStringLiteral("6B"), QStringLiteral("Bravo"), QStringLiteral("Benoît"));
    eleve(QStringLiteral("6B"), QStringLiteral("Charlie"), QStringLiteral("Claire"));
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    Sandbox::writeFile(hot(QStringLiteral("IMG_0001.JPG")), jpeg());
    // The tick reads and decodes the file off the window's thread; before its answer comes, another
    // class is chosen and the capture started again there.
    prise(form).TimerHot_Timer();
    // Changes the class before the decode's answer comes back.
    menu(form, QStringLiteral("MNU_Changer"))->trigger();
    ouvrirClasse(QStringLiteral("6B"));
    // Restarts the capture in 6B.
    QTest::mouseClick(controle(form, QStringLiteral("OptionMain_0")), Qt::LeftButton);
    // Still in the watched folder when the capture starts in the other class: named first.
    dialogues_.message(QStringLiteral("Le dossier de réception contenait déjà une photo avant le début de la prise de "
                                      "vues :\nIMG_0001.JPG (sans heure de prise de vues) → Bravo Benoît"),
                       Answer::Yes);
    // Marks Bravo, the first student of 6B.
    cliquer(form, 0);

    // The file goes to Bravo, and the capture is not stopped by the stale decode.
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0001.JPG"))));
    EXPECT_TRUE(dialogues_.allAnswered());
    // The capture keeps running after the class change.
    EXPECT_TRUE(form.findChild<QTimer*>(QStringLiteral("TimerHot"))->isActive()) << "the capture goes on";
    EXPECT_TRUE(enRouge(form, 1));
    // The student of the former class gets nothing.
    EXPECT_EQ(colonne(premier, QStringLiteral("NomPhoto")), QString());
    EXPECT_EQ(colonne(autre, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0001.JPG"));
    fermer(form);
}

// Photos in a subfolder of the watched folder are never filed, and are reported only once, however
// many ticks run.
TEST_F(Reprise, DesPhotosDansUnSousDossierSontSignaleesUneFois)
{
    eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
    // A card-style subfolder below the watched folder.
    const QString carte = paths::join(etat::DossierHot, {QStringLiteral("DCIM"), QStringLiteral("100CANON")});
    Sandbox::writeFile(paths::join(carte, {QStringLiteral("IMG_0001.JPG")}), jpeg());
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));

    dialogues_.message(QStringLiteral("Le dossier %1 contient des photos qui ne seront pas classées")
                           .arg(QDir::toNativeSeparators(carte)));
    // Three ticks, each of which finds the subfolder again.
    for (int i = 0; i < 3; ++i)
        unTour(form);
    EXPECT_TRUE(dialogues_.allAnswered());
    // One prompt over the three ticks.
    EXPECT_EQ(dialogues_.prompts().size(), 1u) << "told once";
    EXPECT_TRUE(form.findChild<QTimer*>(QStringLiteral("TimerHot"))->isActive());
    fermer(form);
}

// Two files present together are filed by shooting time, not by name: the camera counter wrapped,
// so IMG_9999 was shot before IMG_0001.
TEST_F(Reprise, DeuxPhotosArriveesEnsembleVontDansLOrdreDeLaPriseDeVue)
{
    const QString premier = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
    const QString second = eleve(QStringLiteral("6A"), QStringLiteral("Bravo"), QStringLiteral("Benoît"));
    // The camera's counter went round between the two shots.
    const QDateTime prise(QDate(2026, 3, 9), QTime(14, 30, 5));
    const struct {
        QString nom;
        QByteArray octets;
        QDateTime date;
    } photos[] = {{QStringLiteral("IMG_0001.JPG"), jpeg({660, 440}), prise.addSecs(1)},
                  {QStringLiteral("IMG_9999.JPG"), jpeg({600, 400}), prise}};
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    for (const auto& photo : photos) {
        Sandbox::writeFile(hot(photo.nom), photo.octets);
        // Opened read-write only to set its modification time, which serves as the shooting time.
        QFile fichier(hot(photo.nom));
        ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
        ASSERT_TRUE(fichier.setFileTime(photo.date, QFileDevice::FileModificationTime));
    }
    // The older file, IMG_9999, is filed first.
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_9999.JPG"))));
    // The newer file still waits while the older one is filed.
    EXPECT_TRUE(QFile::exists(hot(QStringLiteral("IMG_0001.JPG"))));
    dialogues_.message(QStringLiteral("Fin"));
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0001.JPG"))));

    // Alpha, marked first, gets the older shot; Bravo gets the newer one.
    EXPECT_EQ(colonne(premier, QStringLiteral("NomPhoto")), QStringLiteral("IMG_9999.JPG"));
    EXPECT_EQ(colonne(second, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0001.JPG"));
    // The older shot's bytes are found unchanged at this path under the establishment's name.
    EXPECT_EQ(lire(paths::onDrive({QStringLiteral("labohd"), etat::NomEtabEnCours,
                                   QStringLiteral("6AxsepxAlphaxsepxAnnexsepx.jpg")})),
              photos[1].octets);
}

// A filing a power cut stopped holds the paths of the establishment's folders: the rename waits
// until the opening of the shooting screen has finished it, then takes every file along.
TEST_F(Reprise, UnClassementCoupeEstTermineAvantQueLEtablissementChangeDeNom)
{
    // A record cut after the copies blocks renaming the establishment until the shooting screen's
    // opening finishes it.
    const QString cle = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
    const QByteArray camera = jpeg();
    Sandbox::writeFile(hot(QStringLiteral("IMG_0001.JPG")), camera);
    // The filing is cut after its copies; its record holds the current name's folders.
    classerJusquA(Arret::ApresLesCopies, pourAlpha(cle));

    // The rename is refused and names the unfinished filing.
    EXPECT_EQ(etablissements::renommer(etat::CodeEtabEnCours, QStringLiteral("Ecole Neuve")),
              QStringLiteral("L'établissement « Ecole Test » n'a pas été renommé : le classement d'une photo de Alpha "
                             "Anne (classe 6A), interrompu par un arrêt brutal, n'est pas terminé. Ouvrez la prise de "
                             "vues de cet établissement, qui le terminera, puis renommez-le."));
    // The base still holds the former name.
    EXPECT_EQ(nomEnBase(), QStringLiteral("Ecole Test"));

    // The opening finishes the filing under the current name.
    dialogues_.message(classeeApresArret().arg(QStringLiteral("6A")));
    ::ChoixClasse& form = ouvrirClasse(QStringLiteral("6A"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogues_.allAnswered(); }, 10000));
    fermer(form);
    // With the journal empty, the rename now succeeds.
    ASSERT_EQ(etablissements::renommer(etat::CodeEtabEnCours, QStringLiteral("Ecole Neuve")), QString());
    // Every file moved to the new name and no folder of the former name is left.
    toutSous(QStringLiteral("Ecole Neuve"), QStringLiteral("Ecole Test"), cle, camera);
    EXPECT_EQ(colonne(cle, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0001.JPG"));
}

// A base where the establishment changed its name after the power cut, by a rename that never
// looked at the journal: the filing goes under the folders of the name it has now when the
// rename took them along, and is never written blindly under the former name.
TEST_F(Reprise, UnClassementDontLEtablissementAChangeDeNomNEcritJamaisSousLAncienNom)
{
    // Three kinds of rename done behind the journal's back: folders moved along, folders left
    // under the former name, or a rename still recorded as in progress.
    enum class Renommage { DossiersEmportes, DossiersRestes, EnCours };
    const QString ancien = QStringLiteral("Ecole Test"), nouveau = QStringLiteral("Ecole Neuve");
    // Shared start of each expected message.
    const QString photo = QStringLiteral("La photo IMG_0001.JPG, interrompue par un arrêt brutal, ");
    const struct {
        const char* cas;
        Renommage renommage;
        QString dit;
    } cas[] = {
        {"les dossiers ont suivi le nouveau nom", Renommage::DossiersEmportes,
         photo + QStringLiteral("a été classée pour Alpha Anne (classe 6A).")},
        {"les dossiers ont gardé l'ancien nom", Renommage::DossiersRestes,
         photo + QStringLiteral("devait être classée pour Alpha Anne (classe 6A), mais ses fichiers sont dans « %1 », "
                                "qui n'est pas un dossier de l'établissement « Ecole Neuve » sous son nom actuel : elle "
                                "n'a pas été classée, et ce que son classement avait déjà écrit est resté où il était. "
                                "La photo a été mise de côté dans « %2 ».")
                     .arg(dossiers_etab::de(ancien).archive,
                          paths::join(dossiers_etab::de(nouveau).archive,
                                      {QStringLiteral("non classées"), QStringLiteral("IMG_0001.JPG")}))},
        {"le renommage n'est pas terminé", Renommage::EnCours,
         photo + QStringLiteral("devait être classée pour Alpha Anne (classe 6A), mais le renommage de "
                                "l'établissement « Ecole Test » en « Ecole Neuve » n'est pas terminé : il le sera au "
                                "prochain démarrage de Zelvantis. Elle sera classée ensuite.")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // Each case records its filing under the former name.
        etat::NomEtabEnCours = ancien;
        const QString cle = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
        const QByteArray camera = jpeg();
        const QString fichier = hot(QStringLiteral("IMG_0001.JPG"));
        Sandbox::writeFile(fichier, camera);
        const Classement enregistre = pourAlpha(cle);
        // Cut after the copies, so files already sit under the former name's folders.
        classerJusquA(Arret::ApresLesCopies, enregistre);
        // A row in `RenommagesEnCours` for this code: the rename is still pending.
        if (c.renommage == Renommage::EnCours)
            base::db().exec(QStringLiteral("INSERT INTO RenommagesEnCours (CdeEtablissement, AncienNom, NouveauNom, "
                                           "Dossiers) VALUES (?, ?, ?, '0123')"),
                            {etat::CodeEtabEnCours, ancien, nouveau});
        else
            renommerSansRegarderLesTravaux(nouveau, c.renommage == Renommage::DossiersEmportes);

        dialogues_.message(c.dit);
        ::ChoixClasse& form = ouvrirClasse(QStringLiteral("6A"));
        // Waits for the expected message.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialogues_.allAnswered(); }, 10000));
        fermer(form);
        switch (c.renommage) {
        case Renommage::DossiersEmportes:
            // The filing is finished entirely under the new name.
            toutSous(nouveau, ancien, cle, camera);
            EXPECT_EQ(colonne(cle, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0001.JPG"));
            EXPECT_TRUE(journal_classement::restants().empty());
            break;
        case Renommage::DossiersRestes: {
            // What the cut filing had put in place stays as it was; nothing else is made.
            const capture::Destinations& d = enregistre.destinations;
            EXPECT_EQ(lire(d.archive), camera);
            EXPECT_TRUE(QFileInfo::exists(d.picture));
            const dossiers_etab::Dossiers neufs = dossiers_etab::de(nouveau);
            // No data or low-resolution folder is created under the new name.
            for (const QString& dossier : {neufs.donnees, neufs.br, neufs.br3})
                EXPECT_FALSE(QFileInfo::exists(dossier)) << dossier.toStdString();
            const QString misDeCote =
                paths::join(neufs.archive, {QStringLiteral("non classées"), QStringLiteral("IMG_0001.JPG")});
            QStringList ecrits;
            // Walks the new archive tree, subfolders and hidden files included.
            for (QDirIterator i(neufs.archive, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); i.hasNext();)
                ecrits << i.next();
            // The only file written under the new name is the camera file set aside.
            EXPECT_EQ(ecrits, QStringList{misDeCote});
            EXPECT_EQ(lire(misDeCote), camera);
            // The camera file left the watched folder.
            EXPECT_FALSE(QFileInfo::exists(fichier));
            // The student is not credited with the photo.
            EXPECT_EQ(colonne(cle, QStringLiteral("NomPhoto")), QString());
            EXPECT_TRUE(journal_classement::restants().empty());
            // Removes the former and new folders so the next case starts clean.
            for (const QString& dossier : dossiers_etab::de(ancien).tous())
                QDir(dossier).removeRecursively();
            QDir(neufs.archive).removeRecursively();
            break;
        }
        case Renommage::EnCours:
            // Nothing moves while the folders are split between two names: the next start settles the rename.
            EXPECT_EQ(dialogues_.lastPrompt().icon, dialogs::Icon::Critical);
            EXPECT_EQ(lire(fichier), camera);
            // The record stays for the next start to settle.
            EXPECT_EQ(journal_classement::restants().size(), 1u);
            EXPECT_EQ(colonne(cle, QStringLiteral("NomPhoto")), QString());
            break;
        }
        // Drops the students, puts the former name back in the base and removes the new name's
        // folders for the next case.
        base::db().exec(QStringLiteral("DELETE FROM Eleves"));
        base::db().exec(QStringLiteral("UPDATE Etablissements SET Nom = ?"), {ancien});
        for (const QString& dossier : dossiers_etab::de(nouveau).tous())
            QDir(dossier).removeRecursively();
    }
}

} // namespace
