#pragma once

#include "photographer/data/roster.h"
#include "photographer/shoot/camera_files.h"
#include "photographer/shoot/prises_classees.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <vector>

// A camera file that is a shot filed already for the establishment (PrisesClassees): the student it
// goes back to whoever is marked, and what the photographer reads of it.
class RenvoisPrise {
public:
    using Reconnue = PrisesClassees::Reconnue;

    explicit RenvoisPrise(PrisesClassees& prises) : prises_(prises) {}

    // Where the camera file goes as it stands: back to its student's slot of `planche` when it is a
    // shot filed, else to the student marked at `marque`.
    struct Destin {
        Reconnue reconnue;
        int slot = -1;
        QString refus; // not "": a shot filed whose student is not on the board, set aside; why
    };
    // Throws db::Error.
    Destin destin(const camera_files::Entry& fichier, const std::vector<roster::Eleve>& planche, int marque);

    // Whether the camera's bytes read from the file are still what destin() found of it: when not, it
    // changed meanwhile, and is looked at again.
    bool confirme(const Reconnue& avant, QByteArrayView octets, const camera_files::Entry& fichier) const;

    // The camera file stayed after its filing for cdeEleve (its writer was still at it); it left.
    void laissee(const QByteArray& rawPath, const QString& cdeEleve);
    void partie(const QByteArray& rawPath);
    // Whether the camera file is one that stayed in this run after the shot it is was filed from it:
    // its bytes coming back unchanged leave unsaid, and the rest of it was promised already.
    bool laisseePour(const QByteArray& rawPath, const Reconnue& reconnue) const;

    // What the photographer reads once the camera file replaced the shot filed for eleve; "" when
    // nothing is left to say.
    QString remplacement(const camera_files::Entry& fichier, const Reconnue& reconnue, const roster::Eleve& eleve) const;

private:
    PrisesClassees& prises_;
    QHash<QByteArray, QString> laissees_; // raw path -> the student whose shot was filed from it
};
