/*
 * The screen where the photographer picks a class and then shoots its students. ChoixClasse first
 * shows the establishment's classes as buttons in a scrolling frame. Picking one swaps them for a
 * board of the class's students, with a top band for the shooting direction and the stop button,
 * and a right-hand panel for adding or moving students. Capture runs in PriseDeVue (prise_), whose
 * signals drive the board's mark, the progress, the waiting line and the end of class. The screen
 * mostly turns menu entries on and off and stops capture whenever the board changes under the
 * mark. The current establishment, class and direction live in etat, which this screen writes and
 * reads.
 */
#include "photographer/shoot/choix_classe.h"

#include "common/database.h"
#include "common/dialogs.h"
#include "common/paths.h"
#include "common/report.h"
#include "common/text.h"
#include "common/ui/layout.h"
#include "photographer/data/dossiers_etab.h"
#include "photographer/data/etat.h"
#include "photographer/data/noms_photos.h"
#include "photographer/data/roster.h"
#include "photographer/deliveries/menus_livraison.h"
#include "photographer/prices/form_tarif_etab.h"
#include "photographer/shoot/bandeau_prise.h"
#include "photographer/shoot/boutons_classe.h"
#include "photographer/shoot/changement_classe.h"
#include "photographer/shoot/hot_folder.h"
#include "photographer/shoot/outils_hot.h"
#include "photographer/shoot/panneau_eleve.h"
#include "photographer/shoot/planche_eleves.h"
#include "photographer/shoot/prise_de_vue.h"
#include "photographer/ui/propos.h"

#include <QAction>
#include <QDir>
#include <QHideEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace {

constexpr unsigned kFond = 0xF8F8F8;
constexpr unsigned kBordeaux = 0x000080;
// Extents in the units that layout::px converts to pixels: the band's height, which is also where
// the waiting line and the image area start, and the right-hand panel's width and top, both used
// by disposer().
constexpr int kHautHaut = 1080;       // top band
constexpr int kLargeurDroite = 2415;  // right-hand panel
constexpr int kTopDroite = 960;
constexpr unsigned kFondAttente = 0xC0FFFF; // pale yellow: a notice, not an error
// Smallest extent of the images frame: ajusterCadre() only grows it to hold the class buttons or
// the board, never below this.
constexpr QSize kCadreImages{13455, 8175};

// The archive folders are made before the first picture, so that a drive
// that refuses them is told at once rather than at the first capture.
void creerDossierArchive(const QString& dossier)
{
    // A failure is only reported; the caller goes on, and capture is not stopped.
    if (!paths::ensureFolder(dossier))
        dialogs::message(QStringLiteral("Le dossier d'archive %1 n'a pas pu être créé : les photos ne pourront pas "
                                        "y être archivées.").arg(QDir::toNativeSeparators(dossier)),
                         dialogs::Icon::Exclamation);
}

// Another window or program removed the student meanwhile: the board is read again.
void eleveDisparu()
{
    dialogs::message(QStringLiteral("Cet élève n'est plus dans la base : la liste de la classe est relue."),
                     dialogs::Icon::Exclamation);
}

} // namespace

// Order matters: construireCadre() makes planche_ before PriseDeVue is given it, and bandeau_,
// panneau_ and menus_ must exist before the connecter* calls wire them.
ChoixClasse::ChoixClasse() : Form(QStringLiteral("ChoixClasse"))
{
    setWindowTitle(QStringLiteral("Choix de la classe..."));
    setFont(layout::font(QStringLiteral("Verdana"), 9.75, false));
    auto* centre = new QWidget(this);
    setCentralWidget(centre);
    layout::setBackground(centre, kFond);

    bandeau_ = new BandeauPrise(centre);
    layout::place(bandeau_, 0, 0, 24615, kHautHaut);
    connect(bandeau_, &BandeauPrise::Bt_Start_Click, this, &ChoixClasse::Bt_Start_Click);
    connect(bandeau_, &BandeauPrise::OptionMain_Click, this, &ChoixClasse::OptionMain_Click);
    construireCadre();
    // Above the board, where the photographer looks for the next picture.
    LbAttente_ = layout::caption(centre, QStringLiteral("LbAttente"), {});
    LbAttente_->setWordWrap(true);
    LbAttente_->setMargin(layout::px(45));
    layout::setBackground(LbAttente_, kFondAttente);
    layout::setTextColour(LbAttente_, kBordeaux);
    // Hidden until direAttente() receives a non-empty line.
    LbAttente_->hide();
    panneau_ = new PanneauEleve(centre);
    prise_ = new PriseDeVue(planche_, this);
    menus_ = std::make_unique<MenusPriseDeVue>(menuBar(), this);
    connecterPrise();
    connecterPanneau();
    connecterMenus();

    // The menu bar's height is added so the central widget gets the full laid-out extent.
    resize(layout::px(16170), layout::px(9495) + menuBar()->sizeHint().height());
}

