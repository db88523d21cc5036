#include "photographer/shoot/prises_classees.h"
#include "photographer/shoot/questions_prise.h"

#include <gtest/gtest.h>

namespace {

using capture::WatchedFolder;

// A camera file of the given bytes, as the watched folder answers it.
WatchedFolder::Candidate fichier(const QByteArray& nom, const QByteArray& octets,
                                 std::optional<exif::CaptureTime> prise = std::nullopt)
{
    WatchedFolder::Candidate candidat;
    candidat.file = {"/photos/" + nom, octets.size(), {}};
    candidat.head = digest::fingerprint(octets.left(WatchedFolder::kHead));
    candidat.captured = prise;
    return candidat;
}

QByteArray octets(char remplissage, qsizetype taille)
{
    return QByteArray(taille, remplissage);
}

TEST(PrisesClassees, UnFichierQuiCommenceParUnePriseClasseeEstCettePriseEnvoyeeDeNouveau)
{
    // Longer than the head, so that a resumed upload begins as the part filed.
    const QByteArray coupee = octets('a', WatchedFolder::kHead + 100);
    PrisesClassees prises;
    prises.classee(fichier("IMG_0001.JPG", coupee), digest::fingerprint(coupee), {"7", "3A", "DUPONT", "Marie", {}},
                   "/non classées");

    const QByteArray entiere = coupee + octets('b', 5000);
    QByteArray autre = coupee;
    autre[WatchedFolder::kHead + 50] = 'z'; // the same head, other bytes after it
    const struct {
        const char* quoi;
        QByteArray octets;
        PrisesClassees::Envoi envoi;
    } cas[] = {
        {"the same bytes (a card copied again)", coupee, PrisesClassees::Envoi::Identique},
        {"the bytes filed followed by the rest (an upload resumed)", entiere, PrisesClassees::Envoi::PlusLong},
        {"another shot that only begins alike", autre + "x", PrisesClassees::Envoi::Nouveau},
    };
    for (const auto& c : cas) {
        const std::optional<PrisesClassees::Prise> prise = prises.parTete(fichier("IMG_0001.JPG", c.octets));
        ASSERT_TRUE(prise) << c.quoi;
        EXPECT_EQ(prise->cdeEleve, "7") << c.quoi;
        EXPECT_EQ(PrisesClassees::comparer(c.octets, *prise), c.envoi) << c.quoi;
    }
    EXPECT_FALSE(prises.parTete(fichier("IMG_0002.JPG", octets('c', 90000)))) << "another head";
    EXPECT_FALSE(prises.parTete(fichier("IMG_0001.JPG", coupee.left(WatchedFolder::kHead + 10))))
        << "shorter than the shot filed: a cut copy of it, not the shot";
    // Filed again whole, the longer version tells what a later copy is compared with.
    prises.classee(fichier("IMG_0001.JPG", entiere), digest::fingerprint(entiere), {"7", "3A", "DUPONT", "Marie", {}},
                   "/non classées");
    EXPECT_EQ(PrisesClassees::comparer(entiere, *prises.parTete(fichier("IMG_0001.JPG", entiere))),
              PrisesClassees::Envoi::Identique);
}

TEST(PrisesClassees, LesQuestionsNommentChaqueFichierEtLElevePourQuiIlIrait)
{
    const std::vector<roster::Eleve> eleves{{"1", "3A", "ALPHA", "Anne", {}}, {"2", "3A", "BRAVO", "Bob", {}},
                                            {"3", "3A", "CHARLIE", "Chloé", {}}};
    const QByteArray deja = octets('d', WatchedFolder::kHead + 1);
    PrisesClassees prises;
    prises.classee(fichier("IMG_0009.JPG", deja), digest::fingerprint(deja), eleves[0], "/non classées");

    const std::vector<questions_prise::Ligne> lignes = questions_prise::lignes(
        {fichier("IMG_0010.JPG", octets('e', 10), exif::CaptureTime{1773066600, 0}), fichier("IMG_0009.JPG", deja),
         fichier("IMG_0011.JPG", octets('f', 10)), fichier("IMG_0012.JPG", octets('g', 10))},
        eleves, 1, prises);
    ASSERT_EQ(lignes.size(), 4u);
    EXPECT_EQ(lignes[0].eleve, "BRAVO Bob") << "from the student marked";
    EXPECT_EQ(lignes[1].eleve, "ALPHA Anne") << "a shot sent again goes back to its student";
    EXPECT_TRUE(lignes[1].dejaClassee);
    EXPECT_EQ(lignes[2].eleve, "CHARLIE Chloé") << "and takes nobody's turn";
    EXPECT_EQ(lignes[3].eleve, "") << "past the end of the class";

    const QString question = questions_prise::auDepart(lignes);
    EXPECT_TRUE(question.contains(QStringLiteral("IMG_0010.JPG (prise le 09/03/2026 à 14:30:00) → BRAVO Bob")))
        << question.toStdString();
    EXPECT_TRUE(question.contains(QStringLiteral("IMG_0011.JPG (sans heure de prise de vues) → CHARLIE Chloé")));
    EXPECT_TRUE(question.contains(QStringLiteral("IMG_0012.JPG (sans heure de prise de vues) → pour la classe suivante")));
    EXPECT_TRUE(question.contains(QStringLiteral("mises de côté dans les photos non classées")));
}

} // namespace
