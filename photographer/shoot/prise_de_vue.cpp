#include "photographer/shoot/prise_de_vue.h"

#include "common/database.h"
#include "common/dialogs.h"
#include "common/helpers.h"
#include "common/report.h"
#include "common/shell.h"
#include "common/wallclock.h"
#include "photographer/shoot/fin_classement.h"
#include "photographer/shoot/outils_hot.h"
#include "photographer/shoot/questions_prise.h"
#include "photographer/shoot/set_aside.h"
#include "photographer/shoot/planche_eleves.h"
#include "photographer/shoot/reglement_journal.h"
#include "photographer/data/dossiers_etab.h"
#include "photographer/data/base.h"
#include "photographer/data/etat.h"

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using journal_classement::Classement;

// Whether the student's own picture may be replaced: a namesake's files bear a number of their own.
bool remplacementAccepte(const capture::Destinations& destinations)
{
    return !FichierExiste(destinations.picture)
        || dialogs::message(QStringLiteral("Souhaitez vous remplacer l'image existante ?"), dialogs::Icon::Question,
                            dialogs::Buttons::YesNo) == dialogs::Answer::Yes;
}

} // namespace

PriseDeVue::PriseDeVue(PlancheEleves* planche, QObject* parent)
    : QObject(parent), planche_(planche), watched_(std::make_shared<capture::WatchedFolder>())
{
    TimerHot_ = new QTimer(this);
    TimerHot_->setObjectName(QStringLiteral("TimerHot"));
    TimerHot_->setInterval(1000);
    connect(TimerHot_, &QTimer::timeout, this, &PriseDeVue::TimerHot_Timer);
}

bool PriseDeVue::peutDemarrer()
{
    const QString refus = outils_hot::refusDemarrage();
    if (refus.isEmpty())
        return true;
    dialogs::message(refus, dialogs::Icon::Critical);
    Q_EMIT arretDemande();
    return false;
}

void PriseDeVue::veiller()
{
    if (!etat::DossierHot.isEmpty())
        watched_->watchFrom(etat::DossierHot);
}

void PriseDeVue::marquerDepart()
{
    accords_.depart(etat::DossierHot.isEmpty() ? 0 : watched_->watchFrom(etat::DossierHot));
}

bool PriseDeVue::demarrer()
{
    if (!peutDemarrer())
        return false;
    // A click that moves the mark while the capture runs starts nothing.
    if (!enCours())
        marquerDepart();
    TimerHot_->start();
    Q_EMIT demarree();
    return true;
}

PriseDeVue::~PriseDeVue()
{
    fin_classement::effacerFinis();
}

void PriseDeVue::arreter()
{
    TimerHot_->stop();
    ++session_;
    attente_.oublier();
    Q_EMIT attente({});
    fin_classement::effacerFinis();
}

void PriseDeVue::suspendre()
{
    TimerHot_->stop();
    ++session_;
    Q_EMIT attente({});
    fin_classement::effacerFinis();
}

bool PriseDeVue::enCours() const
{
    return TimerHot_->isActive();
}

bool PriseDeVue::regler()
{
    if (tickEnCours_ || fin_classement::enVol() > 0)
        return false;
    std::vector<Classement> restants;
    try {
        restants = journal_classement::restants();
    } catch (const db::Error& error) {
        photoClassee(-1, {}, {}, report::logged(error));
        return true;
    }
    const auto reste = std::find_if(restants.begin(), restants.end(),
                                    [](const Classement& c) { return !fin_classement::finis().contains(c.cle); });
    if (reste == restants.end()) {
        if (!apresReglement_)
            return false;
        // Held like a settling: the tick waits while it runs and asks.
        tickEnCours_ = true;
        QPointer<PriseDeVue> prise(this);
        std::exchange(apresReglement_, {})();
        if (prise)
            tickEnCours_ = false;
        return true;
    }
    tickEnCours_ = true;
    reglement_journal::regler(this, *reste, [this](const reglement_journal::Issue& issue) {
        QPointer<PriseDeVue> prise(this);
        // The board shows what was filed or undone before the photographer reads about it.
        Q_EMIT classementRegle();
        if (!prise)
            return;
        if (!issue.regle) {
            photoClassee(-1, {}, {}, issue.message);
            return;
        }
        if (!issue.message.isEmpty())
            dialogs::message(issue.message, dialogs::Icon::Information);
        if (!prise)
            return;
        tickEnCours_ = false;
        regler();
    });
    return true;
}