void ChoixClasse::construireCadre()
{
    zoneImages_ = new QScrollArea(centralWidget());
    zoneImages_->setObjectName(QStringLiteral("ZoneImages"));
    zoneImages_->setFrameShape(QFrame::NoFrame);
    zoneImages_->horizontalScrollBar()->setObjectName(QStringLiteral("HScroll1"));
    zoneImages_->verticalScrollBar()->setObjectName(QStringLiteral("VScroll1"));
    // Not resizable: the frame keeps the size ajusterCadre() gives it, and the scroll bars appear
    // when that exceeds the viewport.
    zoneImages_->setWidgetResizable(false);
    layout::setBackground(zoneImages_->viewport(), 0xFFFFFF);

    FrameImages_ = new QWidget;
    FrameImages_->setObjectName(QStringLiteral("FrameImages"));
    layout::setBackground(FrameImages_, 0xFFFFFF);
    FrameImages_->resize(layout::px(kCadreImages.width()), layout::px(kCadreImages.height()));
    zoneImages_->setWidget(FrameImages_);

    LabelClasse_ = layout::caption(FrameImages_, QStringLiteral("LabelClasse"), {});
    LabelClasse_->setFont(layout::font(QStringLiteral("Verdana"), 9.75, true));
    layout::setTextColour(LabelClasse_, kBordeaux);
    LabelClasse_->move(0, 0);
    // Shown only while a class is chosen; relireClasse() uses its visibility to tell whether a
    // board is on screen.
    LabelClasse_->hide();
    boutons_ = new BoutonsClasse(FrameImages_);
    connect(boutons_, &BoutonsClasse::choisie, this, &ChoixClasse::Bt_Classe_Click);
    planche_ = new PlancheEleves(FrameImages_);
    connect(planche_, &PlancheEleves::clicGauche, this, &ChoixClasse::Photo_Click);
    connect(planche_, &PlancheEleves::clicDroit, this, &ChoixClasse::Photo_MouseDown);
}

void ChoixClasse::connecterPrise()
{
    connect(prise_, &PriseDeVue::demarree, this, &ChoixClasse::captureDemarree);
    // Index 1 is the stop path of Bt_Start_Click(), the same as pressing Stop.
    connect(prise_, &PriseDeVue::arretDemande, this, [this] { Bt_Start_Click(1); });
    // The mark is read before stopping because arreterCapture() clears it with marquer(-1); it is
    // set back afterwards so the same student stays pointed at.
    connect(prise_, &PriseDeVue::arretSurFichier, this, [this] {
        const int marque = planche_->marque();
        Bt_Start_Click(1);
        marquer(marque);
    });
    // Settled filings may have changed students' pictures, so the board is read again.
    connect(prise_, &PriseDeVue::classementRegle, this, &ChoixClasse::relireClasse);
    connect(prise_, &PriseDeVue::avancement, bandeau_, &BandeauPrise::avancement);
    connect(prise_, &PriseDeVue::marqueSuivante, this, &ChoixClasse::marquer);
    connect(prise_, &PriseDeVue::finDeClasse, this, &ChoixClasse::finDeClasse);
    connect(prise_, &PriseDeVue::attente, this, &ChoixClasse::direAttente);
}

