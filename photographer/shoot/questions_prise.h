#pragma once

#include "photographer/data/roster.h"
#include "photographer/shoot/prises_classees.h"
#include "photographer/shoot/watched_folder.h"

#include <QByteArrayList>
#include <QString>

#include <optional>
#include <vector>

// The questions the shoot asks before it files camera files whose order it cannot be sure of, and
// the words that answer them: each file named with its capture time and the student it would go to.
namespace questions_prise {

// One camera file of a question: its name and capture time, and to whom it would go.
struct Ligne {
    QString fichier;
    std::optional<exif::CaptureTime> prise;
    QString eleve; // "" past the end of the class: it waits for the next one
    // A shot filed already for eleve, sent again: what becomes of it.
    enum class Deja {
        Non,
        Identique, // the same bytes: not filed again
        Remplace,  // longer, or rewritten: it replaces eleve's picture
        Ailleurs,  // eleve is not on the board: set aside
    };
    Deja deja = Deja::Non;
};

// fichiers in the order they would be filed, from the student marked at slot of eleves on; a shot
// filed already (prises) goes back to its own student and takes nobody else's turn.
std::vector<Ligne> lignes(const std::vector<capture::WatchedFolder::Candidate>& fichiers,
                          const std::vector<roster::Eleve>& eleves, int slot, const PrisesClassees& prises);

// Camera files were in the watched folder before the shoot started, their order in doubt for the
// reasons `doutes` gives, if any: filed from the student marked?
QString auDepart(const std::vector<Ligne>& lignes, const camera_order::Doubts& doutes = {});
// A batch whose order is in doubt, for the reasons found: filed in this order?
QString lot(const camera_order::Doubts& doutes, const std::vector<Ligne>& lignes);
// The files set aside after a « Non »; where: the folder.
QString misesDeCote(const QStringList& fichiers, const QString& ou);

} // namespace questions_prise

// What the capture must ask the photographer before it files, and what they answered.
class AccordsPrise {
public:
    using Candidate = capture::WatchedFolder::Candidate;

    // The capture starts: the camera files that landed up to `depart` are named together before any
    // is filed; what was let go before is asked again, from the student marked now.
    void depart(quint64 depart);
    std::optional<quint64> departs() const { return depart_; }
    // The words of the question a look brought, and the files it lets go once answered « Oui »:
    // every file of the question, in its order, though a file the photographer declined already
    // (it only ever goes aside) is not named. texte is "" when no file is left to name.
    struct Demande {
        QString texte;
        std::vector<Candidate> fichiers;
    };
    Demande demande(const capture::WatchedFolder::Question& question, const std::vector<roster::Eleve>& eleves,
                    int slot, const PrisesClassees& prises) const;
    // The photographer let them go in the order named.
    void accepter(const std::vector<Candidate>& fichiers);
    const std::vector<QByteArrayList>& approuves() const { return approuves_; }

    // A shot filed already for eleve, sent again unchanged, was set aside.
    void dejaClassee(const QString& fichier, const roster::Eleve& eleve);
    // What to say of the shots sent again set aside in `ou` since it was last said; "" when none.
    QString direDejaClassees(const QString& ou);

private:
    std::vector<QByteArrayList> approuves_; // each list by capture::WatchedFolder::keyOf, in the order shown
    std::optional<quint64> depart_;
    QStringList dejaClassees_;
};