void PriseDeVue::reglerPuis(std::function<void()> ensuite)
{
    apresReglement_ = std::move(ensuite);
    regler();
}

void PriseDeVue::TimerHot_Timer()
{
    // Every filing a crash interrupted is settled before any new one.
    if (tickEnCours_ || regler())
        return;
    const int slot = planche_->marque();
    if (slot < 0 || etat::DossierHot.isEmpty())
        return;
    tickEnCours_ = true;
    capture::WatchedFolder::Filed filed = prises_.pourLeDossier();
    filed.approved = accords_.approuves();
    filed.startedAt = accords_.departs();
    // The look-up lists the folder and reads what changed in it: its cost grows with the folder and
    // the machine, never the window's. What it found is all in its result.
    capture::onWorker(this, [this, watched = watched_, dossier = etat::DossierHot, filed, session = session_, slot,
                             cle = planche_->eleves()[std::size_t(slot)].cle]() {
        Regard regard{watched->look(dossier, filed), {}};
        if (!regard.resultat.candidate)
            regard.sousDossiers = capture::foldersWithPictures(dossier);
        return std::function<void()>(
            [this, regard = std::move(regard), session, slot, cle] { regardFait(regard, session, slot, cle); });
    });
}

void PriseDeVue::regardFait(const Regard& regard, int session, int slot, const QString& cdeEleve)
{
    tickEnCours_ = false;
    // Stopped, or another class shown, meanwhile: the file waits for the student marked when the
    // capture starts again. A mark moved meanwhile takes the next one: this one came before.
    if (session != session_ || !enCours() || !planche_->montre(slot, cdeEleve))
        return;
    const capture::WatchedFolder::Result& resultat = regard.resultat;
    if (resultat.replaced && !dire(AttentePrise::dossierRemplace(etat::DossierHot), dialogs::Icon::Exclamation))
        return;
    if (resultat.question) {
        questionFaite(*resultat.question, slot);
        return;
    }
    if (!resultat.candidate) {
        if (const QString deja = accords_.direDejaClassees(nonClassees()); !deja.isEmpty() && !dire(deja, dialogs::Icon::Information))
            return;
        direAttente(resultat.waiting);
        for (const QString& texte : attente_.sousDossiers(regard.sousDossiers, etat::DossierHot)) {
            if (!dire(texte, dialogs::Icon::Information))
                return;
        }
        return;
    }
    Q_EMIT attente({});
    prendre(*resultat.candidate, slot);
}

void PriseDeVue::questionFaite(const capture::WatchedFolder::Question& question, int slot)
{
    const AccordsPrise::Demande demande = accords_.demande(question, planche_->eleves(), slot, prises_);
    if (!demande.texte.isEmpty()) {
        demander(demande.texte, demande.fichiers);
        return;
    }
    // None of them is named: each goes aside in its turn.
    accords_.accepter(demande.fichiers);
    enchainer();
}

void PriseDeVue::demander(const QString& question, const std::vector<capture::WatchedFolder::Candidate>& fichiers)
{
    Q_EMIT attente({});
    tickEnCours_ = true;
    QPointer<PriseDeVue> prise(this);
    const bool oui = dialogs::message(question, dialogs::Icon::Question, dialogs::Buttons::YesNo) == dialogs::Answer::Yes;
    if (!prise)
        return;
    tickEnCours_ = false;
    if (oui) {
        accords_.accepter(fichiers);
        enchainer();
        return;
    }
    QStringList misesDeCote;
    for (const capture::WatchedFolder::Candidate& fichier : fichiers) {
        if (!setAside(fichier.file, nonClassees(), {}, dialogs::Icon::Information))
            return;
        misesDeCote << fichier.file.name();
    }
    if (!dire(questions_prise::misesDeCote(misesDeCote, nonClassees()) + suite(), dialogs::Icon::Information))
        return;
    enchainer();
}

