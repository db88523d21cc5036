/*
 * Drives a capture session on the class selection form through SeanceFixture. Each test adds
 * students to class 6A, drops camera files carrying a capture time into the reception folder and
 * marks a student. It then queues the prompts it expects, in order and with the answer to give,
 * and lets the session file the photos. Checks read each student's NomPhoto column, the set-aside
 * folder, the reception folder and which row is marked next. The cases cover photos left before
 * the start, cards copied with their dates kept, files that grow or come back after filing, and
 * folders that cannot be written.
 */
#include "tests/photographer/shoot/seance_fixture.h"

#include "tests/photographer/shoot/exif_jpeg.h"
#include "tests/support/read_only_folder.h"

#include <QDir>
#include <QTimeZone>
#include <QScrollArea>

namespace {

using dialogs::Answer;

// Helpers shared by the tests below; the using declaration keeps the base prise(form) overload
// visible, which the static prise(int) would otherwise hide.
class PriseDeVueSuivie : public SeanceFixture {
protected:
    // A camera file shot at 14:30 and `secondes`.
    static QByteArray prise(int secondes)
    {
        // rightJustified pads the seconds, so prise(5) carries "2026:03:09 14:30:05", shown in
        // prompts as 14:30:05. The empty subSeconds adds no sub-second entry. Equal arguments give
        // equal bytes, so tests compare files with a fresh prise(n).
        return exif_jpeg::withCaptureTime(jpeg(), QByteArray("2026:03:09 14:30:") + QByteArray::number(secondes).rightJustified(2, '0'),
                                          "");
    }

    static QString nonClassees()
    {
        // Prompts name this folder through QDir::toNativeSeparators, so the expected texts do the
        // same.
        return paths::join(paths::onDrive({QStringLiteral("labohd")}), {etat::NomEtabEnCours, QStringLiteral("non classées")});
    }