void ChoixClasse::connecterPanneau()
{
    connect(panneau_, &PanneauEleve::ajoutDemande, this, &ChoixClasse::ouvrirAjout);
    connect(panneau_, &PanneauEleve::ajoutValide, this, &ChoixClasse::ajouterEleve);
    connect(panneau_, &PanneauEleve::ajoutAnnule, this, &ChoixClasse::fermerAjout);
    connect(panneau_, &PanneauEleve::changementValide, this, &ChoixClasse::changerClasse);
    // unload() leads to onUnload(), which suspends capture and shows the main window again.
    connect(panneau_, &PanneauEleve::fermer, this, [this] { unload(); });
}

void ChoixClasse::connecterMenus()
{
    const MenusPriseDeVue& m = *menus_;
    connect(m.MNU_AjoutEleve, &QAction::triggered, this, &ChoixClasse::ouvrirAjout);
    connect(m.MNU_Changer, &QAction::triggered, this, &ChoixClasse::MNU_Changer_Click);
    connect(m.MNU_Créer_Classe, &QAction::triggered, this, &ChoixClasse::MNU_Créer_Classe_Click);
    // Each delivery entry shows its delivery window in place of the screen.
    for (QAction* entree : m.livraisons)
        connect(entree, &QAction::triggered, this,
                [this, nom = entree->objectName()] { menus_livraison::afficher(nom, *this); });
    connect(m.MNU_Test_Prise_vue, &QAction::triggered, prise_, &PriseDeVue::MNU_Test_Prise_vue_Click);
    connect(m.MNU_Net_hot, &QAction::triggered, this, &outils_hot::nettoyer);
    connect(m.MNU_Purge_Hot, &QAction::triggered, this, &outils_hot::purger);
    connect(m.MNU_Sans_PC, &QAction::triggered, this, &ChoixClasse::MNU_Sans_PC_Click);
    connect(m.MNU_Tarif_Etab, &QAction::triggered, this, [this] { ressaisirTarifsEtablissement(*this); });
    connect(m.MNU_Propos, &QAction::triggered, this, [this] {
        // Set before the about box opens, so that onActivate() skips the activation that follows
        // when it closes.
        retourPropos_ = true;
        formInstance<Propos>().showForm();
    });
    connect(m.MNU_Change_Classe, &QAction::triggered, this, &ChoixClasse::MNU_Change_Classe_Click);
    connect(m.MNU_Sup_Eleve, &QAction::triggered, this, &ChoixClasse::MNU_Sup_Eleve_Click);
}

// ---- the screen ----------------------------------------------------------

void ChoixClasse::onLoad()
{
    // No class is chosen at load, so adding a student or changing class has nothing to act on.
    menus_->MNU_AjoutEleve->setEnabled(false);
    menus_->MNU_Changer->setEnabled(false);
    if (const dossiers_etab::Dossiers dossiers = dossiers_etab::de(etat::NomEtabEnCours); dossiers.valides())
        creerDossierArchive(dossiers.archive);
    prise_->veiller();
    // What a crash interrupted is settled, whatever establishment it was for: the filings first,
    // as a filing puts its files under the class it was made for, which a class move then takes
    // along.
    prise_->reglerPuis([this] {
        // Class moves that a crash interrupted are resumed; relireClasse() rereads only when a
        // board is shown, and each message goes on its own line.
        if (const QStringList reprises = changement_classe::reprendre(); !reprises.isEmpty()) {
            relireClasse();
            dialogs::message(reprises.join(u'\n'), dialogs::Icon::Exclamation);
        }
    });
}

void ChoixClasse::onActivate()
{
    // Coming back from the about box, opened from here, is no activation:
    // the shoot goes on as it was.
    if (retourPropos_) {
        // Stays set while the about form still exists, so every activation during that time is
        // skipped too; it clears once the form is gone, and the next activation runs activer().
        retourPropos_ = existingForm<Propos>() != nullptr;
        return;
    }
    activer();
}