void PriseDeVue::prendre(const capture::WatchedFolder::Candidate& fichier, int slot)
{
    tickEnCours_ = true;
    if (const std::optional<set_aside::Declinee> d = set_aside::declinee(fichier.file)) {
        setAside(d->fichier, d->nonClassees, d->refus, dialogs::Icon::Information);
        return;
    }
    // A shot filed already goes back to its student, whoever is marked now.
    RenvoisPrise::Destin destin;
    int numero = 1;
    try {
        destin = renvois_.destin(fichier.file, planche_->eleves(), slot);
        if (!destin.refus.isEmpty()) {
            setAside(fichier.file, nonClassees(), destin.refus, dialogs::Icon::Exclamation);
            return;
        }
        slot = destin.slot;
        numero = roster::numero(etat::CodeEtabEnCours, planche_->eleves()[std::size_t(slot)].cle);
    } catch (const db::Error& error) {
        photoClassee(-1, {}, {}, report::logged(error));
        return;
    }
    const roster::Eleve eleve = planche_->eleves()[std::size_t(slot)];
    const capture::Destinations destinations = capture::destinations(
        dossiers_etab::de(etat::NomEtabEnCours), etat::ClasseEnCours, eleve.nom, eleve.prenom, eleve.cle, numero);
    const int degres = capture::rotationDegrees(etat::SensPriseDeVue, importManuel_);
    // The camera file is read and decoded once, off the window's thread; nothing is put in place
    // before the questions.
    capture::prepareAsync(
        this, fichier, degres, destinations,
        [this, slot, eleve, fichier, destinations, degres, envoi = destin.reconnue,
         session = session_](const capture::Prepared& lu) {
            // Stopped, or another class chosen, meanwhile: nothing was recorded or put in place, and the
            // file waits for the student marked when the capture starts again.
            if (session != session_ || !enCours()) {
                tickEnCours_ = false;
                return;
            }
            switch (lu.state) {
            case capture::Prepared::State::NotYet:
                tickEnCours_ = false;
                return;
            case capture::Prepared::State::Failed:
                photoClassee(slot, eleve, destinations,
                             set_aside::arretClassement(lu.error, fichier.file, capture::dossiersDe(destinations)));
                return;
            case capture::Prepared::State::Refused:
                setAside(fichier.file, destinations.unfiled, lu.error, dialogs::Icon::Exclamation);
                return;
            case capture::Prepared::State::Ready:
                fichierLu(slot, eleve, fichier, destinations, degres, lu, envoi);
                return;
            }
        });
}

void PriseDeVue::fichierLu(int slot, const roster::Eleve& eleve, const capture::WatchedFolder::Candidate& fichier,
                           const capture::Destinations& destinations, int degres, const capture::Prepared& lu,
                           const PrisesClassees::Reconnue& envoi)
{
    // Changed since it was looked at (rewritten, replaced): it is looked at again, so that it goes
    // where its bytes say.
    if (!renvois_.confirme(envoi, lu.original, fichier.file)) {
        tickEnCours_ = false;
        enchainer();
        return;
    }
    if (envoi.envoi == PrisesClassees::Envoi::Identique)
        dejaClassee(fichier, eleve, envoi, lu);
    else
        classer(slot, eleve, fichier, destinations, degres, lu, envoi);
}

void PriseDeVue::dejaClassee(const capture::WatchedFolder::Candidate& fichier, const roster::Eleve& eleve,
                             const PrisesClassees::Reconnue& envoi, const capture::Prepared& lu)
{
    // The camera file that a writer held open when it was filed, closed since with nothing added:
    // its bytes are filed already.
    if (renvois_.laisseePour(fichier.file.rawPath, envoi)
        && camera_files::leftForGood(camera_files::removeIfHolds(fichier.file.rawPath, lu.camera, lu.cameraVersion))) {
        renvois_.partie(fichier.file.rawPath);
        tickEnCours_ = false;
        enchainer();
        return;
    }
    if (!setAside(fichier.file, nonClassees(), {}, dialogs::Icon::Information))
        return;
    accords_.dejaClassee(fichier.file.name(), eleve);
    enchainer();
}

void PriseDeVue::direAttente(const std::optional<capture::WatchedFolder::Waiting>& enAttente)
{
    const AttentePrise::Dire dire = attente_.apres(enAttente, wallclock::steady());
    Q_EMIT attente(dire.ligne);
    if (!dire.boite.isEmpty())
        this->dire(dire.boite, dialogs::Icon::Exclamation);
}

bool PriseDeVue::dire(const QString& texte, dialogs::Icon icone)
{
    const bool tenu = std::exchange(tickEnCours_, true);
    QPointer<PriseDeVue> prise(this);
    dialogs::message(texte, icone);
    if (!prise)
        return false;
    tickEnCours_ = tenu;
    return true;
}

