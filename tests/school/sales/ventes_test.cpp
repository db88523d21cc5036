#include "school/sales/ventes.h"

#include "tests/school/sales/tarif_exemple.h"

#include <gtest/gtest.h>

namespace {

const QString kRec = QStringLiteral("Recommande pochette complète");

// Every stored line is billed, or the totals it enters cannot be computed and
// the orders list names its order: never a total that silently wrapped round
// or left a line out.
TEST(LignesStockees, ChaqueLigneEstFactureeOuSaCommandeNommee)
{
    const struct {
        const char* quantite;
        const char* prixPub;
        montant::Somme total;  // of the line; nothing when its order is named
        const char* raison;    // why, as the orders list says it
    } cas[] = {
        {"3", "12,50", 3 * 1250, ""},
        {"9 999", "999999,99", 9999 * montant::kPrixMax, ""},
        {"10000", "12,50", std::nullopt, "« 10000 » dépasse la plus grande quantité acceptée, 9 999."},
        {"99999999999999999999", "12,50", std::nullopt,
         "« 99999999999999999999 » dépasse la plus grande quantité acceptée, 9 999."},
        // Within what a number holds, but not once multiplied by the price.
        {"100000000000", "999999,99", std::nullopt, "« 100000000000 » dépasse la plus grande quantité acceptée, 9 999."},
        {"-3", "12,50", std::nullopt,
         "« -3 » n'est pas une quantité : un nombre entier supérieur à 0, sans signe ni autre texte."},
    };
    for (const auto& c : cas) {
        const std::vector<LigneVente> lignes{
            exemple::ligne(QStringLiteral("2026-03-09"), QStringLiteral("1"), QStringLiteral("PETIT"),
                           QStringLiteral("Jo"), kRec, QStringLiteral("12,50"), QStringLiteral("10,00"),
                           QStringLiteral("1")),
            exemple::ligne(QStringLiteral("2026-03-10"), QStringLiteral("2"), QStringLiteral("DUPONT"),
                           QStringLiteral("Léa"), kRec, QString::fromUtf8(c.prixPub), QStringLiteral("0"),
                           QString::fromUtf8(c.quantite))};
        const Totaux totaux = ventes::totaux(lignes);
        EXPECT_EQ(totaux.total, c.total == std::nullopt ? c.total : montant::Somme(*c.total + 1250)) << c.quantite;
        EXPECT_EQ(totaux.gain.has_value(), c.total.has_value()) << c.quantite;
        const QString raison = QString::fromUtf8(c.raison);
        EXPECT_EQ(ventes::lignesRefusees(lignes),
                  raison.isEmpty() ? QString()
                                   : QStringLiteral("La commande de DUPONT Léa (6A) du 2026-03-10 porte une quantité "
                                                    "refusée : ") + raison
                                         + QStringLiteral("\nLes totaux qu'elle touche sont « incalculable »."))
            << c.quantite;
    }
}

} // namespace