void ChoixClasse::activer()
{
    if (etat::DossierHot.isEmpty()) {
        dialogs::message(QStringLiteral("Avant de commencer la prise de vues, vous devez définir le dossier qui va "
                                        "recevoir les photos..."));
        formInstance<HotFolder>().showForm();
    }
    // The folder chosen meanwhile is watched from now on.
    prise_->veiller();
    // Restores the saved direction: index 0 is TeteGauche and 1 TeteDroite, the same mapping
    // OptionMain_Click() writes back. Any other value leaves the radios as they are.
    if (etat::SensPriseDeVue == u"TeteGauche" || etat::SensPriseDeVue == u"TeteDroite") {
        const int index = etat::SensPriseDeVue == u"TeteGauche" ? 0 : 1;
        bandeau_->sens(index)->setChecked(true);
        OptionMain_Click(index);
    }

    try {
        const auto etab = roster::etablissement(etat::CodeEtabEnCours);
        bandeau_->afficherEtablissement(etab ? etab->nom : QString(), etab ? etab->codePostal : QString());
        classes_ = roster::classes(etat::CodeEtabEnCours);
    } catch (const db::Error& error) {
        report::failure(error);
        bandeau_->afficherEtablissement({}, {});
        classes_.clear();
    }

    // The buttons' extent is kept so ajusterCadre() can make room for them.
    etendueBoutons_ = boutons_->afficher(classes_);
    ajusterCadre();
}

void ChoixClasse::ajusterCadre()
{
    // With no student, dernierIndice() is -1 and the board counts as empty. Example: a board of
    // 12000x9000 becomes 12650x9000; with no buttons and the 13455x8175 minimum, the frame is
    // 13455x9000.
    const QSize planche = planche_->dernierIndice() >= 0 ? planche_->etendue() + QSize(650, 0) : QSize();
    const QSize etendue = kCadreImages.expandedTo(etendueBoutons_).expandedTo(planche);
    FrameImages_->resize(layout::px(etendue.width()), layout::px(etendue.height()));
}

void ChoixClasse::onUnload()
{
    // Leaving the screen suspends capture, so no picture is filed while it is away.
    prise_->suspendre();
    mainWindow::show();
}

void ChoixClasse::resizeEvent(QResizeEvent* event)
{
    Form::resizeEvent(event);
    disposer();
}

void ChoixClasse::hideEvent(QHideEvent* event)
{
    // A hidden screen never files pictures nobody sees.
    if (!event->spontaneous()) {
        prise_->suspendre();
        menus_->MNU_Export->menuAction()->setEnabled(true);
        menus_->MNU_Sans_PC->setEnabled(true);
        menus_->MNU_Net_hot->setEnabled(true);
    }
    Form::hideEvent(event);
}

void ChoixClasse::disposer()
{
    const QSize place = centralWidget()->size();
    const int droite = layout::px(kLargeurDroite);
    // The right panel is pinned to the right edge from kTopDroite down, and the left column gets
    // what is left, clamped at 0. The waiting line, when shown, sits under the band at the height
    // its text needs for that width, and the image area fills the rest.
    const int largeur = std::max(0, place.width() - droite);
    int haut = layout::px(kHautHaut);
    panneau_->setGeometry(place.width() - droite, layout::px(kTopDroite), droite,
                          std::max(0, place.height() - layout::px(kTopDroite)));
    if (!LbAttente_->isHidden()) {
        const int hauteur = LbAttente_->heightForWidth(largeur);
        LbAttente_->setGeometry(0, haut, largeur, hauteur);
        haut += hauteur;
    }
    zoneImages_->setGeometry(0, haut, largeur, std::max(0, place.height() - haut));
}

void ChoixClasse::direAttente(const QString& ligne)
{
    // Nothing changes when the text is the same and the label is already hidden exactly when the
    // text is empty, so repeated identical lines cost no relayout.
    if (ligne == LbAttente_->text() && LbAttente_->isHidden() == ligne.isEmpty())
        return;
    LbAttente_->setText(ligne);
    LbAttente_->setVisible(!ligne.isEmpty());
    disposer();
}

