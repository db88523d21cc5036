/*
 * Drives each form of the program to one of its exits, then quits whatever is left on screen and
 * checks that no form stays loaded. A second test checks that, when the address cannot be opened,
 * the update message comes up while a window is still loaded. The fixture adds class 6A and holds
 * a recording shell and scripted dialogs. Each case opens the main window, runs its path, quits,
 * checks, then closes, so no form carries over to the next case. Any message box a path raises
 * must be scripted first, or allAnswered fails.
 */
#include "school/printing/form_export.h"
#include "school/sales/form_carte_ident.h"
#include "school/sales/form_vente.h"
#include "school/workspace/a_propos.h"
#include "school/workspace/form_accueil.h"
#include "tests/school/support/accueil_pilote.h"
#include "tests/school/support/school_fixture.h"
#include "tests/support/forms_on_screen.h"
#include "tests/support/recording_shell.h"
#include "tests/support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Finds the child widget by object name and clicks it. A null form or an unknown name fails the
// assertion, which returns from this helper only, not from the calling test.
void appuyer(QWidget* form, const char* nom)
{
    auto* bouton = form ? form->findChild<QWidget*>(QString::fromLatin1(nom)) : nullptr;
    ASSERT_NE(bouton, nullptr) << nom;
    QTest::mouseClick(bouton, Qt::LeftButton);
}

// Whatever way each form of Vizmora is left, the user then quits what is on
// the screen (Fichier > Quitter on the main window, the close box elsewhere)
// and the program ends: no form stays loaded, hidden or not.
class QuitterVizmora : public ::testing::Test, protected AccueilPilote {
protected:
    QuitterVizmora() { ecole.ajouterClasse(QStringLiteral("6A"), 2); }

    FormAccueil& accueil() { return *existingForm<FormAccueil>(); }

    // Shows class 6A on the main window and clicks the first picture to open that student's
    // identity card.
    FormCarteIdent* ouvrirCarte()
    {
        afficherClasse(QStringLiteral("6A"));
        cliquer(QStringLiteral("Image2_0"));
        return existingForm<FormCarteIdent>();
    }
    FormExport* ouvrirExport()
    {
        menu(QStringLiteral("MNU_Logiciels"))->trigger();
        return existingForm<FormExport>();
    }

    // The callback quits the main window through Fichier > Quitter and returns true; for any other
    // form it returns false.
    void quitter()
    {
        forms_on_screen::quitAll([this](Form& form) {
            if (!qobject_cast<FormAccueil*>(&form))
                return false;
            menu(QStringLiteral("MNU_Quitter"))->trigger();
            return true;
        });
    }

    SchoolFixture ecole;
    RecordingShell shell;
    ScriptedDialogs dialogues;
};

TEST_F(QuitterVizmora, ChaqueSortieDeChaqueFormeLaisseLeProgrammeFinir)
{
    const struct {
        const char* sortie;
        std::function<void()> parcours;
    } cas[] = {
        {"Accueil, Fichier > Quitter", [this] { menu(QStringLiteral("MNU_Quitter"))->trigger(); }},
        {"Accueil, case de fermeture", [this] { accueil().close(); }},
        {"Accueil, mise à jour", [this] { menu(QStringLiteral("MNU_Aide"))->trigger(); }},
        {"A propos, Ok",
         [this] {
             menu(QStringLiteral("Mnu_Propos"))->trigger();
             appuyer(existingForm<APropos>(), "Bt_Ok");
         }},
        {"A propos, laissé ouvert", [this] { menu(QStringLiteral("Mnu_Propos"))->trigger(); }},
        {"Ventes, Fermer",
         [this] {
             cliquer(QStringLiteral("Bt_Vente"));
             appuyer(existingForm<FormVente>(), "BtFermer");
         }},
        {"Ventes, case de fermeture",
         [this] {
             cliquer(QStringLiteral("Bt_Vente"));
             existingForm<FormVente>()->close();
         }},
        {"Carte d'identité, Valider", [this] { appuyer(ouvrirCarte(), "Bt_ValideIdentite_0"); }},
        {"Carte d'identité, Annuler", [this] { appuyer(ouvrirCarte(), "Bt_ValideIdentite_1"); }},
        {"Carte d'identité, case de fermeture", [this] { ouvrirCarte()->close(); }},
        {"Export, case de fermeture", [this] { ouvrirExport()->close(); }},
        {"Export, terminé",
         [this] {
             // Queues the answer to the one message box the finished export raises, so allAnswered
             // holds at the end of the case.
             dialogues.message(QString());
             ouvrirExport();
             // The pilot gets a lambda rather than the form, so the export form is looked up again
             // at each action.
             const PiloteFenetre exportation([] { return existingForm<FormExport>(); });
             exportation.choisir(QStringLiteral("ComboNom"), QStringLiteral("INE"));
             exportation.cliquer(QStringLiteral("Command2"));
             // Waits up to ten seconds for the export to unload its own form before quitting.
             ASSERT_TRUE(QTest::qWaitFor([] { return existingForm<FormExport>() == nullptr; }, 10000));
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.sortie);
        ouvrir();
        c.parcours();
        quitter();
        // On failure, prints the names of the forms still loaded.
        EXPECT_EQ(Form::loadedCount(), 0) << forms_on_screen::loaded().join(u',').toStdString();
        EXPECT_TRUE(dialogues.allAnswered());
        fermer();
    }
}

// Without a browser the address is given in a box, read while the window is
// still there: once the last window is unloaded, the program ends and takes
// any box with it.
TEST_F(QuitterVizmora, LaMiseAJourSansNavigateurDonneLAdresseAvantQueLeProgrammeFinisse)
{
    // Records how many forms are loaded at each message, then forwards every call unchanged to the
    // service it wraps.
    class FenetreAuMessage final : public dialogs::Service {
    public:
        dialogs::Service* suivant = nullptr;
        std::vector<int> fenetres; // the forms loaded at each message
        dialogs::Answer message(const QString& texte, const QString& titre, dialogs::Icon icone,
                                dialogs::Buttons boutons) override
        {
            fenetres.push_back(Form::loadedCount());
            return suivant->message(texte, titre, icone, boutons);
        }
        std::optional<QString> input(const QString& invite, const QString& titre, const QString& texte) override
        {
            return suivant->input(invite, titre, texte);
        }
        QString openFile(const dialogs::FileRequest& demande) override { return suivant->openFile(demande); }
    };
    ouvrir();
    // Opening the address fails, as it does when no browser is there.
    shell.failOpening();
    auto temoin = std::make_unique<FenetreAuMessage>();
    FenetreAuMessage& vu = *temoin;
    // install returns the service it replaces; the witness forwards to it through suivant, while
    // scripte keeps ownership.
    std::unique_ptr<dialogs::Service> scripte = dialogs::install(std::move(temoin));
    vu.suivant = scripte.get();
    dialogues.message(QStringLiteral("« https://mises-a-jour.example/telechargement/majVizmora.exe » : ouvrez-le "
                                     "vous-même."));

    menu(QStringLiteral("MNU_Aide"))->trigger();
    // Puts the scripted service back. retire now owns the witness and keeps it alive, so vu can
    // still be read below.
    const std::unique_ptr<dialogs::Service> retire = dialogs::install(std::move(scripte));

    // One message only, shown while exactly one form was still loaded.
    EXPECT_EQ(vu.fenetres, std::vector<int>{1});
    EXPECT_EQ(dialogues.lastPrompt().icon, dialogs::Icon::Critical);
    EXPECT_EQ(existingForm<FormAccueil>(), nullptr);
    EXPECT_EQ(Form::loadedCount(), 0);
}

} // namespace
