/*
 * Turns camera files whose filing order is in doubt into the question put to the photographer, and
 * keeps what the photographer answered. `lignes` pairs each file with the student it would go to,
 * giving a shot filed already back to its own student. `causes` turns the found doubts into
 * sentences, and `liste` names the files. `auDepart` and `lot` join these into the question text.
 * `AccordsPrise` holds the capture start, the batches let go (as `keyOf` keys) and the shots sent
 * again that were set aside, until `direDejaClassees` says them once.
 */
#include "photographer/shoot/questions_prise.h"

#include "photographer/shoot/set_aside.h"

#include <QDateTime>
#include <QTimeZone>
#include <QDir>

#include <algorithm>

namespace questions_prise {

namespace {

// A question names this many files at most: the others follow in the same order.
constexpr int kMostNamed = 15;

// Nanoseconds are not shown. A capture time of 0 seconds reads "prise le 01/01/1970 à 00:00:00".
QString quand(const std::optional<exif::CaptureTime>& prise)
{
    if (!prise)
        return QStringLiteral("sans heure de prise de vues");
    // The camera's clock is read as written, without a time zone.
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(prise->seconds, QTimeZone::utc());
    return QStringLiteral("prise le %1 à %2").arg(moment.toString(u"dd/MM/yyyy"), moment.toString(u"HH:mm:ss"));
}

QString pour(const Ligne& ligne)
{
    // A shot filed already returns its own phrase here. Only `Non` falls through, to the student,
    // or to the next class when `eleve` is empty.
    switch (ligne.deja) {
    case Ligne::Deja::Non:
        break;
    case Ligne::Deja::Identique:
        return QStringLiteral("déjà classée pour %1 : pas classée de nouveau").arg(ligne.eleve);
    case Ligne::Deja::Remplace:
        return QStringLiteral("déjà classée pour %1 : remplace sa photo").arg(ligne.eleve);
    case Ligne::Deja::Ailleurs:
        return QStringLiteral("déjà classée pour %1, qui n'est pas sur la planche : mise de côté").arg(ligne.eleve);
    }
    return ligne.eleve.isEmpty() ? QStringLiteral("pour la classe suivante") : ligne.eleve;
}

QString liste(const std::vector<Ligne>& lignes)
{
    QStringList texte;
    for (const Ligne& ligne : lignes) {
        // The check comes before a file is added, so at most 15 files are named. With 20 files, 15
        // are named and the 16th line reads "… et 5 autres photos". With exactly 15 files, no
        // summary line is added.
        if (texte.size() == kMostNamed) {
            texte << QStringLiteral("… et %1 autres photos, dans l'ordre de l'appareil").arg(lignes.size() - kMostNamed);
            break;
        }
        texte << QStringLiteral("%1 (%2) → %3").arg(ligne.fichier, quand(ligne.prise), pour(ligne));
    }
    return texte.join(u'\n');
}

const QString kNon = QStringLiteral("(Non : elles sont mises de côté dans les photos non classées.)");

} // namespace

std::vector<Ligne> lignes(const std::vector<capture::WatchedFolder::Candidate>& fichiers,
                          const std::vector<roster::Eleve>& eleves, int slot, const PrisesClassees& prises)
{
    std::vector<Ligne> resultat;
    // A negative slot starts at the first student.
    size_t suivant = size_t(std::max(slot, 0));
    for (const capture::WatchedFolder::Candidate& fichier : fichiers) {
        Ligne ligne{fichier.file.name(), fichier.captured, {}, Ligne::Deja::Non};
        // A file recognised as filed already takes no turn: `suivant` is not advanced, so the next
        // new file still goes to the same student.
        if (const PrisesClassees::Reconnue deja = prises.reconnaitre(fichier.file.rawPath);
            deja.envoi != PrisesClassees::Envoi::Nouveau) {
            const auto sien = std::find_if(eleves.begin(), eleves.end(),
                                           [&](const roster::Eleve& eleve) { return eleve.cle == deja.prise.cdeEleve; });
            // The student is matched on `cle`. When the student is on the board, the current name
            // is shown. Otherwise the name recorded at filing is shown, and the line becomes
            // `Ailleurs`.
            ligne.eleve = sien == eleves.end() ? deja.prise.nom + u' ' + deja.prise.prenom : sien->nom + u' ' + sien->prenom;
            // Only the very same bytes count as `Identique`. Both `PlusLong` and `Reecrite`
            // replace the picture.
            ligne.deja = sien == eleves.end()                            ? Ligne::Deja::Ailleurs
                       : deja.envoi == PrisesClassees::Envoi::Identique ? Ligne::Deja::Identique
                                                                         : Ligne::Deja::Remplace;
        } else if (suivant < eleves.size()) {
            ligne.eleve = eleves[suivant].nom + u' ' + eleves[suivant].prenom;
            ++suivant;
        }
        resultat.push_back(ligne);
    }
    return resultat;
}

namespace {

// What made the order doubtful, as found: one sentence for each. ces: how the files are called.
QStringList causes(const camera_order::Doubts& doutes, const QString& ces)
{
    // `ces` must not be empty, as its first character is upper-cased; both callers pass a fixed
    // phrase. The capitalised form opens a sentence, and the plain one is used mid-sentence.
    QString Ces = ces;
    Ces[0] = Ces[0].toUpper();
    QStringList texte;
    if (doutes.twoBodies)
        texte << QStringLiteral("%1 viennent de plusieurs appareils, ou de deux appareils que leurs noms ne distinguent "
                                "pas (leurs numéros s'entremêlent), dont les horloges ne sont pas forcément à la même "
                                "heure : l'ordre de leurs prises de vues n'est pas sûr.")
                     .arg(Ces);
    if (doutes.counterWentBack)
        texte << QStringLiteral("Les numéros de l'appareil repartent en arrière au milieu de %1 (un compteur remis à "
                                "zéro, une autre carte), alors que ses heures se suivent : elles sont rangées dans "
                                "l'ordre de leurs heures de prise de vues.")
                     .arg(ces);
    if (doutes.clockChanged)
        texte << QStringLiteral("L'horloge de l'appareil a changé pendant %1 (deux photos dont les numéros se suivent "
                                "ont des heures qui reculent) : elles sont rangées dans l'ordre de leurs numéros.")
                     .arg(ces);
    if (doutes.takenBefore)
        texte << QStringLiteral("%1 ont été prises avant des photos déjà classées : les élèves photographiés "
                                "entre-temps n'ont peut-être pas reçu leurs photos.")
                     .arg(Ces);
    return texte;
}

} // namespace

QString auDepart(const std::vector<Ligne>& lignes, const camera_order::Doubts& doutes)
{
    const QStringList pourquoi = causes(doutes, QStringLiteral("ces photos"));
    // With no doubts, the reasons and their blank line are left out entirely. One file reads "une
    // photo"; three read "3 photos".
    return QStringLiteral("Le dossier de réception contenait déjà %1 avant le début de la prise de vues :\n%2\n\n%3"
                          "Les classer dans cet ordre, à partir de l'élève marqué ?\n%4")
        .arg(lignes.size() == 1 ? QStringLiteral("une photo") : QStringLiteral("%1 photos").arg(lignes.size()),
             liste(lignes), pourquoi.isEmpty() ? QString() : pourquoi.join(u'\n') + QStringLiteral("\n\n"), kNon);
}

QString lot(const camera_order::Doubts& doutes, const std::vector<Ligne>& lignes)
{
    return QStringLiteral("%1\n%2\n\nLes classer ainsi ?\n%3").arg(causes(doutes, QStringLiteral("ces photos copiées ensemble")).join(u'\n'), liste(lignes), kNon);
}

QString misesDeCote(const QStringList& fichiers, const QString& ou)
{
    return QStringLiteral("Ces photos n'ont pas été classées ; elles ont été mises de côté dans « %1 » :\n%2")
        .arg(QDir::toNativeSeparators(ou), fichiers.join(u'\n'));
}

} // namespace questions_prise

