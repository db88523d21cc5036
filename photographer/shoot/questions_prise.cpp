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
    size_t suivant = size_t(std::max(slot, 0));
    for (const capture::WatchedFolder::Candidate& fichier : fichiers) {
        Ligne ligne{fichier.file.name(), fichier.captured, {}, Ligne::Deja::Non};
        if (const PrisesClassees::Reconnue deja = prises.reconnaitre(fichier.file.rawPath);
            deja.envoi != PrisesClassees::Envoi::Nouveau) {
            const auto sien = std::find_if(eleves.begin(), eleves.end(),
                                           [&](const roster::Eleve& eleve) { return eleve.cle == deja.prise.cdeEleve; });
            ligne.eleve = sien == eleves.end() ? deja.prise.nom + u' ' + deja.prise.prenom : sien->nom + u' ' + sien->prenom;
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

QString auDepart(const std::vector<Ligne>& lignes)
{
    return QStringLiteral("Le dossier de réception contenait déjà %1 avant le début de la prise de vues :\n%2\n\n"
                          "Les classer dans cet ordre, à partir de l'élève marqué ?\n%3")
        .arg(lignes.size() == 1 ? QStringLiteral("une photo") : QStringLiteral("%1 photos").arg(lignes.size()),
             liste(lignes), kNon);
}

QString lot(capture::WatchedFolder::Question::Why why, const std::vector<Ligne>& lignes)
{
    using Why = capture::WatchedFolder::Question::Why;
    QString cause;
    switch (why) {
    case Why::TwoBodies:
        cause = QStringLiteral("Ces photos copiées ensemble viennent de plusieurs appareils, dont les horloges ne sont "
                               "pas forcément à la même heure : l'ordre de leurs prises de vues n'est pas sûr.");
        break;
    case Why::ClockChanged:
        cause = QStringLiteral("L'horloge de l'appareil a changé pendant ces photos copiées ensemble (leurs numéros et "
                               "leurs heures ne vont pas dans le même ordre) : elles sont rangées dans l'ordre de leurs "
                               "numéros.");
        break;
    case Why::TakenBefore:
        cause = QStringLiteral("Ces photos copiées ensemble ont été prises avant des photos déjà classées : les élèves "
                               "photographiés entre-temps n'ont peut-être pas reçu leurs photos.");
        break;
    }
    return QStringLiteral("%1\n%2\n\nLes classer ainsi ?\n%3").arg(cause, liste(lignes), kNon);
}

QString misesDeCote(const QStringList& fichiers, const QString& ou)
{
    return QStringLiteral("Ces photos n'ont pas été classées ; elles ont été mises de côté dans « %1 » :\n%2")
        .arg(QDir::toNativeSeparators(ou), fichiers.join(u'\n'));
}

} // namespace questions_prise

void AccordsPrise::depart(quint64 depart)
{
    depart_ = depart;
    demanderDepart_ = true;
}

std::optional<AccordsPrise::Demande> AccordsPrise::demande(const std::vector<Candidate>& file,
                                                           const std::optional<capture::WatchedFolder::Question>& question,
                                                           const std::vector<roster::Eleve>& eleves, int slot,
                                                           const PrisesClassees& prises)
{
    if (std::exchange(demanderDepart_, false)) {
        std::vector<Candidate> avant;
        for (const Candidate& fichier : file) {
            if (fichier.landed <= depart_ && !set_aside::declinee(fichier.file))
                avant.push_back(fichier);
        }
        if (!avant.empty())
            return Demande{questions_prise::auDepart(questions_prise::lignes(avant, eleves, slot, prises)), avant};
    }
    if (question)
        return Demande{questions_prise::lot(question->why, questions_prise::lignes(question->files, eleves, slot, prises)),
                       question->files};
    return std::nullopt;
}

void AccordsPrise::accepter(const std::vector<Candidate>& fichiers)
{
    for (const Candidate& fichier : fichiers)
        approuves_.insert(capture::WatchedFolder::keyOf(fichier));
}

void AccordsPrise::dejaClassee(const QString& fichier, const roster::Eleve& eleve)
{
    dejaClassees_ << QStringLiteral("« %1 », déjà classée pour %2 %3").arg(fichier, eleve.nom, eleve.prenom);
}

QString AccordsPrise::direDejaClassees(const QString& ou)
{
    if (dejaClassees_.isEmpty())
        return {};
    return QStringLiteral("Ces photos avaient déjà été classées : elles n'ont pas été classées de nouveau, et ont été "
                          "mises de côté dans « %1 ».\n%2")
        .arg(QDir::toNativeSeparators(ou), std::exchange(dejaClassees_, {}).join(u'\n'));
}
