/*
 * End-to-end tests of the ChoixClasse screen filing hotfolder files for the marked student, when a
 * shot already filed comes back. dialogues_ holds the expected messages in order, with their
 * answers, and allAnswered checks that each one was shown. A shot recognised as resent either
 * replaces the photo of the student it was filed for or is set aside in "non classées". In neither
 * case does it use the marked student's turn, which enRouge and an empty NomPhoto confirm.
 */
#include "tests/photographer/shoot/seance_fixture.h"

#include "photographer/shoot/outils_hot.h"
#include "tests/photographer/shoot/exif_jpeg.h"

#include <QDir>
#include <QTimeZone>

#include <cstdio>

namespace {

using dialogs::Answer;

// The same shot sent again, whatever became of its file and however long after its filing.
class Renvois : public SeanceFixture {
protected:
    // Four students in 6A, whose keys cles_ keeps in index order for nomPhoto and destinations.
    Renvois()
    {
        const QString noms[4] = {QStringLiteral("Alpha"), QStringLiteral("Bravo"), QStringLiteral("Charlie"),
                                 QStringLiteral("Delta")};
        const QString prenoms[4] = {QStringLiteral("Anne"), QStringLiteral("Bob"), QStringLiteral("Chloé"),
                                    QStringLiteral("Denis")};
        for (int i = 0; i < 4; ++i)
            cles_[i] = eleve(QStringLiteral("6A"), noms[i], prenoms[i]);
    }

    // A camera file shot at 14:30 and `secondes`; bourrage: as many more bytes in its EXIF (a tool's own data).
    static QByteArray prise(int secondes, qsizetype bourrage = 0)
    {
        // The picture size grows with secondes, so every shot differs in content. For example, 5
        // gives 750x500 and the time "14:30:05", padded by rightJustified.
        return exif_jpeg::withCaptureTime(jpeg({600 + 30 * secondes, 400 + 20 * secondes}),
                                          "2026:03:09 14:30:" + QByteArray::number(secondes).rightJustified(2, '0'), "",
                                          bourrage);
    }

    // A camera file that begins with a large fixed header, as a body writes the same one before each
    // frame of a burst.
    static QByteArray sousEntete(const QByteArray& image)
    {
        // Inserts, after the first two bytes, a JPEG comment segment (marker FF FE) whose
        // big-endian length counts its own two bytes: 6000+2 = 6002. Every frame then starts with
        // the same 6006 bytes.
        const QByteArray entete(6000, 'h');
        const qsizetype longueur = entete.size() + 2;
        return image.left(2) + QByteArray("\xFF\xFE", 2) + char(longueur >> 8) + char(longueur & 0xFF) + entete
             + image.mid(2);
    }

    // Copied from a card with the camera's date kept.
    static void copie(const QString& nom, const QByteArray& octets, int secondes)
    {
        QFile fichier(Sandbox::writeFile(hot(nom), octets));
        ASSERT_TRUE(fichier.open(QIODevice::ReadWrite));
        // Sets the modification time to the shot's time in UTC, as a card copy that keeps dates.
        ASSERT_TRUE(fichier.setFileTime(QDateTime(QDate(2026, 3, 9), QTime(14, 30, secondes), QTimeZone::utc()),
                                        QFileDevice::FileModificationTime));
    }

