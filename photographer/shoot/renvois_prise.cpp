/*
 * Decides where a camera file goes once PrisesClassees may recognise it as a shot already filed: a
 * new shot goes to the marked student, and a known one goes back to its own student's slot on the
 * board or is refused with a message. confirme re-runs the recognition on freshly read bytes to
 * check the file did not change in between. laissee and partie keep, by raw path, the files that
 * stayed in the folder after being filed; laisseePour uses that record so remplacement can stay
 * silent for them.
 */
#include "photographer/shoot/renvois_prise.h"

#include <algorithm>

using Envoi = PrisesClassees::Envoi;

RenvoisPrise::Destin RenvoisPrise::destin(const camera_files::Entry& fichier, const std::vector<roster::Eleve>& planche,
                                          int marque)
{
    prises_.aJour();
    // slot starts as marque, so a new shot goes to the marked student; refus stays empty unless a
    // filed shot's student is missing.
    Destin destin{prises_.reconnaitre(fichier.rawPath), marque, {}};
    if (destin.reconnue.envoi == Envoi::Nouveau)
        return destin;
    const PrisesClassees::Prise& prise = destin.reconnue.prise;
    const auto sien =
        std::find_if(planche.begin(), planche.end(), [&](const roster::Eleve& eleve) { return eleve.cle == prise.cdeEleve; });
    // Index of the first board student whose cle matches the shot's cdeEleve. For example, a match
    // at position 2 of 3 gives slot 2, and no match gives -1.
    destin.slot = sien == planche.end() ? -1 : int(sien - planche.begin());
    if (destin.slot >= 0)
        return destin;
    // Off the board: slot stays -1. The message names the class when the roster still has the
    // student, and otherwise falls back to the names stored with the shot.
    if (const std::optional<roster::Eleve> eleve = roster::eleve(prise.cdeEleve))
        destin.refus = QStringLiteral("La photo « %1 » est celle déjà classée pour %2 %3 (classe %4), qui n'est pas sur la "
                                      "planche : elle n'a pas été classée de nouveau.")
                           .arg(fichier.name(), eleve->nom, eleve->prenom, eleve->classe);
    else
        destin.refus = QStringLiteral("La photo « %1 » est celle déjà classée pour %2 %3, qui n'est plus dans la base : "
                                      "elle n'a pas été classée de nouveau.")
                           .arg(fichier.name(), prise.nom, prise.prenom);
    return destin;
}

bool RenvoisPrise::confirme(const Reconnue& avant, QByteArrayView octets, const camera_files::Entry& fichier) const
{
    // The name is what follows the last '/'. For "/a/IMG.JPG" that is "IMG.JPG"; a path with no
    // '/' gives lastIndexOf -1, so mid(0) keeps the whole path.
    return prises_.reconnaitre(octets, fichier.rawPath.mid(fichier.rawPath.lastIndexOf('/') + 1)).memeQue(avant);
}

void RenvoisPrise::laissee(const QByteArray& rawPath, const QString& cdeEleve)
{
    // A second call for the same path overwrites the student kept for it.
    laissees_.insert(rawPath, cdeEleve);
}

void RenvoisPrise::partie(const QByteArray& rawPath)
{
    laissees_.remove(rawPath);
}

bool RenvoisPrise::laisseePour(const QByteArray& rawPath, const Reconnue& reconnue) const
{
    const auto laissee = laissees_.constFind(rawPath);
    // A new shot never counts. Otherwise the path must be recorded and its student must be the one
    // the shot was filed for.
    return reconnue.envoi != Envoi::Nouveau && laissee != laissees_.cend() && *laissee == reconnue.prise.cdeEleve;
}

QString RenvoisPrise::remplacement(const camera_files::Entry& fichier, const Reconnue& reconnue,
                                   const roster::Eleve& eleve) const
{
    // A file its writer was still at when it was filed was said to be filed again whole.
    if (laisseePour(fichier.rawPath, reconnue))
        return {};
    switch (reconnue.envoi) {
    case Envoi::PlusLong:
        return QStringLiteral("La photo « %1 » reprend, plus complète, celle déjà classée pour %2 %3 : elle la remplace.")
            .arg(fichier.name(), eleve.nom, eleve.prenom);
    case Envoi::Reecrite:
        return QStringLiteral("La photo « %1 » est celle déjà classée pour %2 %3, réécrite depuis par un autre programme "
                              "(même appareil, même numéro, même heure de prise de vues) : elle la remplace.")
            .arg(fichier.name(), eleve.nom, eleve.prenom);
    case Envoi::Nouveau:
    case Envoi::Identique:
        break;
    }
    return {};
}
