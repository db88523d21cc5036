#include "photographer/deliveries/liste_labo.h"

#include "photographer/workspace/csv_eleves.h"

#include <gtest/gtest.h>

namespace {

const struct {
    liste_labo::Ligne eleve;
    const char* ligne;
} kCas[] = {
    {{QStringLiteral("12"), QStringLiteral("DUPONT"), QStringLiteral("Jean")}, "12;DUPONT;Jean;"},
    {{QStringLiteral("13"), QStringLiteral("DE LA TOUR"), QStringLiteral("Zoé")}, "13;DE LA TOUR;Zoé;"},
    // A separator or a line break inside a name is written as a blank.
    {{QStringLiteral("14"), QStringLiteral("MARTIN;DURAND"), QStringLiteral("Anne\r\nMarie")}, "14;MARTIN DURAND;Anne  Marie;"},
    {{QStringLiteral("15"), QStringLiteral("\tLEROY\x7f"), QStringLiteral("Paul\nLouis\u0085")}, "15; LEROY ;Paul Louis ;"},
    // Names a spreadsheet would run as formulas stay names, in quotes or not.
    {{QStringLiteral("16"), QStringLiteral("=HYPERLINK(\"http://x\";\"clic\")"), QStringLiteral("+1+1")},
     "16;\"'=HYPERLINK(\"\"http://x\"\" \"\"clic\"\")\";'+1+1;"},
    {{QStringLiteral("17"), QStringLiteral("@SUM(1+1)*cmd|' /C calc'!A0"), QStringLiteral("-Anne")},
     "17;'@SUM(1+1)*cmd|' /C calc'!A0;'-Anne;"},
    {{QStringLiteral("18"), QStringLiteral("\t=1"), QStringLiteral("\r\n@x")}, "18;' =1;'  @x;"},
    {{QStringLiteral("19"), QStringLiteral("'t HOOFT"), QStringLiteral("Jean-Marc")}, "19;'t HOOFT;Jean-Marc;"},
    {{QStringLiteral("20"), QStringLiteral("\"=2+3\""), QStringLiteral("Anne")}, "20;\"'\"\"=2+3\"\"\";Anne;"},
    {{QStringLiteral("21"), QStringLiteral("\"+cmd|' /C calc'!A0\""), QStringLiteral(" \"  -1")},
     "21;\"'\"\"+cmd|' /C calc'!A0\"\"\";\"' \"\"  -1\";"},
    // A quote that opens no formula is quoted all the same, so that it reads back as typed.
    {{QStringLiteral("22"), QStringLiteral("LE \"PETIT\""), QStringLiteral("\"Jo\"")}, "22;\"LE \"\"PETIT\"\"\";\"\"\"Jo\"\"\";"},
};

std::vector<liste_labo::Ligne> eleves()
{
    std::vector<liste_labo::Ligne> liste;
    for (const auto& c : kCas)
        liste.push_back(c.eleve);
    return liste;
}

} // namespace

TEST(ListeLabo, ChaqueEleveEstUneLigneDeTroisChamps)
{
    QStringList attendues;
    for (const auto& c : kCas)
        attendues.append(QString::fromUtf8(c.ligne));
    EXPECT_EQ(liste_labo::lignes(eleves()), attendues);
}

// Read by the CSV convention, each line gives back the student's names as
// they were, but for the separators and control characters made blanks.
TEST(ListeLabo, UneLigneLueRendLesNomsDeLEleve)
{
    const auto blanchi = [](QString valeur) {
        for (QChar& c : valeur)
            if (c == u';' || c.category() == QChar::Other_Control)
                c = u' ';
        return valeur.trimmed();
    };
    const QStringList lignes = liste_labo::lignes(eleves());
    ASSERT_EQ(lignes.size(), qsizetype(std::size(kCas)));
    for (qsizetype i = 0; i < lignes.size(); ++i) {
        const liste_labo::Ligne& eleve = kCas[i].eleve;
        EXPECT_EQ(csv_eleves::champs(lignes[i], QStringLiteral(";")),
                  (QStringList{eleve.cdeEleves, blanchi(eleve.nom), blanchi(eleve.prenom), QString()}))
            << lignes[i].toStdString();
    }
}