    // Only files count, so an empty list means every camera file was filed or moved out.
    static QStringList fichiersHot() { return QDir(etat::DossierHot).entryList(QDir::Files); }
    using SeanceFixture::prise;
};

// A read-only database must refuse to start the capture and leave the camera file untouched. Once
// the block ends and writing works again, the leftover file is offered to the student marked.
TEST_F(PriseDeVueSuivie, SurUneBaseEnLectureSeuleLaPriseNeCommencePasEtRienNEstPris)
{
    const QString alpha = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
    const QString camera = hot(QStringLiteral("IMG_0001.JPG"));
    Sandbox::writeFile(camera, prise(5));
    {
        // The database is closed before its folder is made read-only, and closed again at the end
        // of the block before lectureSeule goes out of scope.
        base::fermer();
        ReadOnlyFolder lectureSeule(base::cheminBase());
        if (!lectureSeule.active())
            GTEST_SKIP() << "the database could not be made read-only";
        ::ChoixClasse& form = ouvrirClasse(QStringLiteral("6A"));
        QTest::mouseClick(controle(form, QStringLiteral("OptionMain_0")), Qt::LeftButton);
        // Queued after the option click, so only cliquer may show it.
        dialogues_.message(QStringLiteral("est en lecture seule : la prise de vues ne peut pas commencer"));
        cliquer(form, 0);
        EXPECT_TRUE(dialogues_.allAnswered());
        EXPECT_EQ(dialogues_.prompts().size(), 1u) << "said once";
        EXPECT_FALSE(form.findChild<QTimer*>(QStringLiteral("TimerHot"))->isActive());
        EXPECT_FALSE(enRouge(form, 0)) << "nobody is marked for a shoot that did not start";
        // A tick forced by hand must not start a round either.
        prise(form).TimerHot_Timer();
        EXPECT_FALSE(prise(form).tourEnCours());
        EXPECT_EQ(lire(camera), prise(5)) << "the camera file is neither taken nor refused";
        EXPECT_FALSE(QFileInfo::exists(nonClassees()));
        // Queued before unload, the step that shows it.
        dialogues_.message(QStringLiteral("Zelvantis montre ses données, mais ne peut rien y enregistrer"));
        form.unload();
        base::fermer();
    }
    // Writable again, after a restart: the file is named before it goes to the student marked.
    const QString bravo = eleve(QStringLiteral("6A"), QStringLiteral("Bravo"), QStringLiteral("Bob"));
    eleve(QStringLiteral("6A"), QStringLiteral("Charlie"), QStringLiteral("Chloé"));
    // Answered Yes, so the file that waited is filed for Bravo, who is row 1 here as the prompt's
    // arrow shows.
    dialogues_.message(QStringLiteral("Le dossier de réception contenait déjà une photo avant le début de la prise de "
                                      "vues :\nIMG_0001.JPG (prise le 09/03/2026 à 14:30:05) → Bravo Bob"),
                       Answer::Yes);
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"), 1);
    // With a writable base, the timer runs again once a student is marked.
    EXPECT_TRUE(form.findChild<QTimer*>(QStringLiteral("TimerHot"))->isActive());
    ASSERT_TRUE(classer(form, camera));
    EXPECT_TRUE(dialogues_.allAnswered());
    EXPECT_EQ(colonne(bravo, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0001.JPG"));
    EXPECT_EQ(colonne(alpha, QStringLiteral("NomPhoto")), QString());
}

// Two photos present at the start are declined with No; both are set aside and the marked student
// keeps his turn.
TEST_F(PriseDeVueSuivie, DesPhotosLaisseesAvantLeDebutSontMisesDeCoteSiLePhotographeLeDit)
{
    const QString alpha = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
    // A card copied in beforehand, and a shot left by an earlier session.
    for (int i = 1; i <= 2; ++i)
        Sandbox::writeFile(hot(QStringLiteral("IMG_000%1.JPG").arg(i)), prise(i));
    // The second prompt names the set-aside folder and the student due next.
    dialogues_.message(QStringLiteral("Le dossier de réception contenait déjà 2 photos"), Answer::No)
        .message(QStringLiteral("Ces photos n'ont pas été classées ; elles ont été mises de côté dans « %1 » :\n"
                                "IMG_0001.JPG\nIMG_0002.JPG La prochaine photo ira à Alpha Anne.")
                     .arg(QDir::toNativeSeparators(nonClassees())));
    // Asked once the copy has been quiet long enough to be over.
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0002.JPG"))));
    EXPECT_TRUE(dialogues_.allAnswered());
    EXPECT_TRUE(fichiersHot().isEmpty());
    // The file is moved unchanged: its bytes equal a fresh prise(2).
    EXPECT_EQ(lire(paths::join(nonClassees(), {QStringLiteral("IMG_0002.JPG")})), prise(2));
    EXPECT_EQ(colonne(alpha, QStringLiteral("NomPhoto")), QString());
    // Row 0 is still marked, since nothing was filed for Alpha.
    EXPECT_TRUE(enRouge(form, 0));
}

// Files copied with their capture times kept arrive out of order. Once the copy is over they are
// listed in capture order and go to students in that order.
TEST_F(PriseDeVueSuivie, LesPhotosNommeesAuDepartVontAuxElevesNommesMemeQuandLaCopieContinue)
{
    std::vector<QString> cles;
    for (const auto& [nom, prenom] : {std::pair{QStringLiteral("Alpha"), QStringLiteral("Anne")},
                                      std::pair{QStringLiteral("Bravo"), QStringLiteral("Bob")},
                                      std::pair{QStringLiteral("Charlie"), QStringLiteral("Chloé")},
                                      std::pair{QStringLiteral("Delta"), QStringLiteral("Didier")}})
        cles.push_back(eleve(QStringLiteral("6A"), nom, prenom));
    // A card being copied with its dates kept when the capture starts; its first shot comes last.
    const auto copier = [this](const QString& nom, int secondes) {
        // The modification time is set to the capture time in UTC, as a copy that keeps dates
        // would do; the QFile closes when the lambda returns.
        const QString fichier = Sandbox::writeFile(hot(nom), prise(secondes));
        QFile copie(fichier);
        ASSERT_TRUE(copie.open(QIODevice::ReadWrite));
        ASSERT_TRUE(copie.setFileTime(QDateTime(QDate(2026, 3, 9), QTime(14, 30, secondes), QTimeZone::utc()),
                                      QFileDevice::FileModificationTime));
    };
    copier(QStringLiteral("IMG_0002.JPG"), 20);
    copier(QStringLiteral("IMG_0003.JPG"), 30);
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    // This round runs while files are still arriving, so the copy is not over and nothing is
    // asked.
    unTour(form);
    EXPECT_TRUE(dialogues_.prompts().empty()) << "nothing asked while the copy goes on";
    // Three seconds pass on the fixture's clock before the last file lands; IMG_0001 arrives late
    // yet carries the earliest time, 14:30:10.
    wallclock::moveOn(3 * capture::WatchedFolder::kSecond);
    copier(QStringLiteral("IMG_0001.JPG"), 10);
    // The prompt lists the three by capture time, not by arrival, each paired with the next
    // student from Alpha on.
    dialogues_.message(QStringLiteral("IMG_0001.JPG (prise le 09/03/2026 à 14:30:10) → Alpha Anne\n"
                                      "IMG_0002.JPG (prise le 09/03/2026 à 14:30:20) → Bravo Bob\n"
                                      "IMG_0003.JPG (prise le 09/03/2026 à 14:30:30) → Charlie Chloé\n"),
                       Answer::Yes);
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0003.JPG"))));
    EXPECT_TRUE(dialogues_.allAnswered());
    // i = 0 checks Alpha with IMG_0001, and so on up to Charlie with IMG_0003.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(colonne(cles[std::size_t(i)], QStringLiteral("NomPhoto")), QStringLiteral("IMG_000%1.JPG").arg(i + 1));
    // Delta, row 3, is next.
    EXPECT_TRUE(enRouge(form, 3));
}

TEST_F(PriseDeVueSuivie, UneCopiePriseAvantUnePhotoDejaClasseeEstDemandeeMaisPasUnePhotoQuiArrive)
{
    const QString alpha = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
    const QString bravo = eleve(QStringLiteral("6A"), QStringLiteral("Bravo"), QStringLiteral("Bob"));
    eleve(QStringLiteral("6A"), QStringLiteral("Charlie"), QStringLiteral("Chloé"));
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    Sandbox::writeFile(hot(QStringLiteral("IMG_0002.JPG")), prise(20));
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0002.JPG"))));
    // Alpha gets IMG_0002, taken at 14:30:20.
    EXPECT_EQ(colonne(alpha, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0002.JPG"));

    // Copied from the card with its date kept: asked, declined, set aside and said.
    const QString avant = Sandbox::writeFile(hot(QStringLiteral("IMG_0001.JPG")), prise(10));
    QFile copie(avant);
    ASSERT_TRUE(copie.open(QIODevice::ReadWrite));
    // Its modification time is its capture time, 14:30:10, earlier than the photo already filed.
    ASSERT_TRUE(copie.setFileTime(QDateTime(QDate(2026, 3, 9), QTime(14, 30, 10), QTimeZone::utc()),
                                  QFileDevice::FileModificationTime));
    // Closed before filing, so the session sees the writer done.
    copie.close();
    dialogues_.message(QStringLiteral("Ces photos copiées ensemble ont été prises avant des photos déjà classées"),
                       Answer::No)
        .message(QStringLiteral("Ces photos n'ont pas été classées ; elles ont été mises de côté dans « %1 » :\n"
                                "IMG_0001.JPG La prochaine photo ira à Bravo Bob.")
                     .arg(QDir::toNativeSeparators(nonClassees())));
    ASSERT_TRUE(classer(form, avant));
    EXPECT_TRUE(dialogues_.allAnswered());
    // The first prompt pairs the file with Bravo, who would have had it, and offers Yes and No.
    EXPECT_TRUE(dialogues_.prompts()[0].text.contains(QStringLiteral("IMG_0001.JPG (prise le 09/03/2026 à 14:30:10) → "
                                                                     "Bravo Bob")));
    EXPECT_EQ(dialogues_.prompts()[0].buttons, dialogs::Buttons::YesNo);
    EXPECT_EQ(lire(paths::join(nonClassees(), {QStringLiteral("IMG_0001.JPG")})), prise(10));
    EXPECT_EQ(colonne(bravo, QStringLiteral("NomPhoto")), QString());
    // Bravo, row 1, is still marked.
    EXPECT_TRUE(enRouge(form, 1));

    // A shot that lands as it is taken goes in the order it landed, whatever its clock says.
    const QString aussi = hot(QStringLiteral("IMG_0003.JPG"));
    // Written now, so its modification time is the present even though its capture time, 14:30:15,
    // is before 14:30:20.
    Sandbox::writeFile(aussi, prise(15));
    ASSERT_TRUE(classer(form, aussi));
    EXPECT_EQ(dialogues_.prompts().size(), 2u) << "nothing asked";
    EXPECT_EQ(colonne(bravo, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0003.JPG"));
    // Charlie, row 2, is marked next.
    EXPECT_TRUE(enRouge(form, 2));
}

// Three files dropped at once into the watched folder are filed one after another, without the
// settling wait.
TEST_F(PriseDeVueSuivie, UneCarteVideeDUnCoupSeClasseSansAttendreLaSeconde)
{
    std::vector<QString> cles;
    for (const QString& nom : {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie"),
                              QStringLiteral("Delta")})
        cles.push_back(eleve(QStringLiteral("6A"), nom, QStringLiteral("X")));
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    // Only the filings themselves may bring the next tick.
    form.findChild<QTimer*>(QStringLiteral("TimerHot"))->setInterval(3600 * 1000);
    unTour(form); // the folder is watched before the card is dumped: its copier is seen closing each file
    for (int i = 1; i <= 3; ++i)
        Sandbox::writeFile(hot(QStringLiteral("IMG_000%1.JPG").arg(i)), prise(i));
    // One forced tick starts the chain; each filing must bring the next round for all three to go
    // within ten seconds.
    prise(form).TimerHot_Timer();
    // Waits up to 10 s for the reception folder to empty, and on failure prints the files left.
    EXPECT_TRUE(QTest::qWaitFor([&] { return fichiersHot().isEmpty(); }, 10000)) << fichiersHot().join(u' ').toStdString();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(colonne(cles[std::size_t(i)], QStringLiteral("NomPhoto")), QStringLiteral("IMG_000%1.JPG").arg(i + 1));
    // Delta, the fourth student, is marked after three filings.
    EXPECT_TRUE(enRouge(form, 3));
}

// The waiting line appears where the board was, pushes the board down by its own height, and hides
// again when the capture stops.
TEST_F(PriseDeVueSuivie, LaLigneDAttenteSePlaceAuDessusDeLaPlancheEtPartALArret)
{
    eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    auto* ligne = controle<QLabel>(form, QStringLiteral("LbAttente"));
    auto* planche = controle<QScrollArea>(form, QStringLiteral("ZoneImages"));
    // The board's top before the line shows, where the line must then sit.
    const int hautPlanche = planche->y();
    EXPECT_TRUE(ligne->isHidden());

    const QString texte = QStringLiteral("La photo « IMG_0001.JPG » n'est pas encore complète : la prise de vues l'attend.");
    // The signal is emitted directly, so no waiting file is needed.
    Q_EMIT prise(form).attente(texte);
    EXPECT_FALSE(ligne->isHidden());
    EXPECT_EQ(ligne->text(), texte);
    EXPECT_EQ(ligne->y(), hautPlanche);
    // bottom() is the line's last pixel row, so the board starts one row below it.
    EXPECT_EQ(planche->y(), ligne->geometry().bottom() + 1) << "the board moves down under the line";
    // The label is at least as tall as its wrapped text needs at its width.
    EXPECT_GE(ligne->height(), ligne->heightForWidth(ligne->width()));

    QTest::mouseClick(controle(form, QStringLiteral("Bt_Start_1")), Qt::LeftButton);
    EXPECT_TRUE(ligne->isHidden()) << "a stopped capture waits for nothing";
    // The board returns to its first place once the line hides.
    EXPECT_EQ(planche->y(), hautPlanche);
}

} // namespace

namespace {

// A file that grows after being filed is filed again for the same student. It replaces the cut
// copy without a question and leaves nothing in the replaced folder.
TEST_F(PriseDeVueSuivie, UnFichierQuiGranditApresSonClassementEstClasseDeNouveauPourLeMemeEleve)
{
    const QString alpha = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
    const QString bravo = eleve(QStringLiteral("6A"), QStringLiteral("Bravo"), QStringLiteral("Bob"));
    eleve(QStringLiteral("6A"), QStringLiteral("Charlie"), QStringLiteral("Chloé"));
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    // The writer goes on once the picture was read, as a camera that appends its preview after a pause.
    const QString camera = hot(QStringLiteral("IMG_0001.JPG"));
    const QByteArray principale = prise(5), apercu = jpeg({160, 120});
    Sandbox::writeFile(camera, principale);
    // When progress reaches 4 the preview is appended. Comparing the file with principale makes
    // this happen once, since the bytes differ after the append.
    QObject::connect(&prise(form), &PriseDeVue::avancement, &form, [&](int valeur, bool) {
        if (valeur == 4 && lire(camera) == principale) {
            QFile suite(camera);
            ASSERT_TRUE(suite.open(QIODevice::Append));
            suite.write(apercu);
        }
    });
    dialogues_.message(QStringLiteral("La photo « IMG_0001.JPG » était encore en cours d'écriture quand elle a été "
                                      "classée pour Alpha Anne : elle sera classée de nouveau pour Alpha Anne"));
    ASSERT_TRUE(classer(form, camera));
    EXPECT_TRUE(dialogues_.allAnswered()) << "said once, and no replacement question";
    const dossiers_etab::Dossiers etab = dossiers_etab::de(etat::NomEtabEnCours);
    // Alpha's archive holds the whole file, principale then apercu.
    EXPECT_EQ(lire(capture::destinations(etab, QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"),
                                         alpha).archive),
              principale + apercu)
        << "the whole picture replaces the cut one";
    // destinations is called with empty student fields only to read its replaced folder.
    EXPECT_EQ(QDir(capture::destinations(etab, {}, {}, {}, {}).replaced).entryList(QDir::Files), QStringList())
        << "the cut one is no original";
    EXPECT_EQ(colonne(bravo, QStringLiteral("NomPhoto")), QString()) << "never for the next student";
    EXPECT_TRUE(enRouge(form, 1));
}

} // namespace

namespace {

// A shot written right after the student is marked is filed on the first round.
TEST_F(PriseDeVueSuivie, LaPremierePhotoApresLeClicEstClasseeAuPremierTop)
{
    const QString alpha = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
    eleve(QStringLiteral("6A"), QStringLiteral("Bravo"), QStringLiteral("Bob"));
    // The folder is watched from the opening of the screen: the shot dropped right after the click
    // is known closed by its writer, and needs no settling.
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    const QString camera = Sandbox::writeFile(hot(QStringLiteral("IMG_0001.JPG")), prise(1));
    unTour(form);
    // Filing removes the file from the reception folder, which is what this wait watches.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(camera); }, 10000));
    EXPECT_EQ(colonne(alpha, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0001.JPG"));
}

// A file resent under the same name replaces the copy filed before and stays with that student.
// Resent unchanged, it is set aside. The next shot then goes to Bravo.
TEST_F(PriseDeVueSuivie, UnePhotoEnvoyeeDeNouveauVaAuMemeEleveJamaisAuSuivant)
{
    const QString alpha = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
    const QString bravo = eleve(QStringLiteral("6A"), QStringLiteral("Bravo"), QStringLiteral("Bob"));
    eleve(QStringLiteral("6A"), QStringLiteral("Charlie"), QStringLiteral("Chloé"));
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    const dossiers_etab::Dossiers etab = dossiers_etab::de(etat::NomEtabEnCours);
    const QString archiveAlpha =
        capture::destinations(etab, QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"), alpha).archive;
    // An upload cut past its main image is filed, then resumed from the start under the same name.
    const QByteArray principale = prise(5), entiere = prise(5) + jpeg({160, 120});
    const QString camera = Sandbox::writeFile(hot(QStringLiteral("IMG_0001.JPG")), principale);
    ASSERT_TRUE(classer(form, camera));
    EXPECT_TRUE(enRouge(form, 1));
    Sandbox::writeFile(camera, entiere);
    dialogues_.message(QStringLiteral("La photo « IMG_0001.JPG » reprend, plus complète, celle déjà classée pour Alpha "
                                      "Anne : elle la remplace."));
    ASSERT_TRUE(classer(form, camera));
    EXPECT_TRUE(dialogues_.allAnswered()) << "said once, and no replacement question";
    // Alpha's archive now holds the longer content.
    EXPECT_EQ(lire(archiveAlpha), entiere);
    EXPECT_EQ(colonne(bravo, QStringLiteral("NomPhoto")), QString());
    EXPECT_TRUE(enRouge(form, 1)) << "the student marked waits for his own";

    // Copied in again as it was: not filed again, set aside, said once the queue has moved on.
    Sandbox::writeFile(camera, entiere);
    dialogues_.message(QStringLiteral("Ces photos avaient déjà été classées : elles n'ont pas été classées de nouveau, et "
                                      "ont été mises de côté dans « %1 ».\n« IMG_0001.JPG », déjà classée pour Alpha Anne")
                           .arg(QDir::toNativeSeparators(nonClassees())));
    ASSERT_TRUE(classer(form, camera));
    // The extra round is needed because this message is shown only once the queue has moved on.
    unTour(form);
    EXPECT_TRUE(dialogues_.allAnswered());
    EXPECT_EQ(lire(paths::join(nonClassees(), {QStringLiteral("IMG_0001.JPG")})), entiere);
    EXPECT_EQ(colonne(bravo, QStringLiteral("NomPhoto")), QString());

    // The next shot is Bravo's.
    const QString suivante = Sandbox::writeFile(hot(QStringLiteral("IMG_0002.JPG")), prise(9));
    ASSERT_TRUE(classer(form, suivante));
    EXPECT_EQ(colonne(bravo, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0002.JPG"));
}

} // namespace

namespace {

// Filing into a read-only establishment folder stops the capture and keeps the file in the
// reception folder. A click on the student resumes once writing works again.
TEST_F(PriseDeVueSuivie, UnClassementQuiNePeutEcrireArreteLaPriseDeVueEtDitQuoiFaire)
{
    const QString alpha = eleve(QStringLiteral("6A"), QStringLiteral("Alpha"), QStringLiteral("Anne"));
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    // The folder must exist before it can be made read-only.
    ASSERT_TRUE(paths::ensureFolder(dossierEtab()));
    // Held in an optional so that reset() can make the folder writable again partway through.
    std::optional<ReadOnlyFolder> lectureSeule(std::in_place, dossierEtab());
    if (!lectureSeule->active())
        GTEST_SKIP() << "the folder could not be made read-only";
    const QString camera = Sandbox::writeFile(hot(QStringLiteral("IMG_0001.JPG")), prise(1));
    dialogues_.message(QStringLiteral("La prise de vues est arrêtée : le dossier « %1 » est en lecture seule ; la photo "
                                      "« IMG_0001.JPG » reste dans le dossier de réception, et les suivantes attendent.\n"
                                      "Rendez ce dossier accessible en écriture, puis cliquez sur l'élève à photographier "
                                      "pour reprendre la prise de vues.")
                           .arg(QDir::toNativeSeparators(dossierEtab())));
    ASSERT_TRUE(classer(form, camera));
    EXPECT_TRUE(dialogues_.allAnswered());
    // The stop is shown with the critical icon.
    EXPECT_EQ(dialogues_.lastPrompt().icon, dialogs::Icon::Critical);
    EXPECT_FALSE(form.findChild<QTimer*>(QStringLiteral("TimerHot"))->isActive());
    EXPECT_EQ(lire(camera), prise(1)) << "the shot stays where it was";
    EXPECT_EQ(colonne(alpha, QStringLiteral("NomPhoto")), QString());

    // Writable again: a click on the student files it, named first as it waited.
    lectureSeule.reset();
    // On restart the waiting file counts as one left before the start; Yes files it for Alpha,
    // then a message containing "Fin" is expected.
    dialogues_.message(QStringLiteral("Le dossier de réception contenait déjà une photo"), Answer::Yes)
        .message(QStringLiteral("Fin"));
    // Clicking row 0 restarts the capture, as the stop message tells the user to do.
    cliquer(form, 0);
    ASSERT_TRUE(classer(form, camera));
    EXPECT_TRUE(dialogues_.allAnswered());
    EXPECT_EQ(colonne(alpha, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0001.JPG"));
}

} // namespace
