#pragma once

#include "common/database.h"
#include "photographer/shoot/identite_prise.h"
#include "photographer/shoot/watched_folder.h"

#include <QByteArray>
#include <QString>

#include <memory>

// The shots filed for the establishment open, as the photographer database keeps them: each filing
// records its shot's identity with the student's row, so that it is known across a closing of the
// screen, a power cut and another day. A camera file that is one of them (a card copied in again, an
// upload resumed after its cut part was filed, a shot that a tool rewrote under its name) goes back
// to its student: it is never a picture of the student marked next.
class PrisesClassees {
public:
    struct Prise {
        qint64 cle = 0; // its record
        identite_prise::Identite identite;
        QString cdeEleve, nom, prenom; // the student it was filed for, named as then
    };
    // What a camera file is.
    enum class Envoi {
        Nouveau,   // a shot of its own
        Identique, // the very bytes of a shot filed
        PlusLong,  // a filed shot's bytes followed by more: the whole shot, of which a part was filed
        Reecrite,  // a filed shot that a tool rewrote since: the same body, counter and capture time
    };
    struct Reconnue {
        Envoi envoi = Envoi::Nouveau;
        Prise prise; // the shot filed it is, unless Nouveau
        // The same answer: the same shot filed in the same way, or none.
        bool memeQue(const Reconnue& autre) const { return envoi == autre.envoi && prise.cle == autre.prise.cle; }
    };

    // Records the identity of a shot filed for a student of codeEtab, within the transaction that
    // writes the student's row. Throws db::Error.
    static void inscrire(db::Database& base, const QString& codeEtab, const Prise& prise);

    // Reads what the base recorded for the establishment open since the last call: all of it at
    // first, or once another establishment is open. Throws db::Error.
    void aJour();

    // What the camera's bytes, read from the file named nom, are.
    Reconnue reconnaitre(QByteArrayView octets, const QByteArray& nom) const;
    // What the camera file at rawPath is as it stands, reading no more of it than it must; Nouveau
    // when it cannot be read.
    Reconnue reconnaitre(const QByteArray& rawPath) const;

    // What the watched folder must know of them to judge a batch, brought up to date first (a base
    // that cannot be read stops the shoot when the next file is taken).
    capture::WatchedFolder::Filed pourLeDossier();

private:
    class Registre;
    std::shared_ptr<const Registre> registre_;
    QString codeEtab_;
    qint64 derniere_ = 0;     // the last record read
    qint64 avantSeance_ = -1; // the records after this one were filed since the screen opened
};
