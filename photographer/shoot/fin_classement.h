#pragma once

#include "photographer/shoot/camera_files.h"
#include "photographer/shoot/capture.h"
#include "photographer/shoot/journal_classement.h"

#include <QList>
#include <QString>

#include <optional>

// The end of the shoot's filings, which outlives the screen that started them.
namespace fin_classement {

// The filings under way in this run, which a screen closed meanwhile lets finish: a screen opened
// again leaves their records to them.
int& enVol();

// The records of filings that ended (camera file removed, folder synced) in this run: dropped with
// the next record, or when the capture stops, rather than with a commit of their own in each tick.
// Lost in a crash, they are dropped by the next settling, which finds their camera files gone.
QList<qint64>& finis();

// What the end of a filing came to.
struct Fin {
    QString erreur;        // "" when all was done, else the French message
    bool agrandie = false; // the camera file grew after its bytes were read: its writer was still at it
    bool tenue = false;    // the camera file stayed: a program still holds it open for writing
};

// After the files were put in place: the student's row and the record's mark in one transaction,
// then the camera file leaves the watched folder, then the record goes. A record left is settled at
// the next tick or opening of the screen. lu is the version of the camera file whose bytes were filed.
Fin finir(const journal_classement::Classement& c, const capture::Filed& classee, const camera_files::Version& lu);

// What the end of a filing leaves to the screen.
struct Conclusion {
    QString erreur;        // "" when all was done, else the French message
    bool agrandie = false; // as Fin
    bool tenue = false;    // as Fin
    QString originalGarde; // where the archived original the picture replaced is kept, as shown; "" when none
};

// Once place() answered for c (its record's key set, "0" when it was never recorded): the records
// of earlier filings that c's record dropped leave finis(), finir, then the cut version of a shot
// that this one completes (its bytes `coupee`) leaves the originals kept, as it was never an original
// of its own. A filing that could not write says that the shoot stopped and what to do.
Conclusion conclure(const journal_classement::Classement& c, const QList<qint64>& aEffacer, const capture::Filed& classee,
                    const camera_files::Version& lu, const std::optional<digest::Fingerprint>& coupee,
                    const camera_files::Entry& fichier);

// Drops the records of the filings that ended.
void effacerFinis();

} // namespace fin_classement