    static void fermer(::ChoixClasse& form)
    {
        // Processing deferred deletes destroys the form before the next screen is opened.
        form.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QString nonClassees()
    {
        return paths::onDrive({QStringLiteral("labohd"), etat::NomEtabEnCours, QStringLiteral("non classées")});
    }

    capture::Destinations destinations(int i) const
    {
        // Resolves where student i's photo is archived and where replaced originals are kept.
        const roster::Eleve e = *roster::eleve(cles_[i]);
        return capture::destinations(dossiers_etab::de(etat::NomEtabEnCours), e.classe, e.nom, e.prenom, e.cle);
    }

    QString nomPhoto(int i) const { return colonne(cles_[i], QStringLiteral("NomPhoto")); }
    using SeanceFixture::prise;

    QString cles_[4];
};

TEST_F(Renvois, DesPrisesAuMemeDebutEnvoyeesOuCopieesDeNouveauVontChacuneASonEleve)
{
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    // Three frames of a burst whose first 4 KiB are one header, the first the largest, copied from the card.
    const QByteArray cadres[3] = {sousEntete(jpeg({660, 440})), sousEntete(jpeg({630, 420})), sousEntete(jpeg({600, 400}))};
    // Checks that the frames share their identity head and that the first is larger, the case
    // where matching only by head would confuse them.
    ASSERT_EQ(cadres[0].left(identite_prise::kTete), cadres[2].left(identite_prise::kTete));
    ASSERT_GT(cadres[0].size(), cadres[2].size());
    const auto copierLaCarte = [&] {
        for (int i = 0; i < 3; ++i)
            copie(QStringLiteral("IMG_000%1.JPG").arg(i + 1), cadres[i], i);
    };
    copierLaCarte();
    // Filing waits for the last of the three, and each frame goes to students 0 to 2 in order.
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0003.JPG"))));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nomPhoto(i), QStringLiteral("IMG_000%1.JPG").arg(i + 1));
        EXPECT_EQ(lire(destinations(i).archive), cadres[i]);
    }

