/*
 * Tests the question texts of questions_prise and the approvals kept by AccordsPrise. lot must
 * name only the doubt found and propose the order that doubt leaves reliable. auDepart must add
 * the cause only when doubts are given. An approval, read through
 * WatchedFolder::Filed::approvedAsShown, holds for the shown list in its order, or for a
 * subsequence of it, until the next depart.
 */
#include "photographer/shoot/questions_prise.h"

#include <gtest/gtest.h>

namespace {

using capture::WatchedFolder;
using camera_order::Doubts;

// The path and size of 1000 are the same for every name, so in the approval test two candidates
// with one name differ only by landed.
WatchedFolder::Candidate fichier(const QByteArray& nom, quint64 arrivee)
{
    WatchedFolder::Candidate candidat;
    candidat.file = {"/photos/" + nom, 1000, {}};
    candidat.landed = arrivee;
    return candidat;
}

// Each Doubts flag is set alone. The question must carry its own sentence and none of the other
// three causes, counted through the fragments in toutes.
TEST(QuestionsPrise, LaQuestionDitCeQuiAEteTrouveEtLOrdreProposeEnConsequence)
{
    const std::vector<questions_prise::Ligne> lignes{{"IMG_0417.JPG", std::nullopt, "ALPHA Anne", questions_prise::Ligne::Deja::Non}};
    const struct {
        Doubts doutes;
        const char* dit;
    } cas[] = {
        {{.twoBodies = true}, "viennent de plusieurs appareils, ou de deux appareils que leurs noms ne distinguent pas"},
        {{.counterWentBack = true}, "Les numéros de l'appareil repartent en arrière au milieu de ces photos copiées ensemble"},
        {{.clockChanged = true}, "L'horloge de l'appareil a changé pendant ces photos copiées ensemble"},
        {{.takenBefore = true}, "ont été prises avant des photos déjà classées"},
    };
    const QStringList toutes = {QStringLiteral("plusieurs appareils"), QStringLiteral("repartent en arrière"),
                                QStringLiteral("L'horloge de l'appareil a changé"), QStringLiteral("avant des photos déjà classées")};
    for (const auto& c : cas) {
        const QString question = questions_prise::lot(c.doutes, lignes);
        EXPECT_TRUE(question.contains(QString::fromUtf8(c.dit))) << question.toStdString();
        int causes = 0;
        for (const QString& cause : toutes)
            causes += question.contains(cause) ? 1 : 0;
        EXPECT_EQ(causes, 1) << "only the cause found: " << question.toStdString();
        EXPECT_TRUE(question.contains(QStringLiteral("IMG_0417.JPG (sans heure de prise de vues) → ALPHA Anne")));
    }
    // The order proposed follows what was found: the clock where the counter went back, the
    // counter where the clock did.
    EXPECT_TRUE(questions_prise::lot({.counterWentBack = true}, lignes).contains(QStringLiteral("l'ordre de leurs heures")));
    EXPECT_TRUE(questions_prise::lot({.clockChanged = true}, lignes).contains(QStringLiteral("l'ordre de leurs numéros")));

    // Files found at the start say why their order is in doubt too, when it is.
    const QString depart = questions_prise::auDepart(lignes, {.twoBodies = true});
    EXPECT_TRUE(depart.startsWith(QStringLiteral("Le dossier de réception contenait déjà une photo avant le début")));
    EXPECT_TRUE(depart.contains(QStringLiteral("Ces photos viennent de plusieurs appareils")));
    // Without doubts, the start question says nothing about cameras.
    EXPECT_FALSE(questions_prise::auDepart(lignes).contains(QStringLiteral("appareils")));
}

TEST(QuestionsPrise, UnOuiVautPourLaListeMontreeDansSonOrdreJusquAuDepartSuivant)
{
    AccordsPrise accords;
    // depart records the start that departs then reports.
    accords.depart(40);
    EXPECT_EQ(accords.departs(), std::optional<quint64>(40));
    const std::vector<WatchedFolder::Candidate> montres{fichier("IMG_0002.JPG", 0), fichier("IMG_0001.JPG", 0),
                                                        fichier("IMG_0003.JPG", 12)};
    accords.accepter(montres);
    WatchedFolder::Filed filed;
    filed.approved = accords.approuves();
    // Maps candidates to WatchedFolder::keyOf, the form approvedAsShown compares.
    const auto cles = [](const std::vector<WatchedFolder::Candidate>& fichiers) {
        QByteArrayList cles;
        for (const WatchedFolder::Candidate& f : fichiers)
            cles << WatchedFolder::keyOf(f);
        return cles;
    };
    EXPECT_TRUE(filed.approvedAsShown(cles(montres)));
    // Dropping shown files is allowed as long as the rest keep their shown order.
    EXPECT_TRUE(filed.approvedAsShown(cles({montres[1], montres[2]}))) << "those filed meanwhile left out";
    EXPECT_FALSE(filed.approvedAsShown(cles({montres[1], montres[0], montres[2]}))) << "another order";
    EXPECT_FALSE(filed.approvedAsShown(cles({montres[0], fichier("IMG_0004.JPG", 14)}))) << "a file not shown";
    // Same name, but a different landed time, so it is not the file that was shown.
    EXPECT_FALSE(filed.approvedAsShown(cles({fichier("IMG_0002.JPG", 16)}))) << "another file under a name shown";
    // A new start names them again, from the student marked then.
    accords.depart(60);
    // A new start drops the earlier approval, so the list has to be shown and accepted again.
    EXPECT_TRUE(accords.approuves().empty());
}

} // namespace
