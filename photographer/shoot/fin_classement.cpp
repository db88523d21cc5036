/*
 * Finishes one filing of a camera file and keeps a shared record of the journal keys it has
 * completed. On failure, finir undoes what was written and erases the journal entry. On success,
 * it marks the entry done and removes the camera file only while it still holds the bytes that
 * were read. conclure wraps finir, settles the shared in-flight count and turns a failure into a
 * set-aside. effacerFinis later erases every completed key from the journal in one call.
 */
#include "photographer/shoot/fin_classement.h"

#include "common/database.h"
#include "common/report.h"
#include "photographer/shoot/set_aside.h"

#include <QDir>
#include <QFile>

namespace fin_classement {

// A function-local static, so every caller shares one count; conclure lowers it by one for each
// filing it concludes, whatever the outcome.
int& enVol()
{
    static int filings = 0;
    return filings;
}

// Keys whose filing is done, held until effacerFinis erases them from the journal.
QList<qint64>& finis()
{
    static QList<qint64> cles;
    return cles;
}

Fin finir(const journal_classement::Classement& c, const capture::Filed& classee, const camera_files::Version& lu)
{
    if (!classee.error.isEmpty()) {
        // Nothing of it is kept: the camera file stays for the student the photographer marks next.
        if (c.cle == 0)
            return {classee.error};
        const QString nonDefait = capture::undo(c.destinations, c.camera, c.photo, c.originalGarde);
        // If undoing fails, the entry is left in place and both messages are joined.
        if (!nonDefait.isEmpty())
            return {classee.error + u'\n' + nonDefait};
        try {
            journal_classement::effacer({c.cle});
        } catch (const db::Error& error) {
            return {classee.error + u'\n' + report::logged(error)};
        }
        return {classee.error};
    }
    try {
        if (!journal_classement::terminer(c))
            return {QStringLiteral("L'élève %1 %2 n'est plus dans la base : sa photo n'a pas été classée. La prise de "
                                   "vues est arrêtée.")
                        .arg(c.prenom, c.nom)};
        // Only the bytes filed leave: a new shot written under the same name meanwhile is taken as one.
        const camera_files::Removal retrait = camera_files::removeIfHolds(c.fichier, c.camera, lu);
        // The camera file stays, yet the filing counts as done: the key is recorded and the
        // outcome is passed back as flags.
        if (retrait == camera_files::Removal::Grown || retrait == camera_files::Removal::Held) {
            finis() << c.cle;
            return {{}, retrait == camera_files::Removal::Grown, retrait == camera_files::Removal::Held};
        }
        if (!camera_files::leftForGood(retrait))
            return {QStringLiteral("Le fichier %1 n'a pas pu être retiré du dossier de réception : la prise "
                                   "de vues est arrêtée.")
                        .arg(QDir::toNativeSeparators(QFile::decodeName(c.fichier)))};
    } catch (const db::Error& error) {
        return {report::logged(error)};
    }
    finis() << c.cle;
    return {};
}

Conclusion conclure(const journal_classement::Classement& c, const QList<qint64>& aEffacer, const capture::Filed& classee,
                    const camera_files::Version& lu, const std::optional<digest::Fingerprint>& coupee,
                    const camera_files::Entry& fichier)
{
    // Only a filing with a key drops aEffacer's keys from the pending list, so effacerFinis will
    // not erase them.
    if (c.cle != 0) {
        for (const qint64 fini : aEffacer)
            finis().removeOne(fini);
    }
    const Fin fin = finir(c, classee, lu);
    --enVol();
    Conclusion conclusion{fin.erreur, fin.agrandie, fin.tenue, {}};
    if (!classee.error.isEmpty()) {
        // The set-aside's answer replaces finir's message.
        conclusion.erreur = set_aside::arretClassement(fin.erreur, fichier, capture::dossiersDe(c.destinations));
        return conclusion;
    }
    const QByteArray garde = QFile::encodeName(classee.keptOriginal);
    // The cut original is removed only with no error and only while it still holds that
    // fingerprint; otherwise its path is reported.
    const bool coupeeRetiree = coupee && fin.erreur.isEmpty() && !garde.isEmpty() && capture::holds(garde, *coupee)
                            && camera_files::remove(garde);
    if (!classee.keptOriginal.isEmpty() && !coupeeRetiree)
        conclusion.originalGarde = QDir::toNativeSeparators(classee.keptOriginal);
    return conclusion;
}

void effacerFinis()
{
    // The list is cleared only when the erase succeeds, so a failed erase is retried on the next
    // call.
    if (!finis().isEmpty() && report::attempt([] { journal_classement::effacer(finis()); }))
        finis().clear();
}

} // namespace fin_classement
