/*
 * Tests drive the sales form through the window driver: they seed the Ventes table with sample
 * lines, open the form, and check its labels, grid, combo entries and buttons, the prompts
 * answered by the scripted dialogs, the print requests caught by the recording shell, the files
 * written for printing, and what is left in the table. The Ventes fixture names the school, clears
 * the global print-file state and fills the price list before each test. TearDown closes the form
 * and restores the French default locale. Tests insert their lines before calling ouvrir, and
 * queue the expected messages before the click or opening that raises them.
 */
#include "school/sales/form_vente.h"

#include "common/paths.h"
#include "common/printing.h"
#include "common/text.h"
#include "common/ui/layout.h"
#include "school/sales/impressions_ventes.h"
#include "school/data/base.h"
#include "school/data/etat.h"
#include "tests/school/sales/tarif_exemple.h"
#include "tests/school/support/pilote_fenetre.h"
#include "tests/school/support/school_fixture.h"
#include "tests/support/pdf_reader.h"
#include "tests/support/read_only_folder.h"
#include "tests/support/recording_shell.h"
#include "tests/support/scripted_dialogs.h"
#include "tests/support/small_disk.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <optional>

namespace {

using exemple::ligne;

// Order kinds passed as the fifth argument of ligne; kRec marks a reorder, which is what the
// reorder form lists, and kPochette and kSup are first orders and extra articles.
const QString kPochette = QStringLiteral("Je garde la pochette complète");
const QString kRec = QStringLiteral("Recommande pochette complète");
const QString kSup = QStringLiteral("Commande articles supplémentaires");

// The driver is given a lambda rather than a form, so its control lookups resolve against
// whichever FormVente exists at the moment of the call, including one reopened inside a loop.
class Ventes : public ::testing::Test, protected PiloteFenetre {
protected:
    Ventes() : PiloteFenetre([] { return existingForm<FormVente>(); })
    {
        // The school fixture and the global state get the same school name, so whatever reads
        // either one agrees.
        ecole.nommerEtablissement(QStringLiteral("Collège d'Arc"));
        etat::NomEtabEnCours = QStringLiteral("Collège d'Arc");
        // Cleared so a test can tell that only a print that went through sets the print file.
        etat::FichierImpression.clear();
        exemple::remplirTarifs(base::db());
    }

