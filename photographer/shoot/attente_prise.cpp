/*
 * Builds the French texts the shooting screen shows about the camera file that holds the queue.
 * ligne picks a sentence by why the file waits. apres shows that sentence only once the wait has
 * lasted WatchedFolder::kSayWaitingAfter, and adds a box once per file when a writer has kept it
 * open past kDireEnBoiteApres. ditEnBoite_ remembers which file got its box until oublier clears
 * it. sousDossiers keeps every subfolder it reported, so each is said only once for the object's
 * whole life, since oublier leaves that list alone.
 */
#include "photographer/shoot/attente_prise.h"

#include "photographer/data/etat.h"

#include <QDir>

namespace {

using capture::WatchedFolder;

// A file a program keeps open for writing this long is no shot being written: the photographer
// must act, as for a file cut short.
constexpr qint64 kDireEnBoiteApres = WatchedFolder::kStillBeforeCutShort;

} // namespace

QString AttentePrise::ligne(const WatchedFolder::Waiting& attente)
{
    const QString nom = attente.file.name();
    // For waits where the named file itself holds the queue, the files after it are told as
    // waiting behind it: behind 0 adds nothing, 1 the singular phrase, and 3 gives " ; 3 autres
    // photos attendent derrière elle".
    const QString derriere = attente.behind == 0 ? QString()
        : attente.behind == 1 ? QStringLiteral(" ; une autre photo attend derrière elle")
                              : QStringLiteral(" ; %1 autres photos attendent derrière elle").arg(attente.behind);
    // The same count without "behind it", for the waits where the named file is one of a copy or a
    // group rather than the single file the queue stops at.
    const QString attendent = attente.behind == 0 ? QString()
        : attente.behind == 1 ? QStringLiteral(" ; une photo attend")
                              : QStringLiteral(" ; %1 photos attendent").arg(attente.behind);
    const QString retirer = QStringLiteral("Pour continuer sans elle, retirez-la du dossier de réception.");
    // Whole seconds by integer division, shared by every sentence about waiting for a copy or a
    // group to go quiet; any fraction of a second is dropped.
    const QString calme = QString::number(WatchedFolder::kQuietBeforeCopies / WatchedFolder::kSecond);
    switch (attente.why) {
    case WatchedFolder::Wait::Written:
        return QStringLiteral("La photo « %1 » est encore écrite par un autre programme : la prise de vues "
                              "l'attend%2. %3")
            .arg(nom, derriere, retirer);
    case WatchedFolder::Wait::NotWhole:
        return QStringLiteral("La photo « %1 » n'est pas encore complète : la prise de vues l'attend%2. %3")
            .arg(nom, derriere, retirer);
    case WatchedFolder::Wait::Unreadable:
        return QStringLiteral("La photo « %1 » ne peut pas être lue (droits du fichier) : la prise de vues "
                              "l'attend%2. Rendez-la lisible, ou retirez-la du dossier de réception.")
            .arg(nom, derriere);
    // Here the seconds come from kUnseenWriterStill, not the copy's quiet time, because such a
    // file must stay unchanged on its own before it is taken.
    case WatchedFolder::Wait::UnseenWriter:
        return QStringLiteral("La photo « %1 » a été apportée par un programme dont personne ne peut dire s'il l'écrit "
                              "encore (un autre utilisateur, un partage réseau) : elle doit rester inchangée %2 "
                              "secondes avant d'être prise%3. %4")
            .arg(nom, QString::number(WatchedFolder::kUnseenWriterStill / WatchedFolder::kSecond), derriere, retirer);
    case WatchedFolder::Wait::Copying:
        return QStringLiteral("La photo « %1 » vient d'une copie qui garde les dates de l'appareil, et la copie "
                              "n'est pas finie : la prise de vues attend %2 secondes sans nouveau fichier de cette "
                              "copie%3. %4")
            .arg(nom, calme, derriere, retirer);
    // The file named may be no photo at all, hence "le fichier"; attente.batch is the number of
    // photos of the copy that landed before it, and the advice is to remove it only if it is not
    // part of that copy.
    case WatchedFolder::Wait::CopyWritten:
        return QStringLiteral("Le fichier « %1 » est encore écrit par un autre programme : la copie de %2 photos "
                              "arrivée avant lui n'est peut-être pas finie, et la prise de vues l'attend%3. S'il ne "
                              "fait pas partie de cette copie, retirez-le du dossier de réception.")
            .arg(nom, QString::number(attente.batch), attendent);
    case WatchedFolder::Wait::MaybeCopy:
        return QStringLiteral("La photo « %1 » est arrivée seule avec la date de son appareil : si une copie de carte "
                              "commence par elle, les photos arrivées après elle iront après toute la carte. La prise "
                              "de vues attend %2 secondes pour le savoir%3.")
            .arg(nom, calme, attendent);
    case WatchedFolder::Wait::ArrivalLost:
        return QStringLiteral("La photo « %1 » est arrivée avec d'autres pendant que le système ne disait plus ce qui "
                              "arrivait dans le dossier de réception (trop de fichiers à la fois) : leur ordre "
                              "d'arrivée n'est pas connu. Elles seront rangées dans l'ordre de leur appareil quand "
                              "rien n'arrivera plus pendant %2 secondes%3.")
            .arg(nom, calme, attendent);
    case WatchedFolder::Wait::FoundAtStart:
        return QStringLiteral("La photo « %1 » est arrivée dans le dossier de réception juste avant le début de la prise "
                              "de vues : les photos trouvées au début seront nommées ensemble, chacune avec l'élève qui "
                              "la recevra, quand aucune n'aura changé pendant %2 secondes%3.")
            .arg(nom, calme, attendent);
    }
    // Reached only for a Wait value that no case above names; the caller then gets an empty line.
    return {};
}