    // The largest sent again alone, then the whole card copied in a second time.
    const QString deja = QStringLiteral("Ces photos avaient déjà été classées : elles n'ont pas été classées de nouveau, et "
                                        "ont été mises de côté dans « %1 ».\n")
                             .arg(QDir::toNativeSeparators(nonClassees()));
    // Two messages are scripted: one when IMG_0001 alone comes back, one when the whole card does.
    // Each lists the shots set aside.
    dialogues_.message(deja + QStringLiteral("« IMG_0001.JPG », déjà classée pour Alpha Anne"))
        .message(deja + QStringLiteral("« IMG_0001.JPG », déjà classée pour Alpha Anne\n« IMG_0002.JPG », déjà classée pour "
                                       "Bravo Bob\n« IMG_0003.JPG », déjà classée pour Charlie Chloé"));
    Sandbox::writeFile(hot(QStringLiteral("IMG_0001.JPG")), cadres[0]);
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0001.JPG"))));
    unTour(form);
    copierLaCarte();
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0003.JPG"))));
    unTour(form);
    EXPECT_TRUE(dialogues_.allAnswered());
    // One file from the lone resend plus three from the card copy.
    EXPECT_EQ(QDir(nonClassees()).entryList(QDir::Files).size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lire(destinations(i).archive), cadres[i]) << "each kept its own";
    EXPECT_EQ(nomPhoto(3), QString());
    EXPECT_TRUE(enRouge(form, 3)) << "nobody shifted";
    dialogues_.message(QStringLiteral("Fin"));
    // A new frame with the same 6006-byte start still counts as new and goes to the student still
    // waiting.
    const QString suivante = Sandbox::writeFile(hot(QStringLiteral("IMG_0004.JPG")), sousEntete(jpeg({690, 460})));
    ASSERT_TRUE(classer(form, suivante));
    EXPECT_EQ(nomPhoto(3), QStringLiteral("IMG_0004.JPG"));
}

TEST_F(Renvois, UneCarteCopieeDeNouveauLeLendemainNestClasseeAPersonne)
{
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    for (int i = 1; i <= 2; ++i)
        copie(QStringLiteral("IMG_000%1.JPG").arg(i), prise(i), i);
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0002.JPG"))));
    ASSERT_EQ(nomPhoto(1), QStringLiteral("IMG_0002.JPG"));
    fermer(form);

    // The next morning the card is copied in again before the screen opens.
    for (int i = 1; i <= 2; ++i)
        copie(QStringLiteral("IMG_000%1.JPG").arg(i), prise(i), i);
    // The files copied before the screen opened are listed at the start. The Yes answer lets
    // filing proceed, and both are then set aside.
    dialogues_
        .message(QStringLiteral("Le dossier de réception contenait déjà 2 photos avant le début de la prise de vues :\n"
                                "IMG_0001.JPG (prise le 09/03/2026 à 14:30:01) → déjà classée pour Alpha Anne : pas "
                                "classée de nouveau\nIMG_0002.JPG (prise le 09/03/2026 à 14:30:02) → déjà classée pour "
                                "Bravo Bob : pas classée de nouveau\n"),
                 Answer::Yes)
        .message(QStringLiteral("« IMG_0001.JPG », déjà classée pour Alpha Anne\n« IMG_0002.JPG », déjà classée pour Bravo "
                                "Bob"));
    ::ChoixClasse& demain = marquerEleve(QStringLiteral("6A"), 2);
    ASSERT_TRUE(classer(demain, hot(QStringLiteral("IMG_0002.JPG"))));
    unTour(demain);
    EXPECT_TRUE(dialogues_.allAnswered());
    // The student at index 2 still has no photo, and the archives of students 0 and 1 keep their
    // first shots.
    EXPECT_EQ(nomPhoto(2), QString());
    EXPECT_TRUE(enRouge(demain, 2));
    EXPECT_EQ(lire(destinations(0).archive), prise(1));
    EXPECT_EQ(lire(destinations(1).archive), prise(2));
    const QString suivante = Sandbox::writeFile(hot(QStringLiteral("IMG_0003.JPG")), prise(3));
    ASSERT_TRUE(classer(demain, suivante));
    EXPECT_EQ(nomPhoto(2), QStringLiteral("IMG_0003.JPG"));
}

TEST_F(Renvois, UnOutilQuiReecritChaquePhotoPendantSonClassementNeDecalePersonne)
{
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    // As a tool that adds a copyright: each shot written again with more in its EXIF beside it, then
    // renamed over it, while the shoot files it.
    QString camera;
    QByteArray original, reecrite;
    // At progress value 4, and only while the camera file still holds its own bytes, writes the
    // rewritten shot beside it and renames it over. Each shot is therefore rewritten once during
    // its own filing.
    QObject::connect(&prise(form), &PriseDeVue::avancement, &form, [&](int valeur, bool) {
        if (valeur != 4 || lire(camera) != original)
            return;
        const QString aCote = camera + QStringLiteral("_exiftool_tmp");
        Sandbox::writeFile(aCote, reecrite);
        ASSERT_EQ(std::rename(QFile::encodeName(aCote).constData(), QFile::encodeName(camera).constData()), 0);
    });
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        camera = hot(QStringLiteral("IMG_000%1.JPG").arg(i + 1));
        original = prise(i + 1);
        reecrite = prise(i + 1, 300);
        const roster::Eleve eleve = *roster::eleve(cles_[i]);
        dialogues_.message(QStringLiteral("La photo « IMG_000%1.JPG » est celle déjà classée pour %2 %3, réécrite depuis "
                                          "par un autre programme (même appareil, même numéro, même heure de prise de "
                                          "vues) : elle la remplace.")
                               .arg(i + 1)
                               .arg(eleve.nom, eleve.prenom));
        Sandbox::writeFile(camera, original);
        ASSERT_TRUE(classer(form, camera));
        EXPECT_TRUE(dialogues_.allAnswered()) << "said once";
        EXPECT_EQ(nomPhoto(i), QStringLiteral("IMG_000%1.JPG").arg(i + 1));
        // The archive ends with the rewritten bytes, as the message says it replaces.
        EXPECT_EQ(lire(destinations(i).archive), reecrite);
        // The camera's own bytes are kept among the originals replaced.
        const QDir remplacees(destinations(i).replaced);
        // Replaced originals carry the student's surname between xsepx markers in their names.
        const QStringList gardes = remplacees.entryList({QStringLiteral("*xsepx%1xsepx*").arg(eleve.nom)}, QDir::Files);
        ASSERT_EQ(gardes.size(), 1);
        EXPECT_EQ(lire(remplacees.filePath(gardes.front())), original);
        EXPECT_TRUE(enRouge(form, i + 1)) << "nobody shifted";
    }
    EXPECT_EQ(nomPhoto(3), QString());
}

