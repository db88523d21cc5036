/*
 * Tests AttentePrise, which turns a WatchedFolder::Waiting entry into a status line and, for a
 * file held open long enough, a one-time dialog message. The entry gives the held file, why it is
 * held, since when and how many files wait behind it. Each test builds entries with enAttente and
 * calls apres at chosen times. The line must stay empty until kSayWaitingAfter has passed, and the
 * box until kStillBeforeCutShort. The last test swaps etat::DossierHot while it runs and shows
 * that oublier lets the same file be announced again.
 */
#include "photographer/data/etat.h"
#include "photographer/shoot/attente_prise.h"

#include <gtest/gtest.h>

#include <utility>

namespace {

using capture::WatchedFolder;

// Times here are in WatchedFolder's units, so every offset below is scaled by this value.
constexpr qint64 kSeconde = WatchedFolder::kSecond;

// Builds a file under /photos/ held since 100 seconds with `derriere` files behind it; the other
// fields stay fixed, so only the reason, name and count vary between cases.
WatchedFolder::Waiting enAttente(WatchedFolder::Wait pourquoi, const QByteArray& nom = "IMG_0007.JPG", int derriere = 0)
{
    return {{"/photos/" + nom, 10, 0}, pourquoi, 100 * kSeconde, derriere};
}

TEST(AttentePrise, LaLigneNommeLeFichierCeQuiLeRetientCeQuiAttendDerriereEtQuoiFaire)
{
    const struct {
        WatchedFolder::Wait pourquoi;
        int derriere;
        const char* raison;
        const char* attend;
        const char* faire;
    } cas[] = {
        {WatchedFolder::Wait::Written, 0, "est encore écrite par un autre programme", "l'attend.",
         "retirez-la du dossier de réception"},
        {WatchedFolder::Wait::NotWhole, 1, "n'est pas encore complète", "une autre photo attend derrière elle",
         "retirez-la du dossier de réception"},
        {WatchedFolder::Wait::Unreadable, 3, "ne peut pas être lue (droits du fichier)",
         "3 autres photos attendent derrière elle", "Rendez-la lisible"},
        {WatchedFolder::Wait::Copying, 19, "vient d'une copie qui garde les dates de l'appareil, et la copie n'est pas finie",
         "19 autres photos attendent derrière elle", "retirez-la du dossier de réception"},
        {WatchedFolder::Wait::UnseenWriter, 2, "a été apportée par un programme dont personne ne peut dire s'il l'écrit encore",
         "rester inchangée 30 secondes", "retirez-la du dossier de réception"},
        {WatchedFolder::Wait::MaybeCopy, 2, "est arrivée seule avec la date de son appareil",
         "2 photos attendent", "La prise de vues attend 10 secondes pour le savoir"},
        {WatchedFolder::Wait::ArrivalLost, 3, "est arrivée avec d'autres pendant que le système ne disait plus",
         "3 photos attendent", "dans l'ordre de leur appareil"},
        {WatchedFolder::Wait::FoundAtStart, 4, "est arrivée dans le dossier de réception juste avant le début de la prise",
         "4 photos attendent", "quand aucune n'aura changé pendant 10 secondes"},
    };
    for (const auto& c : cas) {
        AttentePrise attente;
        const WatchedFolder::Waiting fichier = enAttente(c.pourquoi, "IMG_0007.JPG", c.derriere);
        // One unit before the threshold the line is still empty, and at exactly the threshold it
        // appears, so the threshold counts as reached.
        EXPECT_EQ(attente.apres(fichier, fichier.since + WatchedFolder::kSayWaitingAfter - 1).ligne, QString()) << c.raison;
        const AttentePrise::Dire dire = attente.apres(fichier, fichier.since + WatchedFolder::kSayWaitingAfter);
        // The line opens with the quoted file name, followed directly by the reason's own text.
        EXPECT_TRUE(dire.ligne.startsWith(QStringLiteral("La photo « IMG_0007.JPG » ") + QString::fromUtf8(c.raison)))
            << dire.ligne.toStdString();
        EXPECT_TRUE(dire.ligne.contains(QString::fromUtf8(c.attend))) << dire.ligne.toStdString();
        EXPECT_TRUE(dire.ligne.contains(QString::fromUtf8(c.faire))) << dire.ligne.toStdString();
        // None of these reasons gives a box this early: the box waits for the much longer
        // kStillBeforeCutShort.
        EXPECT_EQ(dire.boite, QString());
    }
    // With no waiting file nothing is said, however late the time.
    EXPECT_EQ(AttentePrise().apres(std::nullopt, 1000 * kSeconde).ligne, QString());

    // A file that keeps a copy going is named as a file, whatever it is.
    const QString copie = AttentePrise::ligne(
        {{"/photos/IMG_0007.CR2", 10, 0}, WatchedFolder::Wait::CopyWritten, 100 * kSeconde, 4, 4});
    // A CopyWritten entry carries one more count, the copy's photos, and its line speaks of a file
    // rather than a photo.
    EXPECT_TRUE(copie.startsWith(QStringLiteral("Le fichier « IMG_0007.CR2 » est encore écrit par un autre programme : "
                                                "la copie de 4 photos")))
        << copie.toStdString();
    EXPECT_TRUE(copie.contains(QStringLiteral("retirez-le du dossier de réception")));
}

TEST(AttentePrise, UnNomQuiPorteDesMarquesDeTexteEstDitTelQuel)
{
    for (const WatchedFolder::Wait pourquoi : {WatchedFolder::Wait::Written, WatchedFolder::Wait::NotWhole,
                                               WatchedFolder::Wait::Unreadable, WatchedFolder::Wait::UnseenWriter,
                                               WatchedFolder::Wait::Copying, WatchedFolder::Wait::CopyWritten,
                                               WatchedFolder::Wait::MaybeCopy, WatchedFolder::Wait::ArrivalLost,
                                               WatchedFolder::Wait::FoundAtStart}) {
        // The name carries QString::arg markers; every reason must still show it exactly as
        // written.
        const QString ligne = AttentePrise::ligne(enAttente(pourquoi, "IMG%2%1.JPG", 3));
        EXPECT_TRUE(ligne.contains(QStringLiteral("« IMG%2%1.JPG »"))) << ligne.toStdString();
    }
}

TEST(AttentePrise, UnFichierTenuOuvertTroisMinutesEstDitUneFoisEnBoite)
{
    // The old folder is kept and restored at the end; the EXPECT checks in between never return
    // early, so the restore always runs.
    const QString dossierHot = std::exchange(etat::DossierHot, QStringLiteral("/photos/"));
    AttentePrise attente;
    const WatchedFolder::Waiting ouvert = enAttente(WatchedFolder::Wait::Written);
    const qint64 troisMinutes = ouvert.since + WatchedFolder::kStillBeforeCutShort;
    EXPECT_EQ(attente.apres(ouvert, troisMinutes - kSeconde).boite, QString());
    const QString boite = attente.apres(ouvert, troisMinutes).boite;
    EXPECT_TRUE(boite.contains(QStringLiteral("« IMG_0007.JPG » est ouverte en écriture par un autre programme")));
    EXPECT_TRUE(boite.contains(QStringLiteral("Fermez ce programme, ou sortez ce fichier du dossier de réception")));
    const AttentePrise::Dire ensuite = attente.apres(ouvert, troisMinutes + 10 * kSeconde);
    // The second call, 10 seconds later, gives no box but keeps the line.
    EXPECT_EQ(ensuite.boite, QString()) << "said once";
    EXPECT_FALSE(ensuite.ligne.isEmpty()) << "the line stays";

    // Another file held as long is said in its turn; a file merely not whole never is.
    EXPECT_FALSE(attente.apres(enAttente(WatchedFolder::Wait::Written, "IMG_0008.JPG"), troisMinutes).boite.isEmpty());
    // A file only not yet whole never gets a box, even after the same three minutes.
    EXPECT_EQ(attente.apres(enAttente(WatchedFolder::Wait::NotWhole, "IMG_0009.JPG"), troisMinutes).boite, QString());
    // After a stop, the same file still held is said again.
    attente.oublier();
    // After oublier the box for the same file comes back at the same time.
    EXPECT_FALSE(attente.apres(ouvert, troisMinutes).boite.isEmpty());
    etat::DossierHot = dossierHot;
}

} // namespace