void PriseDeVue::enchainer()
{
    if (enCours())
        QMetaObject::invokeMethod(this, &PriseDeVue::TimerHot_Timer, Qt::QueuedConnection);
}

void PriseDeVue::classer(int slot, const roster::Eleve& eleve, const capture::WatchedFolder::Candidate& fichier,
                         const capture::Destinations& destinations, int degres, const capture::Prepared& lu,
                         const PrisesClassees::Reconnue& envoi)
{
    Q_EMIT avancement(1, true);
    // The question waits for an answer while events run: the screen may be closed meanwhile, and
    // this object with it. A shot filed already, whole now or rewritten, replaces the one filed
    // unasked.
    QPointer<PriseDeVue> prise(this);
    const int session = session_;
    const bool accepte = envoi.envoi != PrisesClassees::Envoi::Nouveau || remplacementAccepte(destinations);
    // Declined, the picture is the student's still: it is only ever set aside, whatever happened
    // meanwhile, so that the next student marked never gets it.
    const QString refus = accepte ? QString() : set_aside::decliner(fichier.file, eleve, destinations.unfiled);
    if (!prise)
        return;
    if (!accepte) {
        setAside(fichier.file, destinations.unfiled, refus, dialogs::Icon::Information);
        return;
    }
    if (session != session_ || !planche_->montre(slot, eleve.cle)) {
        tickEnCours_ = false;
        Q_EMIT avancement(1, false);
        return;
    }
    Classement c;
    c.fichier = fichier.file.rawPath;
    c.camera = lu.camera;
    c.photo = lu.pictureDigest;
    c.degres = degres;
    c.cdeEleve = eleve.cle;
    c.codeEtab = etat::CodeEtabEnCours;
    c.classe = etat::ClasseEnCours;
    c.nom = eleve.nom;
    c.prenom = eleve.prenom;
    c.destinations = destinations;
    c.originalGarde = capture::keptOriginalName(destinations);
    c.identite = identite_prise::de(lu.original, c.fichier.mid(c.fichier.lastIndexOf('/') + 1), lu.camera);
    Q_EMIT avancement(4, true);
    // The filing runs off the window's thread, recorded there while its files are written; its end
    // is handled even when the screen was closed meanwhile, so that the student's row and the
    // watched folder always agree with the files written.
    auto cle = std::make_shared<std::atomic<qint64>>(0);
    const QList<qint64> aEffacer = fin_classement::finis();
    ++fin_classement::enVol();
    capture::placeAsync(qApp, lu, destinations, c.originalGarde,
        [c, cle, aEffacer, chemin = base::cheminBase()]() -> QString {
            try {
                *cle = journal_classement::inscrire(chemin, c, aEffacer);
            } catch (const db::Error& error) {
                return report::logged(error);
            }
            return {};
        },
        [prise, slot, eleve, c, cle, aEffacer, destinations, fichier, envoi,
         version = lu.cameraVersion](const capture::Filed& classee) mutable {
            c.cle = *cle;
            // Only a cut part is no original of its own: a shot rewritten keeps its camera's bytes.
            const fin_classement::Conclusion fin = fin_classement::conclure(
                c, aEffacer, classee, version,
                envoi.envoi == PrisesClassees::Envoi::PlusLong ? std::optional(envoi.prise.identite.octets) : std::nullopt,
                fichier.file);
            if (!prise) {
                if (!fin.erreur.isEmpty())
                    dialogs::message(fin.erreur, dialogs::Icon::Critical);
                return;
            }
            if (!fin.originalGarde.isEmpty())
                prise->originauxGardes_ << fin.originalGarde;
            const QString remplacee = fin.erreur.isEmpty() ? prise->renvois_.remplacement(fichier.file, envoi, eleve) : QString();
            if (fin.erreur.isEmpty() && (fin.agrandie || fin.tenue))
                prise->renvois_.laissee(c.fichier, eleve.cle);
            else if (fin.erreur.isEmpty())
                prise->renvois_.partie(c.fichier);
            if (!remplacee.isEmpty() && !prise->dire(remplacee, dialogs::Icon::Information))
                return;
            prise->photoClassee(slot, eleve, destinations, fin.erreur, fin.agrandie ? fichier.file.name() : QString());
        });
}