TEST_F(Renvois, UnePhotoClasseePendantSonEcritureVaEntiereAuMemeEleveApresLaFermeture)
{
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    // The writer appends the preview once the picture was read; the photographer stops and closes the
    // screen before the whole picture is taken.
    const QString camera = hot(QStringLiteral("IMG_0001.JPG"));
    const QByteArray principale = prise(5), apercu = jpeg({160, 120});
    QObject::connect(&prise(form), &PriseDeVue::avancement, &form, [&](int valeur, bool) {
        // Appends the preview after the picture was read, then presses Bt_Start_1 so the shoot
        // stops with the file longer than what was filed.
        if (valeur == 4 && lire(camera) == principale) {
            QFile suite(camera);
            ASSERT_TRUE(suite.open(QIODevice::Append));
            suite.write(apercu);
            suite.close();
            QTest::mouseClick(controle(form, QStringLiteral("Bt_Start_1")), Qt::LeftButton);
        }
    });
    dialogues_.message(QStringLiteral("elle sera classée de nouveau pour Alpha Anne, entière, dès qu'elle sera complète."));
    Sandbox::writeFile(camera, principale);
    // Advances the clock a second per turn, for at most 50 turns, until the scripted message has
    // been shown.
    for (int i = 0; i < 50 && !dialogues_.allAnswered(); ++i) {
        unTour(form);
        wallclock::moveOn(capture::WatchedFolder::kSecond);
    }
    // Waits for the running turn to end before the file is checked and the screen closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogues_.allAnswered() && !prise(form).tourEnCours(); }, 10000));
    ASSERT_EQ(lire(camera), principale + apercu);
    fermer(form);

    // On reopening, the now-longer file is listed at the start as replacing Alpha Anne's photo. It
    // then replaces it in full, instead of being filed for the marked student.
    dialogues_
        .message(QStringLiteral("Le dossier de réception contenait déjà une photo avant le début de la prise de vues :\n"
                                "IMG_0001.JPG (prise le 09/03/2026 à 14:30:05) → déjà classée pour Alpha Anne : remplace "
                                "sa photo"),
                 Answer::Yes)
        .message(QStringLiteral("La photo « IMG_0001.JPG » reprend, plus complète, celle déjà classée pour Alpha Anne : "
                                "elle la remplace."));
    ::ChoixClasse& ensuite = marquerEleve(QStringLiteral("6A"), 1);
    ASSERT_TRUE(classer(ensuite, camera));
    EXPECT_TRUE(dialogues_.allAnswered());
    EXPECT_EQ(lire(destinations(0).archive), principale + apercu);
    EXPECT_EQ(nomPhoto(1), QString()) << "never for the next student";
    EXPECT_TRUE(enRouge(ensuite, 1));
}