void AccordsPrise::depart(quint64 depart)
{
    // Clearing the approvals means any batch let go before the start is asked again, counted from
    // the student marked now.
    depart_ = depart;
    approuves_.clear();
}

AccordsPrise::Demande AccordsPrise::demande(const capture::WatchedFolder::Question& question,
                                            const std::vector<roster::Eleve>& eleves, int slot,
                                            const PrisesClassees& prises) const
{
    std::vector<Candidate> nommes;
    // Files declined already are left out of the names but stay in `demande.fichiers`. If all were
    // declined, the text stays empty, which tells the caller no question is needed.
    for (const Candidate& fichier : question.files) {
        if (!set_aside::declinee(fichier.file))
            nommes.push_back(fichier);
    }
    Demande demande{{}, question.files};
    if (nommes.empty())
        return demande;
    const std::vector<questions_prise::Ligne> lignes = questions_prise::lignes(nommes, eleves, slot, prises);
    demande.texte = question.why == capture::WatchedFolder::Question::Why::FoundAtStart
                      ? questions_prise::auDepart(lignes, question.doubts)
                      : questions_prise::lot(question.doubts, lignes);
    return demande;
}

void AccordsPrise::accepter(const std::vector<Candidate>& fichiers)
{
    QByteArrayList montres;
    // Files are kept by their `keyOf` key, in the order shown, so an approval can be checked
    // against the files when they are filed.
    for (const Candidate& fichier : fichiers)
        montres << capture::WatchedFolder::keyOf(fichier);
    approuves_.push_back(montres);
}

void AccordsPrise::dejaClassee(const QString& fichier, const roster::Eleve& eleve)
{
    dejaClassees_ << QStringLiteral("« %1 », déjà classée pour %2 %3").arg(fichier, eleve.nom, eleve.prenom);
}

QString AccordsPrise::direDejaClassees(const QString& ou)
{
    if (dejaClassees_.isEmpty())
        return {};
    // `std::exchange` empties the list as it is read, so each set-aside shot is reported only
    // once.
    return QStringLiteral("Ces photos avaient déjà été classées : elles n'ont pas été classées de nouveau, et ont été "
                          "mises de côté dans « %1 ».\n%2")
        .arg(QDir::toNativeSeparators(ou), std::exchange(dejaClassees_, {}).join(u'\n'));
}