void ChoixClasse::Bt_Classe_Click(int index)
{
    // Guards against an index outside the class list read by activer().
    if (index < 0 || index >= classes_.size())
        return;
    // The board changes under the mark: whatever was armed stops first.
    if (prise_->enCours())
        Bt_Start_Click(1);
    menus_->MNU_AjoutEleve->setEnabled(true);
    menus_->MNU_Changer->setEnabled(true);
    menus_->MNU_Sans_PC->setEnabled(true);
    menus_->MNU_Créer_Classe->setEnabled(false);
    menus_->MNU_Tarif_Etab->setEnabled(false);
    menus_->MNU_Final->menuAction()->setEnabled(false);
    // Stop is shown here but stays disabled until a direction is chosen or capture starts.
    bandeau_->stop()->show();
    // Set before rebatirPlanche(), which reads the class from etat.
    etat::ClasseEnCours = classes_[index];

    boutons_->retirer();
    etendueBoutons_ = {};

    rebatirPlanche();
    LabelClasse_->show();
    bandeau_->montrerSens(true);
    panneau_->montrerClasse(true);
    setWindowTitle(QStringLiteral("Mode Prise de vues - ") + etat::ClasseEnCours);
    raise();

    // One archive folder per class, named after the class made a single path component.
    creerDossierArchive(
        paths::join(dossiers_etab::de(etat::NomEtabEnCours).archive, {paths::component(etat::ClasseEnCours)}));
}

void ChoixClasse::rebatirPlanche()
{
    std::vector<roster::Eleve> eleves;
    try {
        eleves = roster::eleves(etat::CodeEtabEnCours, etat::ClasseEnCours);
    } catch (const db::Error& error) {
        report::failure(error);
    }
    planche_->charger(std::move(eleves), dossiers_etab::de(etat::NomEtabEnCours).donnees);
    LabelClasse_->setText(
        QStringLiteral("Classe : %1 - %2 élèves").arg(etat::ClasseEnCours, QString::number(planche_->dernierIndice() + 1)));
    LabelClasse_->adjustSize();
    // Slots may now point at other students, so any mark is cleared.
    marquer(-1);
    ajusterCadre();
}

void ChoixClasse::relireClasse()
{
    // A class chosen while the settling still ran was read before it.
    if (LabelClasse_->isHidden())
        return;
    const int marque = planche_->marque();
    // The student's key is kept, not the slot, because the reloaded board may order students
    // differently. If the student is gone and capture runs, capture stops, as nobody is marked.
    const QString cle = marque >= 0 ? planche_->eleves()[std::size_t(marque)].cle : QString();
    rebatirPlanche();
    const int slot = planche_->indiceDe(cle);
    if (slot >= 0)
        marquer(slot);
    else if (prise_->enCours())
        Bt_Start_Click(1);
}

void ChoixClasse::OptionMain_Click(int index)
{
    bandeau_->stop()->setEnabled(true);
    prise_->sensChoisi();
    menus_->MNU_Export->menuAction()->setEnabled(false);
    // Saved so that the next activer() checks the same radio again.
    etat::SensPriseDeVue = index == 0 ? QStringLiteral("TeteGauche") : QStringLiteral("TeteDroite");
}

void ChoixClasse::Photo_Click(int slot)
{
    // When capture is ready, a click starts it and marks the student only if it did start. In
    // manual import a click only marks, with no direction needed. Otherwise the direction is asked
    // for.
    if (prise_->prete()) {
        // Nobody is marked for a shoot that did not start.
        if (!prise_->demarrer())
            return;
    } else if (!prise_->importManuel()) {
        dialogs::message(QStringLiteral("Vous devez préciser si vous shootez MAIN DROITE EN BAS ou MAIN DROITE EN HAUT"),
                         dialogs::Icon::Information);
        return;
    }
    marquer(slot);
}

void ChoixClasse::Photo_MouseDown(int slot, QPoint globalPos)
{
    // Right clicks outside the board are ignored; the key, not the slot, is kept so the popup's
    // entries still find the student after a reload.
    if (slot < 0 || slot > planche_->dernierIndice())
        return;
    cleMenu_ = planche_->eleves()[std::size_t(slot)].cle;
    menus_->MNU_POPUP_ELEVES->popup(globalPos);
}

// ---- capture ---------------------------------------------------------------

void ChoixClasse::captureDemarree()
{
    menus_->MNU_Net_hot->setEnabled(false);
    bandeau_->stop()->setEnabled(true);
    bandeau_->stop()->show();
}

void ChoixClasse::arreterCapture()
{
    prise_->arreter();
    marquer(-1);
}

