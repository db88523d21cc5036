#pragma once

#include "common/digest.h"
#include "photographer/shoot/exif.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// What tells one camera shot from every other, whatever became of its file since: the camera's own
// data (the body, the counter of its name, the capture time) and its bytes.
namespace identite_prise {

// How much of a shot's start narrows the search for it among the shots filed: a file begins with
// all the bytes of a filed shot only if it begins with their first kTete.
constexpr qint64 kTete = 4 * 1024;

struct Identite {
    QByteArray appareil;                    // camera_order::bodyOf
    QByteArray compteur;                    // camera_order::counterText of its name
    std::optional<exif::CaptureTime> prise; // when the camera took it
    digest::Fingerprint octets;             // the camera's bytes
    digest::Fingerprint tete;               // their first kTete bytes (all of them when fewer)
};

// The identity of the camera's bytes `octets`, read from the file named `nom`; empreinte is their
// fingerprint, taken already by whoever read them.
Identite de(QByteArrayView octets, const QByteArray& nom, const digest::Fingerprint& empreinte);
// What the camera's data (camera, from the file named nom) say of it, without its bytes.
Identite parLAppareil(const exif::Camera& camera, const QByteArray& nom);

// What names a shot by the camera's data alone: its body, its counter and its capture time, which no
// two shots of one body share; "" when the name has no counter or the bytes no capture time (a
// counter alone comes back with a new card, a time alone with a burst).
QByteArray declenchement(const Identite& identite);

// Whether the camera's bytes `camera` are the program's test picture, which is filed as often as it
// is asked for and so is never known as a shot filed.
bool photoTest(const digest::Fingerprint& camera);

} // namespace identite_prise
