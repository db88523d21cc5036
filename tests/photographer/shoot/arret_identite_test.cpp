#include "tests/photographer/shoot/seance_fixture.h"

#include "photographer/shoot/camera_files.h"
#include "photographer/shoot/capture.h"
#include "photographer/shoot/journal_classement.h"
#include "tests/photographer/shoot/exif_jpeg.h"

#include <QDir>

#include <csignal>
#include <cstdio>

#include <sys/wait.h>
#include <unistd.h>

namespace {

using journal_classement::Classement;

// Where a filing was killed.
enum class Etape { Inscrite, Placee, Terminee, Retiree };

// Files the one camera file of the watched folder for c's student by the shooting screen's own
// steps, the steps that write in a child process killed with SIGKILL right after `etape`: a power
// cut for the files and the base. True when the child ended by that kill.
bool classerPuisTuer(Classement c, Etape etape)
{
    // Read and decoded first, as the shoot does before it records anything: the decoder's threads
    // must not cross a fork.
    const std::vector<camera_files::Entry> fichiers = camera_files::list(etat::DossierHot);
    if (fichiers.size() != 1)
        return false;
    c.fichier = fichiers.front().rawPath;
    const capture::Prepared lu = capture::prepare({fichiers.front(), 0, false, false, {}}, c.degres, c.destinations);
    if (lu.state != capture::Prepared::State::Ready)
        return false;
    c.camera = lu.camera;
    c.photo = lu.pictureDigest;
    c.originalGarde = capture::keptOriginalName(c.destinations);
    c.identite = identite_prise::de(lu.original, c.fichier.mid(c.fichier.lastIndexOf('/') + 1), lu.camera);
    // The child opens its own connection: one must not cross a fork.
    base::fermer();
    std::fflush(nullptr);
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        c.cle = journal_classement::inscrire(base::cheminBase(), c);
        if (etape == Etape::Inscrite)
            ::raise(SIGKILL);
        if (!capture::place(lu, c.destinations, c.originalGarde).error.isEmpty())
            ::_exit(3);
        if (etape == Etape::Placee)
            ::raise(SIGKILL);
        if (!journal_classement::terminer(c))
            ::_exit(4);
        if (etape == Etape::Terminee)
            ::raise(SIGKILL);
        static_cast<void>(camera_files::removeIfHolds(c.fichier, c.camera, lu.cameraVersion));
        ::raise(SIGKILL);
    }
    int statut = 0;
    ::waitpid(enfant, &statut, 0);
    return WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL;
}

using ArretIdentite = SeanceFixture;

TEST_F(ArretIdentite, UnClassementTueEntreSesEtapesLaissePriseConnueExactement)
{
    const QString classee = classeeApresArret(), retiree = retireeApresArret();
    const struct {
        const char* quand;
        Etape etape;
        QString dit; // at the opening of the screen; "" for nothing
    } cas[] = {
        {"after its record", Etape::Inscrite, classee},
        {"after its files were put in place", Etape::Placee, classee},
        {"after the student's row", Etape::Terminee, retiree},
        {"after the camera file left", Etape::Retiree, {}},
    };
    int numero = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.quand);
        const QString classe = QStringLiteral("C%1").arg(++numero);
        const QString alpha = eleve(classe, QStringLiteral("Alpha"), QStringLiteral("Anne"));
        const QString bravo = eleve(classe, QStringLiteral("Bravo"), QStringLiteral("Bob"));
        const QByteArray photo =
            exif_jpeg::withCaptureTime(jpeg({600 + 30 * numero, 400 + 20 * numero}), "2026:03:09 14:30:05", "");
        const QString camera = Sandbox::writeFile(hot(QStringLiteral("IMG_0001.JPG")), photo);
        ASSERT_NO_FATAL_FAILURE(datePar1HeureDAvance(camera));
        Classement enCours = pourAlpha(alpha, classe);
        ASSERT_TRUE(classerPuisTuer(enCours, c.etape));

        // The restart: the filing is settled, and its shot known by its very bytes and the camera's data.
        if (!c.dit.isEmpty())
            dialogues_.message(c.dit.arg(classe));
        ::ChoixClasse& form = ouvrirClasse(classe);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogues_.allAnswered() && !QFile::exists(camera); }, 10000));
        const db::Rows prises = base::db().query(
            QStringLiteral("SELECT CdeEleves, Compteur, PriseDeVue, Taille, Empreinte FROM PrisesClassees "
                           "WHERE CodeEtablissement = ? AND CdeEleves = ?"),
            {etat::CodeEtabEnCours, alpha});
        ASSERT_EQ(prises.size(), 1u) << "known once";
        EXPECT_TRUE(digest::matches(photo, {prises[0][u"Taille"].toLongLong(), prises[0][u"Empreinte"].toLatin1()}));
        EXPECT_EQ(prises[0][u"Compteur"], QStringLiteral("0001"));
        EXPECT_EQ(prises[0][u"PriseDeVue"], QStringLiteral("1773066605.000000000"));

        // The same card copied in again: never the next student's.
        QTest::mouseClick(controle(form, QStringLiteral("OptionMain_0")), Qt::LeftButton);
        cliquer(form, 1);
        dialogues_.message(QStringLiteral("« IMG_0001.JPG », déjà classée pour Alpha Anne"));
        Sandbox::writeFile(camera, photo);
        ASSERT_TRUE(classer(form, camera));
        unTour(form);
        EXPECT_TRUE(dialogues_.allAnswered());
        EXPECT_EQ(colonne(alpha, QStringLiteral("NomPhoto")), QStringLiteral("IMG_0001.JPG"));
        EXPECT_EQ(colonne(bravo, QStringLiteral("NomPhoto")), QString());
        EXPECT_TRUE(enRouge(form, 1));
        form.unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