bool PriseDeVue::setAside(const camera_files::Entry& fichier, const QString& nonClassees, const QString& refus,
                          dialogs::Icon icone)
{
    Q_EMIT avancement(0, false);
    QString echec;
    const QString ou = camera_files::setAside(fichier.rawPath, nonClassees, echec);
    QPointer<PriseDeVue> prise(this);
    if (ou.isEmpty()) {
        Q_EMIT arretSurFichier();
        report::failure(set_aside::arret(refus.isEmpty() ? QStringLiteral("La photo « %1 » n'a pas été classée.")
                                                                .arg(fichier.name())
                                                          : refus,
                                         fichier, nonClassees, etat::DossierHot),
                        echec);
    } else {
        set_aside::oublier(fichier);
        // The capture goes on: the student who got nothing is still marked for the next picture.
        if (!refus.isEmpty())
            dialogs::message(refus + QStringLiteral(" Elle a été mise de côté dans « %1 ».").arg(QDir::toNativeSeparators(ou))
                                 + suite(),
                             icone);
    }
    if (!prise)
        return false;
    tickEnCours_ = false;
    if (ou.isEmpty())
        return false;
    if (!refus.isEmpty())
        enchainer();
    return true;
}

QString PriseDeVue::nonClassees()
{
    return capture::unfiledFolder(dossiers_etab::de(etat::NomEtabEnCours));
}

QString PriseDeVue::suite() const
{
    const int slot = planche_->marque();
    if (!enCours() || slot < 0)
        return {};
    const roster::Eleve& eleve = planche_->eleves()[std::size_t(slot)];
    return QStringLiteral(" La prochaine photo ira à %1 %2.").arg(eleve.nom, eleve.prenom);
}

void PriseDeVue::photoClassee(int slot, const roster::Eleve& eleve, const capture::Destinations& destinations,
                              const QString& erreur, const QString& agrandie)
{
    tickEnCours_ = false;
    Q_EMIT avancement(0, false);
    if (!erreur.isEmpty()) {
        Q_EMIT arretDemande();
        dialogs::message(erreur, dialogs::Icon::Critical);
        return;
    }
    // The board may have been rebuilt meanwhile: the picture goes to the
    // student's slot only while that slot still shows the student.
    const bool memeCase = planche_->montre(slot, eleve.cle);
    if (memeCase)
        planche_->afficherPhoto(slot, destinations.picture);
    if (!agrandie.isEmpty()) {
        // Its writer was still at it: the same student gets the whole picture, the mark stays.
        if (!dire(QStringLiteral("La photo « %1 » était encore en cours d'écriture quand elle a été classée pour %2 %3 : "
                                 "elle sera classée de nouveau pour %2 %3, entière, dès qu'elle sera complète.")
                      .arg(agrandie, eleve.nom, eleve.prenom),
                  dialogs::Icon::Information))
            return;
        enchainer();
        return;
    }
    // The mark moves on only when the capture is still on and nobody moved it.
    if (!memeCase || !enCours() || planche_->marque() != slot)
        return;
    if (slot + 1 > planche_->dernierIndice()) {
        Q_EMIT finDeClasse(std::exchange(originauxGardes_, {}));
        return;
    }
    Q_EMIT marqueSuivante(slot + 1);
    // A card dumped at once files as fast as its pictures decode.
    enchainer();
}

void PriseDeVue::MNU_Test_Prise_vue_Click()
{
    if (planche_->marque() < 0 || etat::DossierHot.isEmpty() || !peutDemarrer())
        return;
    // The test shot lands once the capture has started: it is never asked about as a file left
    // waiting.
    if (!enCours())
        marquerDepart();
    if (const QString echec = outils_hot::copierPhotoTest(); !echec.isEmpty()) {
        dialogs::message(echec, dialogs::Icon::Critical);
        return;
    }
    TimerHot_->start();
    Q_EMIT demarree();
}

void PriseDeVue::sensChoisi()
{
    prete_ = true;
}

bool PriseDeVue::basculerImportManuel()
{
    importManuel_ = !importManuel_;
    prete_ = importManuel_;
    if (importManuel_)
        shell::openOrReport(etat::DossierHot);
    return importManuel_;
}

void PriseDeVue::finirImportManuel()
{
    importManuel_ = false;
}
