/*
 * Builds a shot's identity from its camera data and its bytes, and the key that names a shot by
 * the camera's data alone. de starts from parLAppareil, which leaves both fingerprints empty, and
 * then fills them in. declenchement joins the body, the counter and the capture time with NUL
 * bytes between them.
 */
#include "photographer/shoot/identite_prise.h"

#include "photographer/shoot/camera_order.h"
#include "photographer/shoot/outils_hot.h"

#include <QFile>

#include <algorithm>

namespace identite_prise {

Identite parLAppareil(const exif::Camera& camera, const QByteArray& nom)
{
    return {camera_order::bodyOf({camera.captured, {}, nom, camera.body}), camera_order::counterText(nom),
            camera.captured, {}, {}};
}

Identite de(QByteArrayView octets, const QByteArray& nom, const digest::Fingerprint& empreinte)
{
    Identite identite = parLAppareil(exif::cameraOf(octets), nom);
    identite.octets = empreinte;
    // A 1000-byte file is fingerprinted whole here, while a 10 MB one is fingerprinted on its
    // first 4096 bytes only.
    identite.tete = digest::fingerprint(octets.first(std::min<qsizetype>(octets.size(), kTete)));
    return identite;
}

QByteArray declenchement(const Identite& identite)
{
    if (!identite.prise || identite.compteur.isEmpty())
        return {};
    return identite.appareil + '\0' + identite.compteur + '\0' + QByteArray::number(identite.prise->seconds) + '.'
         + QByteArray::number(identite.prise->nanoseconds);
}

bool photoTest(const digest::Fingerprint& camera)
{
    return digest::holds(QFile::encodeName(outils_hot::photoTest()), camera);
}

} // namespace identite_prise
