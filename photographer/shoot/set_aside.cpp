/*
 * Words for a shoot that stops, plus a program-wide list of camera files the photographer
 * declined. decliner first drops any earlier record of the same file and then appends, so each
 * file appears at most once. declinee and oublier match by Entry equality. arret and
 * arretClassement look at the target folders only after a failure: obstacle checks the nearest
 * existing folder with access() for write permission and with statvfs for free space, and dire
 * turns the result into a cause and a remedy.
 */
#include "photographer/shoot/set_aside.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <vector>

#include <sys/statvfs.h>
#include <unistd.h>

namespace set_aside {

namespace {

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The move gives no reason of its own: the folder is looked at once it failed, from the nearest
// of it and its parents that exists, as a folder not made yet fails through its parent.
struct Obstacle {
    enum class Genre { Inconnu, LectureSeule, DisquePlein };
    Genre genre = Genre::Inconnu;
    QString dossier;
};

Obstacle obstacle(const QString& dossier, qint64 taille)
{
    // Climbs parents until one is a directory; the root is its own absolutePath, so the loop stops
    // there.
    QString existant = QFileInfo(dossier).absoluteFilePath();
    while (!QFileInfo(existant).isDir() && QFileInfo(existant).absolutePath() != existant)
        existant = QFileInfo(existant).absolutePath();
    const QByteArray chemin = QFile::encodeName(existant);
    // Only these errno values mean read-only; any other failure of access() falls through to the
    // space check.
    if (::access(chemin.constData(), W_OK | X_OK) != 0 && (errno == EROFS || errno == EACCES || errno == EPERM))
        return {Obstacle::Genre::LectureSeule, existant};
    struct statvfs disque {};
    // If statvfs fails, the obstacle stays unknown.
    if (::statvfs(chemin.constData(), &disque) == 0) {
        // f_frsize of 0 is raised to 1 so the division below is safe from zero.
        const qint64 bloc = std::max<qint64>(qint64(disque.f_frsize), 1);
        // The file's blocks and one for the folder's entry.
        const qint64 besoin = (std::max<qint64>(taille, 0) + bloc - 1) / bloc * bloc + bloc;
        if (qint64(disque.f_bavail) * bloc < besoin)
            return {Obstacle::Genre::DisquePlein, existant};
    }
    return {Obstacle::Genre::Inconnu, existant};
}

std::vector<Declinee>& declinees()
{
    static std::vector<Declinee> fichiers;
    return fichiers;
}

} // namespace

QString decliner(const camera_files::Entry& fichier, const roster::Eleve& eleve, const QString& nonClassees)
{
    const QString refus = QStringLiteral("La photo « %1 » n'a pas remplacé celle de %2 %3 : elle n'a pas été classée.")
                              .arg(shown(fichier.path()), eleve.nom, eleve.prenom);
    // Clears any earlier record of the same file so a repeated decline is stored once.
    oublier(fichier);
    declinees().push_back({fichier, refus, nonClassees});
    return refus;
}

std::optional<Declinee> declinee(const camera_files::Entry& fichier)
{
    const auto it = std::find_if(declinees().begin(), declinees().end(),
                                 [&](const Declinee& d) { return d.fichier == fichier; });
    // Returns a copy of the first match, or nothing.
    return it == declinees().end() ? std::nullopt : std::optional<Declinee>(*it);
}

void oublier(const camera_files::Entry& fichier)
{
    std::erase_if(declinees(), [&](const Declinee& d) { return d.fichier == fichier; });
}

namespace {

// Why the obstacle stops the work (" : le dossier … est en lecture seule"), and what clears it.
struct Dire {
    QString cause, remede;
};

Dire dire(const Obstacle& o)
{
    switch (o.genre) {
    case Obstacle::Genre::LectureSeule:
        return {QStringLiteral(" : le dossier « %1 » est en lecture seule").arg(shown(o.dossier)),
                QStringLiteral("Rendez ce dossier accessible en écriture")};
    case Obstacle::Genre::DisquePlein:
        return {QStringLiteral(" : le disque qui porte « %1 » est plein").arg(shown(o.dossier)),
                QStringLiteral("Libérez de la place sur ce disque")};
    case Obstacle::Genre::Inconnu:
        break;
    }
    // An unknown obstacle has an empty cause, so the message adds nothing after the folder name.
    return {{}, QStringLiteral("Vérifiez ce dossier")};
}

} // namespace

QString arret(const QString& refus, const camera_files::Entry& fichier, const QString& dossier,
              const QString& dossierHot)
{
    // Probes the folder now, after the failed move, with the file's size as the space needed.
    const Dire d = dire(obstacle(dossier, fichier.size));
    return refus + u'\n'
           + QStringLiteral("Elle n'a pas pu être mise de côté dans « %1 »%2.\n").arg(shown(dossier), d.cause)
           + QStringLiteral("La prise de vues est arrêtée : tant que cette photo reste dans le dossier de réception, "
                            "les suivantes attendent.\n")
           + QStringLiteral("%1, ou retirez la photo « %2 » du dossier de réception « %3 », puis cliquez sur l'élève à "
                            "photographier pour reprendre la prise de vues.")
                 .arg(d.remede, fichier.name(), shown(dossierHot));
}

QString arretClassement(const QString& erreur, const camera_files::Entry& fichier, const QStringList& dossiers)
{
    Obstacle trouve;
    // Folders are tried in order and the first with a known obstacle wins; an empty list leaves it
    // unknown.
    for (const QString& dossier : dossiers) {
        if (const Obstacle o = obstacle(dossier, fichier.size); o.genre != Obstacle::Genre::Inconnu) {
            trouve = o;
            break;
        }
    }
    // With no obstacle found, the cause is empty and the remedy points at the establishment's
    // folders as a whole.
    const Dire d = trouve.genre == Obstacle::Genre::Inconnu
        ? Dire{{}, QStringLiteral("Vérifiez les dossiers de l'établissement")} : dire(trouve);
    return erreur + u'\n'
           + QStringLiteral("La prise de vues est arrêtée%1 ; la photo « %2 » reste dans le dossier de réception, et les "
                            "suivantes attendent.\n")
                 .arg(d.cause, fichier.name())
           + QStringLiteral("%1, puis cliquez sur l'élève à photographier pour reprendre la prise de vues.").arg(d.remede);
}

} // namespace set_aside
