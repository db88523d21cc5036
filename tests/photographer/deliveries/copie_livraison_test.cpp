#include "photographer/deliveries/livraison.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

QString nom(int i)
{
    return QStringLiteral("%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
}

// A delivery's files are copied several at once: each one whole with the
// fingerprint of its bytes in its own place, the progress told in order, and
// of the files that could not be copied the first in the delivery's order is
// named, whichever copier met it first.
TEST(CopieLivraison, PlusieursFichiersALaFoisChacunAvecSonEmpreinte)
{
    Sandbox sandbox;
    constexpr int kFichiers = 60;
    std::vector<livraison::Copie> copies;
    std::vector<QByteArray> octets;
    for (int i = 0; i < kFichiers; ++i) {
        octets.push_back(QByteArray(1000 + 97 * i, char('a' + i % 26)));
        copies.push_back({Sandbox::writeFile(sandbox.path(QStringLiteral("source/") + nom(i)), octets.back()),
                          sandbox.path(QStringLiteral("chantier/") + nom(i))});
    }
    ASSERT_TRUE(QDir().mkpath(sandbox.path(QStringLiteral("chantier"))));
    std::vector<int> avancees;
    std::vector<digest::Fingerprint> empreintes;
    ASSERT_EQ(livraison::copier(copies, [&](int faites) { avancees.push_back(faites); }, &empreintes), QString());
    ASSERT_EQ(empreintes.size(), copies.size());
    for (int i = 0; i < kFichiers; ++i) {
        QFile copie(copies[size_t(i)].cible);
        ASSERT_TRUE(copie.open(QIODevice::ReadOnly)) << i;
        EXPECT_EQ(copie.readAll(), octets[size_t(i)]) << i;
        EXPECT_EQ(empreintes[size_t(i)], digest::fingerprint(octets[size_t(i)])) << i;
    }
    ASSERT_FALSE(avancees.empty());
    EXPECT_TRUE(std::is_sorted(avancees.begin(), avancees.end()));
    EXPECT_EQ(avancees.back(), kFichiers);

    for (const int manquant : {41, 17})
        QFile::remove(copies[size_t(manquant)].source);
    const QString erreur = livraison::copier(copies, {}, &empreintes);
    EXPECT_TRUE(erreur.contains(nom(17))) << erreur.toStdString();
}

} // namespace