void ChoixClasse::marquer(int slot)
{
    planche_->marquer(slot);
    // The test entry is offered only while a student is marked.
    menus_->MNU_Test_Prise_vue->setEnabled(planche_->marque() >= 0);
}

void ChoixClasse::Bt_Start_Click(int index)
{
    // Index 0 only disables the final menu; index 1 is the stop path that every other caller here
    // uses.
    if (index == 0) {
        menus_->MNU_Final->menuAction()->setEnabled(false);
        return;
    }
    bandeau_->stop()->setEnabled(false);
    bandeau_->activerSens(true);
    arreterCapture();
    bandeau_->montrerImportManuel(false);
    menus_->MNU_Export->menuAction()->setEnabled(true);
    menus_->MNU_Sans_PC->setEnabled(true);
    menus_->MNU_Net_hot->setEnabled(true);
    menus_->MNU_Final->menuAction()->setEnabled(true);
}

void ChoixClasse::finDeClasse(const QStringList& originauxGardes)
{
    // Stops capture, ends manual import and unchecks the direction before telling the
    // photographer; the replaced originals that were kept are listed one per line.
    Bt_Start_Click(1);
    prise_->finirImportManuel();
    bandeau_->decocherSens();
    QString fin = QStringLiteral("Fin");
    if (!originauxGardes.isEmpty())
        fin += QStringLiteral("\nLes photos d'origine remplacées dans l'archive ont été gardées :\n")
               + originauxGardes.join(u'\n');
    dialogs::message(fin);
}

void ChoixClasse::MNU_Sans_PC_Click()
{
    // While manual import is on, the direction choices are disabled and Stop is shown so the
    // import can be ended.
    const bool manuel = prise_->basculerImportManuel();
    bandeau_->montrerImportManuel(manuel);
    bandeau_->activerSens(!manuel);
    if (manuel)
        bandeau_->stop()->show();
}

// ---- roster ----------------------------------------------------------------

void ChoixClasse::ouvrirAjout()
{
    // Capture stops before the roster is about to change.
    arreterCapture();
    panneau_->ouvrirAjout();
    menus_->MNU_AjoutEleve->setEnabled(false);
}

void ChoixClasse::ajouterEleve(const QString& nom, const QString& prenom)
{
    arreterCapture();
    // Every picture of the student is filed under the class and these names.
    if (const noms_photos::Longueur longueur = noms_photos::longueur(etat::ClasseEnCours, nom, prenom);
        !longueur.tient()) {
        dialogs::message(QStringLiteral("Le nom et le prénom sont trop longs pour nommer les photos de l'élève : avec "
                                        "la classe, %1. L'élève n'a pas été ajouté.")
                             .arg(longueur.limite()),
                         dialogs::Icon::Critical);
        return;
    }
    // report::attempt answers false when the write failed; the add panel then stays open.
    if (!report::attempt([&] { roster::ajouterEleve(etat::CodeEtabEnCours, etat::ClasseEnCours, nom, prenom); }))
        return;
    rebatirPlanche();
    fermerAjout();
}

void ChoixClasse::fermerAjout()
{
    panneau_->fermerAjout();
    menus_->MNU_AjoutEleve->setEnabled(true);
}

void ChoixClasse::changerClasse(const QString& cle, const QString& classe)
{
    arreterCapture();
    const int slot = planche_->indiceDe(cle);
    // The student has left the board meanwhile: the panel is closed with nothing moved.
    if (slot < 0) {
        panneau_->fermerChangement();
        return;
    }
    const roster::Eleve eleve = planche_->eleves()[std::size_t(slot)];
    changement_classe::Issue issue;
    // A database failure leaves everything as it was; otherwise the issue may carry a refusal,
    // files kept under other names, and whether the student vanished.
    if (!report::attempt([&] { issue = changement_classe::deplacer(eleve, etat::ClasseEnCours, classe); }))
        return;
    if (!issue.refus.isEmpty())
        dialogs::message(issue.refus, dialogs::Icon::Critical);
    if (!issue.gardes.isEmpty())
        dialogs::message(QStringLiteral("Des fichiers portaient déjà les noms des photos de %1 %2 dans la classe %3 : "
                                        "ils ont été gardés sous ces noms :\n")
                                 .arg(eleve.nom, eleve.prenom, classe)
                             + issue.gardes.join(u'\n'),
                         dialogs::Icon::Information);
    if (issue.disparu)
        eleveDisparu();
    // Refused: the panel stays open for another class.
    if (!issue.refus.isEmpty() && !issue.disparu)
        return;
    // Reached when the move worked or the student vanished; either way the board is read again.
    rebatirPlanche();
    panneau_->fermerChangement();
}

