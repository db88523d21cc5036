#include "photographer/shoot/prises_classees.h"

#include "photographer/shoot/camera_order.h"

#include <algorithm>

void PrisesClassees::classee(const capture::WatchedFolder::Candidate& fichier, const digest::Fingerprint& camera,
                             const roster::Eleve& eleve, const QString& nonClassees)
{
    const QByteArray& chemin = fichier.file.rawPath;
    const camera_order::Shot shot{fichier.captured, fichier.file.modified, chemin.mid(chemin.lastIndexOf('/') + 1),
                                  fichier.camera};
    const Prise prise{camera,     fichier.head, chemin,      fichier.captured, camera_order::bodyOf(shot),
                      eleve.cle, eleve.nom,    eleve.prenom, nonClassees,      false};
    std::erase_if(prises_, [&](const Prise& p) { return p.head == prise.head && p.cdeEleve == prise.cdeEleve; });
    prises_.push_back(prise);
}

void PrisesClassees::enAttente(const QByteArray& fichier)
{
    for (Prise& prise : prises_) {
        if (prise.fichier == fichier)
            prise.enAttente = true;
    }
}

std::optional<PrisesClassees::Prise> PrisesClassees::parTete(const capture::WatchedFolder::Candidate& fichier) const
{
    // The latest filing of those bytes tells whose they are now.
    const auto found = std::find_if(prises_.rbegin(), prises_.rend(), [&](const Prise& prise) {
        return prise.head.known() && prise.head == fichier.head && prise.camera.size <= fichier.file.size;
    });
    return found == prises_.rend() ? std::nullopt : std::optional<Prise>(*found);
}

PrisesClassees::Envoi PrisesClassees::comparer(const QByteArray& octets, const Prise& prise)
{
    if (octets.size() < prise.camera.size
        || digest::fingerprint(QByteArray::fromRawData(octets.constData(), prise.camera.size)) != prise.camera)
        return Envoi::Nouveau;
    return octets.size() == prise.camera.size ? Envoi::Identique : Envoi::PlusLong;
}

capture::WatchedFolder::Filed PrisesClassees::pourLeDossier() const
{
    capture::WatchedFolder::Filed filed;
    for (const Prise& prise : prises_) {
        filed.heads.insert(prise.head.digest);
        if (prise.captured) {
            const auto latest = filed.latest.constFind(prise.body);
            if (latest == filed.latest.cend() || *latest < *prise.captured)
                filed.latest.insert(prise.body, *prise.captured);
        }
    }
    return filed;
}
