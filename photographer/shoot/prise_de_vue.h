#pragma once

#include "common/dialogs.h"
#include "photographer/shoot/attente_prise.h"
#include "photographer/shoot/camera_files.h"
#include "photographer/shoot/capture.h"
#include "photographer/shoot/journal_classement.h"
#include "photographer/shoot/prises_classees.h"
#include "photographer/shoot/questions_prise.h"
#include "photographer/shoot/renvois_prise.h"
#include "photographer/shoot/watched_folder.h"
#include "photographer/data/roster.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class PlancheEleves;
class QTimer;

// The capture of the shooting screen: every second, and at once after each filing, it files the
// next complete picture of the watched folder for the student marked on the board, one picture at
// a time. What the screen shows of it is left to
// the screen, through the signals.
class PriseDeVue : public QObject {
    Q_OBJECT
public:
    PriseDeVue(PlancheEleves* planche, QObject* parent);
    ~PriseDeVue() override;

    // The watched folder is watched from now on, through stops, starts and class changes, so that a
    // shot dropped once a student is marked is known whole and closed at the first tick that finds it.
    void veiller();
    // Answers whether the capture started; when it cannot (a folder or a database that takes no
    // change), the photographer is told why. Camera files already waiting in the watched folder are
    // named to the photographer before any is filed.
    bool demarrer();
    // The capture stops; the watch goes on.
    void arreter();
    // The timer stops; what the watched folder showed is kept.
    void suspendre();
    bool enCours() const;

    // Settles the next filing a crash left in the journal, whatever the establishment; the others
    // follow, one after the other. Answers whether one was started (or a failure said).
    bool regler();
    // Runs ensuite once no filing is left to settle (at once when none is), and settles.
    void reglerPuis(std::function<void()> ensuite);
    // The capture tick, run by TimerHot every second: the watched folder is looked at off the
    // window's thread, and what it answers is filed.
    void TimerHot_Timer();
    // A tick, its question, its filing or a settling is under way.
    bool tourEnCours() const { return tickEnCours_; }
    void MNU_Test_Prise_vue_Click();
    // A hand position was chosen: a click on a student starts the capture.
    void sensChoisi();
    // The capture may start: a hand position was chosen, or the manual import is on.
    bool prete() const { return prete_; }
    // Returns whether the manual import is now on.
    bool basculerImportManuel();
    // The end of a class leaves the manual import.
    void finirImportManuel();
    // Pictures dropped by hand are filed as they are, unturned.
    bool importManuel() const { return importManuel_; }

Q_SIGNALS:
    void demarree();
    // A failed filing: the screen stops as Stop does.
    void arretDemande();
    // A camera file that is not filed could not be set aside either: the screen stops as Stop does,
    // but the student marked stays marked, as nobody got a picture.
    void arretSurFichier();
    // A filing left by a crash was settled: the board's pictures may have changed behind it.
    void classementRegle();
    void avancement(int valeur, bool visible);
    void marqueSuivante(int slot);
    // The line that says which camera file the capture waits for, and why; "" when none.
    void attente(const QString& ligne);
    // originauxGardes: where the archived originals that pictures of this
    // capture replaced were kept, since the last end of a class.
    void finDeClasse(const QStringList& originauxGardes);

private:
    // What a look-up of the watched folder found, off the window's thread.
    struct Regard {
        capture::WatchedFolder::Result resultat;
        QStringList sousDossiers; // when no candidate
    };
    // Says why the capture cannot start, and stops the screen's shoot; true when it can.
    bool peutDemarrer();
    // The files that landed so far are those asked about when the capture starts.
    void marquerDepart();
    // cdeEleve: the student marked at slot when the tick began, who gets what it found.
    void regardFait(const Regard& regard, int session, int slot, const QString& cdeEleve);
    // Asks what a look-up brought to ask before any filing.
    void questionFaite(const capture::WatchedFolder::Question& question, int slot);
    // The camera file that holds the queue, as the screen says it.
    void direAttente(const std::optional<capture::WatchedFolder::Waiting>& enAttente);
    // Asks question about fichiers; « Oui » lets them go in that order, « Non » sets them aside.
    void demander(const QString& question, const std::vector<capture::WatchedFolder::Candidate>& fichiers);
    // The camera file found: the student it goes to (back to its own when it is a shot filed
    // already), then its reading.
    void prendre(const capture::WatchedFolder::Candidate& fichier, int slot);
    // The camera file read: filed, unless the bytes read are a shot filed already unchanged.
    // envoi: what the file was found to be before it was read.
    void fichierLu(int slot, const roster::Eleve& eleve, const capture::WatchedFolder::Candidate& fichier,
                   const capture::Destinations& destinations, int degres, const capture::Prepared& lu,
                   const PrisesClassees::Reconnue& envoi);
    // A shot filed already for eleve, sent again unchanged: it leaves the folder, said with the others.
    void dejaClassee(const capture::WatchedFolder::Candidate& fichier, const roster::Eleve& eleve,
                     const PrisesClassees::Reconnue& envoi, const capture::Prepared& lu);
    // The next tick runs at once, as files may be waiting.
    void enchainer();
    // The camera file was read whole: the replacement question, then the filing, recorded first.
    // envoi: the shot filed that this one replaces, unasked, when it is one.
    void classer(int slot, const roster::Eleve& eleve, const capture::WatchedFolder::Candidate& fichier,
                 const capture::Destinations& destinations, int degres, const capture::Prepared& lu,
                 const PrisesClassees::Reconnue& envoi);
    // A camera file that will not be filed (refused for good, or a retake declined) leaves the
    // watched folder for nonClassees, so that it never holds up the next ones nor reaches another
    // student; refus says why it is not filed, said unless empty. Answers whether it left.
    bool setAside(const camera_files::Entry& fichier, const QString& nonClassees, const QString& refus,
                  dialogs::Icon icone);
    // Where the current establishment's camera files go when they are not filed.
    static QString nonClassees();
    // Who gets the next picture, as the messages end: "" when the capture is off or nobody is marked.
    QString suite() const;
    // agrandie: the name of the camera file that grew after its filing, to be filed again for the
    // same student; "" when it did not.
    void photoClassee(int slot, const roster::Eleve& eleve, const capture::Destinations& destinations,
                      const QString& erreur, const QString& agrandie = {});
    // Shows a box with the tick held, so that none starts meanwhile; false when this went away meanwhile.
    bool dire(const QString& texte, dialogs::Icon icone);

    PlancheEleves* planche_;
    QTimer* TimerHot_;
    // Shared with the look-up under way, which outlives a closed screen.
    std::shared_ptr<capture::WatchedFolder> watched_;
    AttentePrise attente_;
    PrisesClassees prises_;
    RenvoisPrise renvois_{prises_};
    AccordsPrise accords_;
    bool tickEnCours_ = false; // a tick, its question, its filing or a settling is under way
    int session_ = 0;          // counts the stops: a tick's answer from before one is dropped
    std::function<void()> apresReglement_; // what waits for every filing left to be settled
    QStringList originauxGardes_;
    bool prete_ = false;
    bool importManuel_ = false;
};