    void TearDown() override
    {
        // Closing comes before the locale reset, so the form is not left alive under a locale that
        // one of the tests changed.
        fermer();
        // The totals test switches the default locale to C and English; restoring French keeps
        // later tests on the locale they expect.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    }

    void fermer()
    {
        // Unloads only when a form exists, so a test that never opened the form, or already closed
        // it, tears down without error.
        if (auto* form = existingForm<FormVente>())
            form->unload();
        // Runs the pending deferred deletions now, so widgets scheduled for deletion by the unload
        // are gone before the next ouvrir or assertion.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    FormVente& ouvrir()
    {
        // formInstance returns the form, building it when none exists, and showForm is what makes
        // it load the orders from the table.
        FormVente& form = formInstance<FormVente>();
        form.showForm();
        return form;
    }

    QString texte(const QString& nom) { return controle<QLabel>(nom)->text(); }
    // Joins one expression per row, in CdeVente order, with ';', so a whole column of the table
    // compares as a single string; SQLite's group_concat leaves out rows where the expression is
    // NULL.
    QString lignes(const QString& champs)
    {
        return base::db().scalar(
            QStringLiteral("SELECT group_concat(%1, ';') FROM (SELECT * FROM Ventes ORDER BY CdeVente)").arg(champs));
    }
    // Works on a copy, so the same ligne can be placed in several classes; lines not passed
    // through dans fall in 6A, as the class totals show.
    LigneVente dans(LigneVente l, const QString& classe)
    {
        l.classe = classe;
        return l;
    }
    // Forty students' reorders waiting for the form, and one first order: a
    // document of some kilobytes.
    void attendreRecommandes()
    {
        // One first order that is never marked, so a test can check that it does not enter the
        // reorder form.
        std::vector<LigneVente> lignesVente{ligne(QStringLiteral("2026-03-09"), QStringLiteral("1"),
                                                  QStringLiteral("PREMIER"), QStringLiteral("Léa"), kPochette,
                                                  QStringLiteral("15,00"), {}, QStringLiteral("1"))};
        for (int i = 0; i < 40; ++i) {
            LigneVente rec = ligne(QStringLiteral("2026-03-09"), QString::number(100 + i),
                                   QStringLiteral("ELEVE%1").arg(i), QStringLiteral("Zoé"), kRec,
                                   QStringLiteral("12,50"), {}, QStringLiteral("2"));
            // The mark is stored in ArticlesPrixPub, which is why the tests count the 'x'
            // characters in that column to see whether reorders were consumed.
            rec.marqueRecommande = QStringLiteral("x");
            lignesVente.push_back(rec);
        }
        exemple::inserer(base::db(), lignesVente);
    }
    int rangees() { return controle<QTableWidget>(QStringLiteral("DBGridVentes"))->rowCount(); }
    // Print files are written as Windows-1252 with CRLF line ends, so they are decoded that way
    // before being split into lines.
    QStringList document(const char* nom)
    {
        return text::fromWindows1252(SchoolFixture::lire(impressions_ventes::chemin(nom)))
            .split(QStringLiteral("\r\n"));
    }

    SchoolFixture ecole;
    // Takes the print requests instead of printing, and can be set to report a cancelled print.
    RecordingShell shell;
    // Answers the prompts from a queue filled by message calls, and records the prompts shown so
    // tests can read their text and icon.
    ScriptedDialogs dialogues;
};

TEST_F(Ventes, TotauxEtGainsAuCentimeQuelleQueSoitLaLangue)
{
    LigneVente sansPrix = ligne(QStringLiteral("2026-03-09"), QStringLiteral("5"), QStringLiteral("B"), {}, kSup, {},
                                {}, QStringLiteral("4"));
    // The price is set only in articlesPrixRecPub; the totals below show that this line adds
    // nothing to the sales or the gains.
    sansPrix.articlesPrixRecPub = QStringLiteral("3,50");
    exemple::inserer(base::db(),
                     {ligne(QStringLiteral("2026-03-09"), QStringLiteral("1"), QStringLiteral("A"), {}, kPochette,
                            QStringLiteral("15,00"), QStringLiteral("10,00"), QStringLiteral("1")),
                      ligne(QStringLiteral("2026-03-10"), QStringLiteral("1"), QStringLiteral("A"), {}, kRec,
                            QStringLiteral("12,50"), QStringLiteral("8,00"), QStringLiteral("2")),
                      dans(ligne(QStringLiteral("2026-03-10"), QStringLiteral("3"), QStringLiteral("C"), {}, kPochette,
                                 QStringLiteral("1000,10"), QStringLiteral("994,85"), QStringLiteral("1")),
                           QStringLiteral("3C")),
                      dans(sansPrix, QStringLiteral("5B")),
                      dans(ligne(QStringLiteral("2026-03-10"), QStringLiteral("6"), QStringLiteral("D"), {}, kPochette,
                                 {}, QStringLiteral("2"), QStringLiteral("1")),
                           QStringLiteral("5B"))});
    // The same data is checked under three default locales: amounts must keep the comma and the
    // space grouping even when the C or English locale would format them otherwise.
    for (const QLocale& langue : {QLocale(QLocale::French, QLocale::France), QLocale::c(), QLocale(QLocale::English)}) {
        QLocale::setDefault(langue);
        ouvrir();
        // Price times quantity summed: 15,00 x 1 + 12,50 x 2 + 1000,10 x 1 = 1 040,10, with both
        // lines of empty price counting as zero.
        EXPECT_EQ(texte(QStringLiteral("LbAffVtotal")), QStringLiteral("1 040,10"));
        // Sale minus photographer price, times quantity: 6A gives 5 + 4,50 x 2 = 14, 3C gives
        // 1000,10 - 994,85 = 5,25, and 5B gives 0 - 2 = -2, which sums to 17,25.
        EXPECT_EQ(texte(QStringLiteral("LbGainEtab")), QStringLiteral("17,25"));
        const QStringList classes{QStringLiteral("3C|5,25"), QStringLiteral("5B|-2"), QStringLiteral("6A|14")};
        for (int k = 0; k < 3; ++k) {
            auto* nom = controle<QLabel>(QStringLiteral("LBNomClasses_%1").arg(k));
            EXPECT_EQ(nom->text() + u'|' + texte(QStringLiteral("LBClasses_%1").arg(k)), classes[k]);
            // Class rows sit at fixed steps of 260 from 1320 in the form's units, so the third
            // class lands at 1840.
            EXPECT_EQ(nom->y(), layout::px(1320 + 260 * k));
        }
        // Dates are listed newest first and without duplicates.
        EXPECT_EQ(entrees(QStringLiteral("DBComboDateCom")),
                  (QStringList{QStringLiteral("2026-03-10"), QStringLiteral("2026-03-09")}));
        EXPECT_EQ(controle<QTableWidget>(QStringLiteral("DBGridVentes"))->rowCount(), 5);
        // Closed at the end of each pass so the next locale opens a new form that reads the table
        // again.
        fermer();
    }
    // Empty pack prices hold "0" once the list has been shown.
    EXPECT_EQ(lignes(QStringLiteral("PochettePrixPub || '/' || PochettePrixPro")),
              QStringLiteral("15,00/10,00;12,50/8,00;1000,10/994,85;0/0;0/2"));
}

TEST_F(Ventes, UneClasseAuNomBaliseSeLitTelleQuelle)
{
    // Markup characters in a class name must come out as text, not be rendered, so the label is
    // checked for plain-text format as well as for its text.
    const QString classe = QStringLiteral("<u>3C</u> & <b>4D</b>");
    exemple::inserer(base::db(), {dans(ligne(QStringLiteral("2026-03-09"), QStringLiteral("1"), QStringLiteral("A"), {},
                                             kPochette, QStringLiteral("15,00"), QStringLiteral("10,00"),
                                             QStringLiteral("1")),
                                       classe)});
    ouvrir();
    auto* nom = controle<QLabel>(QStringLiteral("LBNomClasses_0"));
    EXPECT_EQ(nom->text(), classe);
    EXPECT_EQ(nom->textFormat(), Qt::PlainText);
}

TEST_F(Ventes, SupprimerUneCommandeNeToucheQueCeLleDeLEleveChoisi)
{
    exemple::inserer(base::db(),
                     {ligne(QStringLiteral("2026-03-09"), QStringLiteral("11"), QStringLiteral("DUPONT"),
                            QStringLiteral("Léa"), kPochette, QStringLiteral("15,00"), {}, QStringLiteral("1")),
                      ligne(QStringLiteral("2026-03-09"), QStringLiteral("12"), QStringLiteral("DUPONT"),
                            QStringLiteral("Max"), kPochette, QStringLiteral("15,00"), {}, QStringLiteral("1")),
                      ligne(QStringLiteral("2026-03-09"), QStringLiteral("12"), QStringLiteral("DUPONT"),
                            QStringLiteral("Max"), kRec, QStringLiteral("12,50"), {}, QStringLiteral("1")),
                      ligne(QStringLiteral("2026-02-01"), QStringLiteral("12"), QStringLiteral("DUPONT"),
                            QStringLiteral("Max"), kPochette, QStringLiteral("15,00"), {}, QStringLiteral("1")),
                      dans(ligne(QStringLiteral("2026-03-09"), QStringLiteral("13"), QStringLiteral("DUPONT"),
                                 QStringLiteral("Max"), kPochette, QStringLiteral("15,00"), {}, QStringLiteral("1")),
                           QStringLiteral("5B"))});
    ouvrir();
    auto* supprimer = controle<QPushButton>(QStringLiteral("Bt_Sup"));
    // Before a date is chosen, there is no deletion button, no student list and no printing of the
    // reorder form.
    EXPECT_TRUE(supprimer->isHidden());
    EXPECT_TRUE(controle<QWidget>(QStringLiteral("DBComboNom"))->isHidden());
    EXPECT_FALSE(controle<QPushButton>(QStringLiteral("Bt_ImpCmde"))->isEnabled());

    choisir(QStringLiteral("DBComboDateCom"), QStringLiteral("2026-03-09"));
    // Choosing a date narrows the grid to that date's four lines, leaving out the February order.
    EXPECT_EQ(controle<QTableWidget>(QStringLiteral("DBGridVentes"))->rowCount(), 4);
    // Namesakes are told apart by their class.
    EXPECT_EQ(entrees(QStringLiteral("DBComboNom")),
              (QStringList{QStringLiteral("DUPONT Léa (6A)"), QStringLiteral("DUPONT Max (5B)"),
                           QStringLiteral("DUPONT Max (6A)")}));
    // The button appears once a date is chosen but stays disabled until a student is chosen.
    EXPECT_FALSE(supprimer->isHidden());
    EXPECT_FALSE(supprimer->isEnabled());
    EXPECT_TRUE(controle<QPushButton>(QStringLiteral("Bt_ImpCmde"))->isEnabled());

    choisir(QStringLiteral("DBComboNom"), QStringLiteral("DUPONT Max (6A)"));
    // First attempt: the confirmation is answered No, and a cancellation notice is expected, so
    // the table must keep all five lines.
    dialogues.message(QStringLiteral("irréversible"), dialogs::Answer::No).message(QStringLiteral("Suppression annulée."));
    QTest::mouseClick(supprimer, Qt::LeftButton);
    EXPECT_EQ(lignes(QStringLiteral("Prenom")), QStringLiteral("Léa;Max;Max;Max;Max"));
    // The question says whose order of which day goes.
    EXPECT_TRUE(dialogues.prompts()[0].text.startsWith(QStringLiteral("Commande de DUPONT Max (6A) du 2026-03-09 :\n")))
        << dialogues.prompts()[0].text.toStdString();

    // Second attempt, answered Yes: only Max's 6A lines of that date go, both the pack and the
    // reorder, while his February order and the 5B namesake stay.
    dialogues.message(QStringLiteral("irréversible"), dialogs::Answer::Yes);
    QTest::mouseClick(supprimer, Qt::LeftButton);
    EXPECT_EQ(lignes(QStringLiteral("Prenom || DateCommande || Classe")),
              QStringLiteral("Léa2026-03-096A;Max2026-02-016A;Max2026-03-095B"));
    EXPECT_EQ(dialogues.prompts()[0].icon, dialogs::Icon::Question);
    EXPECT_TRUE(supprimer->isHidden());
    // The total covers the three remaining lines, 3 x 15,00, including the one of another date.
    EXPECT_EQ(texte(QStringLiteral("LbAffVtotal")), QStringLiteral("45,00"));
}

// A deletion that the database refuses (another program writing to it) leaves
// the order chosen: the secretary tries again without choosing it anew.
TEST_F(Ventes, UneSuppressionRefuseeGardeLaDateEtLEleveChoisis)
{
    // MARTIN has orders on two dates, so the retry can show that only the chosen date's order
    // goes.
    exemple::inserer(base::db(),
                     {ligne(QStringLiteral("2026-03-09"), QStringLiteral("11"), QStringLiteral("DUPONT"),
                            QStringLiteral("Léa"), kPochette, QStringLiteral("15,00"), {}, QStringLiteral("1")),
                      ligne(QStringLiteral("2026-03-09"), QStringLiteral("12"), QStringLiteral("MARTIN"),
                            QStringLiteral("Max"), kPochette, QStringLiteral("15,00"), {}, QStringLiteral("1")),
                      ligne(QStringLiteral("2026-02-01"), QStringLiteral("12"), QStringLiteral("MARTIN"),
                            QStringLiteral("Max"), kPochette, QStringLiteral("15,00"), {}, QStringLiteral("1"))});
    ouvrir();
    choisir(QStringLiteral("DBComboDateCom"), QStringLiteral("2026-03-09"));
    choisir(QStringLiteral("DBComboNom"), QStringLiteral("MARTIN Max (6A)"));
    auto* supprimer = controle<QPushButton>(QStringLiteral("Bt_Sup"));
    {
        // A second connection holding an open transaction keeps the base busy until the end of the
        // block, so the deletion confirmed inside it is refused with the busy message.
        db::Database autre(base::cheminBase());
        db::Database::Transaction verrou(autre);
        dialogues.message(QStringLiteral("irréversible"), dialogs::Answer::Yes)
            .message(QStringLiteral("est occupée par un autre programme"));
        QTest::mouseClick(supprimer, Qt::LeftButton);
    }
    EXPECT_EQ(lignes(QStringLiteral("Nom")), QStringLiteral("DUPONT;MARTIN;MARTIN"));
    EXPECT_EQ(controle<QComboBox>(QStringLiteral("DBComboDateCom"))->currentText(), QStringLiteral("2026-03-09"));
    EXPECT_EQ(controle<QComboBox>(QStringLiteral("DBComboNom"))->currentText(), QStringLiteral("MARTIN Max (6A)"));
    // The grid still holds the date's two lines, and the button stays usable for an immediate
    // retry.
    EXPECT_EQ(rangees(), 2);
    ASSERT_FALSE(supprimer->isHidden());
    ASSERT_TRUE(supprimer->isEnabled());

    // With the lock released, the same click now deletes MARTIN's order of the chosen date and
    // keeps the February one.
    dialogues.message(QStringLiteral("irréversible"), dialogs::Answer::Yes);
    QTest::mouseClick(supprimer, Qt::LeftButton);
    EXPECT_EQ(lignes(QStringLiteral("Nom || DateCommande")), QStringLiteral("DUPONT2026-03-09;MARTIN2026-02-01"));
}

TEST_F(Ventes, LeBordereauListeLesRecommandesPuisEffaceLeursMarques)
{
    const qint64 cle = ecole.ajouterEleve(QStringLiteral("6A"), QStringLiteral("DUPONT"), QStringLiteral("Léa"));
    LigneVente rec = ligne(QStringLiteral("2026-03-09"), QStringLiteral("999"), QStringLiteral("DUPONT"),
                           QStringLiteral("Léa"), kRec, QStringLiteral("12,50"), {}, QStringLiteral("2"));
    // The photo is looked up through the student key stored in nomPhoto, not through the order
    // code 999.
    rec.nomPhoto = QString::number(cle);
    rec.marqueRecommande = QStringLiteral("x");
    // O'BRIEN has a first order on the printed date and an extra-articles order on another date;
    // neither is a reorder, so neither may appear in the reorder form.
    exemple::inserer(base::db(),
                     {rec,
                      ligne(QStringLiteral("2026-03-09"), QStringLiteral("5"), QStringLiteral("O'BRIEN"),
                            QStringLiteral("Sé"), kPochette, QStringLiteral("15,00"), {}, QStringLiteral("1")),
                      ligne(QStringLiteral("2026-01-01"), QStringLiteral("5"), QStringLiteral("O'BRIEN"),
                            QStringLiteral("Sé"), kSup, QStringLiteral("3,50"), {}, QStringLiteral("1"))});
    ouvrir();
    choisir(QStringLiteral("DBComboDateCom"), QStringLiteral("2026-03-09"));
    QTest::mouseClick(controle<QPushButton>(QStringLiteral("Bt_ImpCmde")), Qt::LeftButton);

    const QString fichier = impressions_ventes::chemin(impressions_ventes::kBordereau);
    ASSERT_EQ(shell.requests().size(), 1u);
    // Printing goes through the shell with the file that was written, and the same path is kept as
    // the current print file.
    EXPECT_EQ(shell.requests()[0], (RecordingShell::Request{QStringLiteral("print"), fichier}));
    EXPECT_EQ(etat::FichierImpression, fichier);
    const QStringList doc = document(impressions_ventes::kBordereau);
    // The picture is the one the board shows: by photo code, not by order code.
    EXPECT_TRUE(doc.join(u'\n').contains(QStringLiteral("<img src=\"%1\"").arg(ecole.cheminPhoto(cle))));
    // Exactly one line with a quantity, the single marked reorder, shows that the other lines were
    // left out.
    EXPECT_EQ(doc.filter(QStringLiteral("Quantité =")).size(), 1);
    // The marks have been cleared after printing, so no reorder is sent a second time.
    EXPECT_EQ(lignes(QStringLiteral("'[' || ArticlesPrixPub || ']'")), QStringLiteral("[];[ ];[]"));
    EXPECT_EQ(controle<QTableWidget>(QStringLiteral("DBGridVentes"))->rowCount(), 1);

    // A date with first orders only: nothing to send, nothing printed.
    base::db().exec(QStringLiteral("DELETE FROM Ventes WHERE ArticlesPrixPro = ?"), {kRec});
    // The date is chosen again so the form reloads after the deletion made directly in the table.
    choisir(QStringLiteral("DBComboDateCom"), QStringLiteral("2026-03-09"));
    dialogues.message(QStringLiteral("Aucune recommande à imprimer."));
    QTest::mouseClick(controle<QPushButton>(QStringLiteral("Bt_ImpCmde")), Qt::LeftButton);
    // The count stays at one, from the earlier print: nothing was written or sent this time.
    EXPECT_EQ(shell.requests().size(), 1u);
}

TEST_F(Ventes, UnBordereauQuiNePeutEtreEcritNeConsommeAucuneRecommande)
{
    // Forty marked reorders make a document larger than a few hundred bytes, so it cannot fit on a
    // full disk.
    attendreRecommandes();
    ouvrir();
    choisir(QStringLiteral("DBComboDateCom"), QStringLiteral("2026-03-09"));
    // A 64 KiB file system mounted over the data folder and then filled, leaving no free byte at
    // all, so writing the reorder form must fail.
    SmallDisk disque(paths::dataDir(), 64 * 1024);
    if (!disque.active())
        GTEST_SKIP() << "a small file system needs root";
    disque.fillLeaving(0);

    dialogues.message(QStringLiteral("fileBo.html n'a pas pu être écrit. Le disque est plein."));
    cliquer(QStringLiteral("Bt_ImpCmde"));

    EXPECT_EQ(dialogues.lastPrompt().icon, dialogs::Icon::Critical);
    EXPECT_TRUE(shell.requests().empty());
    EXPECT_EQ(etat::FichierImpression, QString());
    // All 40 marks remain, so the same reorders are still waiting for the next form.
    EXPECT_EQ(lignes(QStringLiteral("ArticlesPrixPub")).count(u'x'), 40);
}

TEST_F(Ventes, UneImpressionAnnuleeNeChangeRien)
{
    attendreRecommandes();
    ouvrir();
    choisir(QStringLiteral("DBComboDateCom"), QStringLiteral("2026-03-09"));
    // From now on the shell answers each print request as cancelled.
    shell.cancelPrinting();

    // The reorder form: its lines keep their marks for the next form.
    cliquer(QStringLiteral("Bt_ImpCmde"));
    const QString fichier = impressions_ventes::chemin(impressions_ventes::kBordereau);
    // The request was made with the written file, but since it was cancelled the marks are kept,
    // the print file is not recorded, and the grid still shows the 40 reorders.
    EXPECT_EQ(shell.requests(), (std::vector<RecordingShell::Request>{{QStringLiteral("print"), fichier}}));
    EXPECT_EQ(lignes(QStringLiteral("ArticlesPrixPub")).count(u'x'), 40);
    EXPECT_EQ(etat::FichierImpression, QString());
    EXPECT_EQ(rangees(), 40);

    // The detail and the summary: the grid and the print entry stay as they were.
    controle<QAction>(QStringLiteral("Mnu_Imp_Detail"))->trigger();
    controle<QAction>(QStringLiteral("MNU_Imp_Solde"))->trigger();
    // One request for each of the three documents, all cancelled, none of which changes the grid
    // or the print file.
    EXPECT_EQ(shell.requests().size(), 3u);
    EXPECT_EQ(rangees(), 40);
    EXPECT_EQ(etat::FichierImpression, QString());
}

TEST_F(Ventes, UneBaseQuiNePeutEtreEcriteMontreQuandMemeLesCommandes)
{
    exemple::inserer(base::db(), {ligne(QStringLiteral("2026-03-09"), QStringLiteral("1"), QStringLiteral("DUPONT"),
                                        QStringLiteral("Léa"), kPochette, QStringLiteral("15,00"),
                                        QStringLiteral("10,00"), QStringLiteral("1")),
                                  ligne(QStringLiteral("2026-03-10"), QStringLiteral("2"), QStringLiteral("MARTIN"),
                                        QStringLiteral("Zoé"), kPochette, {}, {}, QStringLiteral("1"))});
    // Two ways the base cannot be written: held busy by another connection, or its folder made
    // read-only after closing it.
    for (const bool lectureSeule : {false, true}) {
        SCOPED_TRACE(lectureSeule ? "lecture seule" : "occupée");
        std::optional<db::Database> autre;
        std::optional<db::Database::Transaction> verrou;
        std::optional<ReadOnlyFolder> protegee;
        if (lectureSeule) {
            base::fermer();
            protegee.emplace(ecole.dossier());
            // Where the folder cannot be made read-only, that case is skipped rather than failed.
            if (!protegee->active())
                continue;
        } else {
            autre.emplace(base::cheminBase());
            verrou.emplace(*autre);
        }
        // Filling empty prices with 0 fails; the message must name the base path, and the form
        // must still show everything it read.
        dialogues.message(QStringLiteral("Les prix vides des commandes n'ont pas pu être complétés par 0"));
        ouvrir();
        EXPECT_TRUE(dialogues.lastPrompt().text.contains(base::cheminBase()));
        EXPECT_EQ(rangees(), 2);
        EXPECT_EQ(entrees(QStringLiteral("DBComboDateCom")),
                  (QStringList{QStringLiteral("2026-03-10"), QStringLiteral("2026-03-09")}));
        // MARTIN's empty price counts as zero in the total, so only DUPONT's 15,00 remains.
        EXPECT_EQ(texte(QStringLiteral("LbAffVtotal")), QStringLiteral("15,00"));
        EXPECT_EQ(texte(QStringLiteral("LBNomClasses_0")), QStringLiteral("6A"));
        // Said once: coming back to the list says nothing more.
        existingForm<FormVente>()->activateFromUser();
        EXPECT_EQ(rangees(), 2);
        fermer();
        // Closing the base lets the next pass reopen it, or remove the protection, on a clean
        // state.
        base::fermer();
    }
    // Neither case wrote anything: MARTIN's empty price is still empty and not 0.
    EXPECT_EQ(lignes(QStringLiteral("'[' || PochettePrixPub || ']'")), QStringLiteral("[15,00];[]"));
}

TEST_F(Ventes, DetailEtRecapitulatifSontEcritsEnWindows1252PuisImprimes)
{
    LigneVente choix = ligne(QStringLiteral("2026-03-09"), QStringLiteral("5"), QStringLiteral("MARTIN"),
                             QStringLiteral("Zoé"), QStringLiteral("Je conserve au choix dans la pochette"),
                             QStringLiteral("11,50"), QStringLiteral("7,50"), QStringLiteral("1"));
    // A kept-by-choice line prints under its article name, which the summary then counts by name.
    choix.nomArticles = QStringLiteral("Photo d'identité");
    exemple::inserer(base::db(), {ligne(QStringLiteral("2026-03-09"), QStringLiteral("1"), QStringLiteral("DUPONT"),
                                         QStringLiteral("Léa"), kRec, QStringLiteral("12,50"), QStringLiteral("8,00"),
                                         QStringLiteral("3")),
                                   choix});
    ouvrir();
    controle<QAction>(QStringLiteral("Mnu_Imp_Detail"))->trigger();
    const QString detail = impressions_ventes::chemin(impressions_ventes::kDetail);
    EXPECT_EQ(etat::FichierImpression, detail);
    const QByteArray octets = SchoolFixture::lire(detail);
    // Raw bytes are compared, so the encoding of accented letters and of the currency sign is
    // checked, not just the text; 3 x 12,50 appears as 37,5.
    EXPECT_TRUE(octets.contains("DUPONT L\xE9" "a : Recommande Pochette A Quantit\xE9 : 3 = 37,5 \x80<br></td></tr>\r\n"));
    EXPECT_TRUE(octets.contains("MARTIN Zo\xE9 : Je conserve au choix dans la pochette : 11,50 \x80"));

    controle<QAction>(QStringLiteral("MNU_Imp_Solde"))->trigger();
    const QString recap = impressions_ventes::chemin(impressions_ventes::kRecapitulatif);
    EXPECT_EQ(etat::FichierImpression, recap);
    const QStringList doc = document(impressions_ventes::kRecapitulatif);
    // Only the kPochette line counts as a complete pack; the reorder and the chosen article are
    // counted apart.
    EXPECT_TRUE(doc.contains(QStringLiteral("<td width=\"530\"><b>Pochettes Complètes : 1</b></td>")));
    EXPECT_TRUE(doc.contains(QStringLiteral("<td width=\"530\"><b>Photo d'identité : 1</b></td>")));
    // 3 x 12,50 + 11,50 sold; 3 x 8,00 + 7,50 to the photographer.
    EXPECT_TRUE(doc.contains(QStringLiteral("<td width=\"103\"><center><b>31,50</b></center></td>")));
    // The last amount is what the school keeps: 3 x 12,50 + 11,50 = 49,00 sold, minus 31,50 to the
    // photographer, gives 17,50.
    EXPECT_TRUE(doc.contains(
        QStringLiteral("<td width=\"103\"><center><b>17,50</b></center></td></tr></table></table></body></html>")));
    // Each document is sent to the printer once it is written, in the order the menu items were
    // triggered.
    EXPECT_EQ(shell.requests(), (std::vector<RecordingShell::Request>{{QStringLiteral("print"), detail},
                                                                       {QStringLiteral("print"), recap}}));
}

// Stored lines of absurd price and quantity, as an older version or an
// edit of the database may leave, wrap no total round and bill no misread
// price: the secretary is told which order, every amount they enter says it
// cannot be computed, on screen, in the documents and on paper, and the
// amounts they do not enter stay exact.
TEST_F(Ventes, UneLigneAbsurdeNeDonneAucunTotalFaux)
{
    // Three lines: a price with a dot grouping that is refused, a reorder with an absurd price and
    // quantity, and a normal 5B line that must keep its exact total.
    exemple::inserer(base::db(),
                     {dans(ligne(QStringLiteral("2026-03-09"), QStringLiteral("2"), QStringLiteral("MARTIN"),
                                 QStringLiteral("Zoé"), kPochette, QStringLiteral("1.250,00"),
                                 QStringLiteral("0,00"), QStringLiteral("1")),
                           QStringLiteral("3C")),
                      ligne(QStringLiteral("2026-03-09"), QStringLiteral("1"), QStringLiteral("DUPONT"),
                            QStringLiteral("Léa"), kRec, QStringLiteral("99999"), QStringLiteral("0"),
                            QStringLiteral("999999999999")),
                      dans(ligne(QStringLiteral("2026-03-09"), QStringLiteral("3"), QStringLiteral("PETIT"),
                                 QStringLiteral("Jo"), kPochette, QStringLiteral("15,00"),
                                 QStringLiteral("10,00"), QStringLiteral("1")),
                           QStringLiteral("5B"))});
    dialogues.message(QStringLiteral("La commande de MARTIN Zoé (3C) du 2026-03-09 porte un prix refusé : "
                                     "« 1.250,00 » n'est pas un prix"));
    ouvrir();
    // A single prompt, the one queued for MARTIN's refused price, is shown on opening.
    EXPECT_EQ(dialogues.prompts().size(), 1u);
    for (const char* total : {"LbAffVtotal", "LbGainEtab"}) {
        auto* label = controle<QLabel>(QString::fromLatin1(total));
        EXPECT_EQ(label->text(), QStringLiteral("incalculable")) << total;
        // The word replacing the amount must fit in the label's width, so it is not cut off on
        // screen.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width()) << total;
    }
    // 5B keeps 15,00 - 10,00 = 5, while 3C and 6A, each holding a refused line, show no amount.
    const QStringList classes{QStringLiteral("3C|incalculable"), QStringLiteral("5B|5"),
                              QStringLiteral("6A|incalculable")};
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(texte(QStringLiteral("LBNomClasses_%1").arg(k)) + u'|' + texte(QStringLiteral("LBClasses_%1").arg(k)),
                  classes[k]);

    controle<QAction>(QStringLiteral("Mnu_Imp_Detail"))->trigger();
    const QStringList detail = document(impressions_ventes::kDetail);
    // Instead of a product, the detail line states the refused quantity as it was stored.
    EXPECT_TRUE(detail.contains(QStringLiteral("<tr><td width=\"800\">DUPONT Léa : Recommande Pochette A Quantité :"
                                               " 999999999999 = quantité refusée « 999999999999 »<br></td></tr>")));
    EXPECT_TRUE(detail.contains(QStringLiteral("<tr><td width=\"800\">MARTIN Zoé : Commande Pochette A : "
                                               "prix refusé « 1.250,00 »<br></td></tr>")));
    controle<QAction>(QStringLiteral("MNU_Imp_Solde"))->trigger();
    const QString recap = impressions_ventes::chemin(impressions_ventes::kRecapitulatif);
    const QStringList doc = document(impressions_ventes::kRecapitulatif);
    EXPECT_TRUE(doc.contains(QStringLiteral("<td width=\"103\"><center><b>incalculable</b></center></td>")));
    EXPECT_TRUE(doc.contains(QStringLiteral(
        "<td width=\"103\"><center><b>incalculable</b></center></td></tr></table></table></body></html>")));

    const QString pdf = recap + QStringLiteral(".pdf");
    {
        // The summary is rendered to a PDF through the same printing path as the program, so the
        // text that reaches paper can be read back.
        QPdfWriter imprimante(pdf);
        printing::useDocumentPage(imprimante);
        ASSERT_EQ(printing::printHtmlFile(recap, imprimante), QString());
    }
    const QString papier = pdf_reader::pageText(pdf, 1);
    // Both summary totals carry the word on paper.
    EXPECT_EQ(papier.count(QStringLiteral("incalculable")), 2) << papier.toStdString();
    // Nothing on paper is an amount: no decimal comma after a digit.
    EXPECT_FALSE(papier.contains(QRegularExpression(QStringLiteral("\\d,\\d")))) << papier.toStdString();
}

// A stored quantity that no order could hold (the boxes take digits only) is
// read as a refused price is: the order is named, and every amount it enters
// says it cannot be computed instead of a negative total.
TEST_F(Ventes, UneQuantiteRefuseeSeLitCommeUnPrixRefuse)
{
    // A negative quantity, which the boxes cannot take, is the only fault here; the 5B line stays
    // valid.
    exemple::inserer(base::db(),
                     {dans(ligne(QStringLiteral("2026-03-09"), QStringLiteral("1"), QStringLiteral("DURAND"),
                                 QStringLiteral("Max"), kPochette, QStringLiteral("15,00"),
                                 QStringLiteral("10,00"), QStringLiteral("-3")),
                           QStringLiteral("3C")),
                      dans(ligne(QStringLiteral("2026-03-09"), QStringLiteral("2"), QStringLiteral("PETIT"),
                                 QStringLiteral("Jo"), kPochette, QStringLiteral("15,00"),
                                 QStringLiteral("10,00"), QStringLiteral("1")),
                           QStringLiteral("5B"))});
    dialogues.message(QStringLiteral("La commande de DURAND Max (3C) du 2026-03-09 porte une quantité refusée : "
                                     "« -3 » n'est pas une quantité"));
    ouvrir();
    // Both totals refuse to add up, instead of showing an amount reduced by the negative line.
    EXPECT_EQ(texte(QStringLiteral("LbAffVtotal")), QStringLiteral("incalculable"));
    EXPECT_EQ(texte(QStringLiteral("LbGainEtab")), QStringLiteral("incalculable"));
    EXPECT_EQ(texte(QStringLiteral("LBNomClasses_0")) + u'|' + texte(QStringLiteral("LBClasses_0")),
              QStringLiteral("3C|incalculable"));
    EXPECT_EQ(texte(QStringLiteral("LBNomClasses_1")) + u'|' + texte(QStringLiteral("LBClasses_1")),
              QStringLiteral("5B|5"));

    controle<QAction>(QStringLiteral("Mnu_Imp_Detail"))->trigger();
    EXPECT_TRUE(document(impressions_ventes::kDetail)
                    .contains(QStringLiteral("<tr><td width=\"800\">DURAND Max : Commande Pochette A : "
                                             "quantité refusée « -3 »<br></td></tr>")));
    controle<QAction>(QStringLiteral("MNU_Imp_Solde"))->trigger();
    // Both summary amounts are replaced, as for a refused price.
    EXPECT_EQ(document(impressions_ventes::kRecapitulatif)
                  .filter(QStringLiteral("<td width=\"103\"><center><b>incalculable</b></center></td>"))
                  .size(),
              2);
}

TEST_F(Ventes, SansAucuneLigneLesDocumentsNOntQueLeursTitres)
{
    // With no lines, the total is zero and no class row has a name.
    ouvrir();
    EXPECT_EQ(texte(QStringLiteral("LbAffVtotal")), QStringLiteral("0,00"));
    EXPECT_EQ(texte(QStringLiteral("LBNomClasses_0")), QString());
    controle<QAction>(QStringLiteral("Mnu_Imp_Detail"))->trigger();
    // The detail holds only its title lines when there is no order.
    EXPECT_EQ(document(impressions_ventes::kDetail).size(), 5); // four lines and the final line end
    controle<QAction>(QStringLiteral("MNU_Imp_Solde"))->trigger();
    // The summary still lists the pack count, at zero.
    EXPECT_TRUE(document(impressions_ventes::kRecapitulatif).contains(QStringLiteral("<td width=\"530\"><b>Pochettes Complètes : 0</b></td>")));
    // Both documents are sent to print even when empty.
    EXPECT_EQ(shell.requests().size(), 2u);
}

} // namespace