void ChoixClasse::MNU_Change_Classe_Click()
{
    const int slot = planche_->indiceDe(cleMenu_);
    // The student right-clicked may have gone in a reload since the popup opened.
    if (slot < 0)
        return;
    // Read at every opening, so that a class created meanwhile is offered.
    QStringList classes;
    try {
        classes = roster::classes(etat::CodeEtabEnCours);
    } catch (const db::Error& error) {
        report::failure(error);
    }
    panneau_->ouvrirChangement(planche_->eleves()[std::size_t(slot)], classes);
}

void ChoixClasse::MNU_Sup_Eleve_Click()
{
    const int slot = planche_->indiceDe(cleMenu_);
    if (slot < 0)
        return;
    const roster::Eleve eleve = planche_->eleves()[std::size_t(slot)];
    // Confirmation comes first, so cancelling leaves capture running.
    if (dialogs::message(QStringLiteral("l'élève : %1 %2 sera supprimé définitivement...").arg(eleve.prenom, eleve.nom),
                         dialogs::Icon::None, dialogs::Buttons::OkCancel, QStringLiteral("Suppression d'un élève..."))
        != dialogs::Answer::Ok)
        return;
    arreterCapture();
    bool trouve = false;
    if (!report::attempt([&] { trouve = roster::supprimerEleve(eleve.cle); }))
        return;
    // false means no such student was found; the board is rebuilt either way.
    if (!trouve)
        eleveDisparu();
    rebatirPlanche();
}

void ChoixClasse::MNU_Créer_Classe_Click()
{
    const std::optional<QString> reponse = dialogs::input(QStringLiteral("Saisissez le nom de la classe à créer :"));
    // Cancelling or answering with an empty name does nothing.
    if (!reponse || reponse->isEmpty())
        return;
    // The class names folders of the archive and the copies.
    const QString refus = paths::componentRefusal(*reponse);
    if (!refus.isEmpty()) {
        dialogs::message(refus, dialogs::Icon::Critical);
        return;
    }
    QString tropLongue;
    // A database failure stops here; a non-empty answer is the message that refuses the name.
    if (!report::attempt([&] { tropLongue = roster::refusNomsClasse(etat::CodeEtabEnCours, *reponse); }))
        return;
    if (!tropLongue.isEmpty()) {
        dialogs::message(tropLongue, dialogs::Icon::Critical);
        return;
    }
    arreterCapture();
    if (!report::attempt([&] { roster::creerClasse(etat::CodeEtabEnCours, text::composed(*reponse)); }))
        return;
    // activer() reads the classes again, so the new class gets its button.
    activer();
}

void ChoixClasse::MNU_Changer_Click()
{
    // Classes are read again and their buttons rebuilt before the board is emptied.
    activer();
    if (prise_->enCours())
        Bt_Start_Click(1);
    arreterCapture();
    // A panel left open would write into the class that is no longer shown.
    fermerAjout();
    panneau_->fermerChangement();
    // Emptying the board makes dernierIndice() -1, so ajusterCadre() shrinks the frame back to the
    // buttons and the minimum.
    planche_->vider();
    ajusterCadre();
    setWindowTitle(QStringLiteral("Choix Classe..."));
    LabelClasse_->hide();
    menus_->MNU_Tarif_Etab->setEnabled(true);
    menus_->MNU_Créer_Classe->setEnabled(true);
    menus_->MNU_Final->menuAction()->setEnabled(true);
    menus_->MNU_Net_hot->setEnabled(true);
    menus_->MNU_AjoutEleve->setEnabled(false);
    menus_->MNU_Changer->setEnabled(false);
    panneau_->montrerClasse(false);
    bandeau_->montrerSens(false);
    bandeau_->stop()->hide();
}