AttentePrise::Dire AttentePrise::apres(const std::optional<WatchedFolder::Waiting>& attente, qint64 maintenant)
{
    // An empty Dire, both strings empty, when nothing holds the queue or the wait is younger than
    // kSayWaitingAfter; since and maintenant must come from the same clock for the difference to
    // mean anything.
    if (!attente || maintenant - attente->since < WatchedFolder::kSayWaitingAfter)
        return {};
    Dire dire{ligne(*attente), {}};
    // The box is only for a file a writer is still at, and only once it has waited
    // kDireEnBoiteApres. Comparing with ditEnBoite_ stops it from being shown again on every later
    // tick for the same file.
    if (attente->why == WatchedFolder::Wait::Written && maintenant - attente->since >= kDireEnBoiteApres
        && ditEnBoite_ != attente->file.rawPath) {
        // Only one file is remembered: once another file gets its box, the first would get a box
        // again if it came back to hold the queue.
        ditEnBoite_ = attente->file.rawPath;
        dire.boite = QStringLiteral("La photo « %1 » est ouverte en écriture par un autre programme depuis plus de "
                                    "trois minutes : la prise de vues l'attend, et les photos suivantes avec elle. "
                                    "Fermez ce programme, ou sortez ce fichier du dossier de réception %2.")
                         .arg(attente->file.name(), QDir::toNativeSeparators(etat::DossierHot));
    }
    return dire;
}

QString AttentePrise::dossierRemplace(const QString& dossier)
{
    return QStringLiteral("Le dossier de réception %1 n'est plus le dossier surveillé jusqu'ici (un disque a été monté "
                          "dessus, ou il a été remplacé, ou supprimé puis recréé) : il est surveillé de nouveau tel qu'il "
                          "est maintenant. Les photos qui s'y trouvent ne sont classées qu'une fois complètes et "
                          "refermées par le programme qui les écrit.")
        .arg(QDir::toNativeSeparators(dossier));
}

QStringList AttentePrise::sousDossiers(const QStringList& dossiers, const QString& hot)
{
    QStringList textes;
    for (const QString& dossier : dossiers) {
        // A folder already reported is skipped, so a caller may pass the same folders on every
        // look and only new ones produce a text.
        if (sousDossiersSignales_.contains(dossier))
            continue;
        sousDossiersSignales_ << dossier;
        textes << QStringLiteral("Le dossier %1 contient des photos qui ne seront pas classées : seules les photos posées "
                                 "directement dans le dossier de réception %2 sont prises, pas celles de ses "
                                 "sous-dossiers. Déplacez-les dans le dossier de réception pour les classer.")
                      .arg(QDir::toNativeSeparators(dossier), QDir::toNativeSeparators(hot));
    }
    return textes;
}

void AttentePrise::oublier()
{
    // Only the box memory is cleared; subfolders already reported stay silent after a restart.
    ditEnBoite_.clear();
}
