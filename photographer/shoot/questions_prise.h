#pragma once

#include "photographer/data/roster.h"
#include "photographer/shoot/prises_classees.h"
#include "photographer/shoot/watched_folder.h"

#include <QString>

#include <vector>

// The questions the shoot asks before it files camera files whose order it cannot be sure of, and
// the words that answer them: each file named with its capture time and the student it would go to.
namespace questions_prise {

// One camera file of a question: its name and capture time, and to whom it would go.
struct Ligne {
    QString fichier;
    std::optional<exif::CaptureTime> prise;
    QString eleve;   // "" past the end of the class: it waits for the next one
    bool dejaClassee = false; // sent again: it goes to the student it went to, eleve
};

// fichiers in the order they would be filed, from the student marked at slot of eleves on; a shot
// sent again (prises) goes to its own student and takes nobody else's turn.
std::vector<Ligne> lignes(const std::vector<capture::WatchedFolder::Candidate>& fichiers,
                          const std::vector<roster::Eleve>& eleves, int slot, const PrisesClassees& prises);

// Camera files were in the watched folder before the shoot started: filed from the student marked?
QString auDepart(const std::vector<Ligne>& lignes);
// A batch whose order is in doubt, for that reason: filed in this order?
QString lot(capture::WatchedFolder::Question::Why why, const std::vector<Ligne>& lignes);
// The files set aside after a « Non »; where: the folder.
QString misesDeCote(const QStringList& fichiers, const QString& ou);

} // namespace questions_prise