TEST_F(Renvois, LaPhotoDUnEleveQuiNEstPasSurLaPlancheEstMiseDeCote)
{
    const struct {
        const char* quoi;
        std::function<void(const QString& cle)> ecarter;
        QString dit;
    } cas[] = {
        {"moved to another class", [](const QString& cle) { ASSERT_TRUE(roster::changerClasse(cle, QStringLiteral("6B"))); },
         QStringLiteral("La photo « IMG_0001.JPG » est celle déjà classée pour Alpha Anne (classe 6B), qui n'est pas sur la "
                        "planche : elle n'a pas été classée de nouveau. Elle a été mise de côté dans")},
        {"deleted", [](const QString& cle) { ASSERT_TRUE(roster::supprimerEleve(cle)); },
         QStringLiteral("La photo « IMG_0001.JPG » est celle déjà classée pour Alpha Anne, qui n'est plus dans la base : "
                        "elle n'a pas été classée de nouveau. Elle a été mise de côté dans")},
    };
    int numero = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quoi);
        // A fresh class per case, so the first case's students do not sit on the second case's
        // list.
        const QString classe = QStringLiteral("C%1").arg(++numero);
        const QString alpha = eleve(classe, QStringLiteral("Alpha"), QStringLiteral("Anne"));
        eleve(classe, QStringLiteral("Bravo"), QStringLiteral("Bob"));
        ::ChoixClasse& form = marquerEleve(classe);
        const QString nom = QStringLiteral("IMG_0001.JPG");
        const QByteArray photo = prise(numero);
        Sandbox::writeFile(hot(nom), photo);
        ASSERT_TRUE(classer(form, hot(nom)));
        fermer(form);
        // Alpha is moved or deleted only after the screen is closed, so the next screen's list no
        // longer has her.
        c.ecarter(alpha);

        ::ChoixClasse& apres = marquerEleve(classe);
        unTour(apres);
        dialogues_.message(c.dit);
        Sandbox::writeFile(hot(nom), photo);
        ASSERT_TRUE(classer(apres, hot(nom)));
        EXPECT_TRUE(dialogues_.allAnswered());
        // Setting the photo aside warns with an Exclamation icon.
        EXPECT_EQ(dialogues_.lastPrompt().icon, dialogs::Icon::Exclamation);
        EXPECT_TRUE(enRouge(apres, 0)) << "the student marked still waits for his own";
        // With Alpha gone, the class's first student is Bravo, who must not receive her shot.
        EXPECT_EQ(colonne(roster::eleves(etat::CodeEtabEnCours, classe).front().cle, QStringLiteral("NomPhoto")), QString());
        fermer(apres);
    }
}

TEST_F(Renvois, UnLienVersUnePhotoDejaClasseeEstMisDeCoteCommeElle)
{
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    const QByteArray photo = prise(1);
    Sandbox::writeFile(hot(QStringLiteral("IMG_0001.JPG")), photo);
    ASSERT_TRUE(classer(form, hot(QStringLiteral("IMG_0001.JPG"))));
    // A tool links into the watched folder the shot it keeps elsewhere: it is read through the link.
    const QString gardee = Sandbox::writeFile(paths::onDrive({QStringLiteral("copies"), QStringLiteral("IMG_0001.JPG")}), photo);
    const QString lien = hot(QStringLiteral("IMG_0009.JPG"));
    // The link has a new name but the bytes of the filed shot.
    ASSERT_TRUE(QFile::link(gardee, lien));
    dialogues_.message(QStringLiteral("« IMG_0009.JPG », déjà classée pour Alpha Anne"));
    unTour(form);
    wallclock::moveOn(capture::WatchedFolder::kStillBeforeCutShort);
    ASSERT_TRUE(classer(form, lien));
    unTour(form);
    EXPECT_TRUE(dialogues_.allAnswered());
    EXPECT_EQ(nomPhoto(1), QString());
    EXPECT_TRUE(enRouge(form, 1)) << "nobody shifted";
    // Setting the link aside leaves its target's bytes unchanged.
    EXPECT_EQ(lire(gardee), photo) << "the tool's copy is left as it was";
}

TEST_F(Renvois, LaPhotoDEssaiSeClasseAutantDeFoisQuElleEstDemandee)
{
    ::ChoixClasse& form = marquerEleve(QStringLiteral("6A"));
    for (int i = 0; i < 2; ++i) {
        // Each menu trigger asks for one test photo, which is filed for the next student.
        menu(form, QStringLiteral("MNU_Test_Prise_vue"))->trigger();
        ASSERT_TRUE(classer(form, hot(QStringLiteral("test.jpg"))));
        EXPECT_EQ(nomPhoto(i), QStringLiteral("test.jpg"));
    }
    // No test photo is recorded among filed shots, so it is never recognised as sent again.
    EXPECT_EQ(compter(QStringLiteral("SELECT count(*) FROM PrisesClassees")), 0);
}

} // namespace
