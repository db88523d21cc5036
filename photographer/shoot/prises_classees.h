#pragma once

#include "photographer/data/roster.h"
#include "photographer/shoot/watched_folder.h"

#include <QString>

#include <optional>
#include <vector>

// The shots filed since the shooting screen opened, and for whom. A camera file whose bytes begin
// with those of one of them is that shot sent again (an upload resumed after its cut part was filed,
// a card copied in a second time): it is never a picture of the student marked next.
class PrisesClassees {
public:
    struct Prise {
        digest::Fingerprint camera; // the camera's bytes filed
        digest::Fingerprint head;   // their first WatchedFolder::kHead bytes
        QByteArray fichier;         // the camera file they came from
        std::optional<exif::CaptureTime> captured;
        QByteArray body;            // camera_order::bodyOf
        QString cdeEleve, nom, prenom;
        QString nonClassees;        // where a file meant for this student goes when not filed
        bool enAttente = false;     // its camera file stayed, its writer still at it: said already
    };
    // What a camera file is, from its bytes.
    enum class Envoi {
        Nouveau,   // a shot of its own
        Identique, // the very bytes of a shot filed
        PlusLong,  // a filed shot's bytes followed by more: the whole shot, of which a part was filed
    };

    // The camera's bytes `camera` of fichier were filed for eleve; a longer version of a shot filed
    // replaces it.
    void classee(const capture::WatchedFolder::Candidate& fichier, const digest::Fingerprint& camera,
                 const roster::Eleve& eleve, const QString& nonClassees);
    // The filed shot whose camera file stayed because its writer was still at it.
    void enAttente(const QByteArray& fichier);

    // The filed shot a camera file may be sent again, from its head alone; nullopt when none.
    std::optional<Prise> parTete(const capture::WatchedFolder::Candidate& fichier) const;
    // What the bytes read from a camera file are against `prise`.
    static Envoi comparer(const QByteArray& octets, const Prise& prise);

    // What the watched folder must know of them to judge a batch.
    capture::WatchedFolder::Filed pourLeDossier() const;

private:
    std::vector<Prise> prises_;
};
