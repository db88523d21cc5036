/*
 * Turns a student's order choice and a price list into the sale lines to store. lignesCommande
 * picks one of two builders by mode: premiereCommande for a first order and recommande for any
 * other mode. Either builder starts a line with ligneDeBase, adds the article fields with
 * ligneArticle where one is billed, and sets the billing through facturer. The built lines then go
 * through refusLignes. A refusal from the builder or from that check leaves the result with no
 * lines and one reason, so no order is ever returned in part. prixRefuse separately names the
 * first price text of a row that montant::centimes cannot read.
 */
#include "school/sales/commande.h"

#include "common/text.h"
#include "school/sales/montant.h"

namespace {

// The quantity of every first-order line, and the price text of each article line after the first
// in an incomplete pack.
const QString kUn = QStringLiteral("1");
const QString kZero = QStringLiteral("0");

// A line with the student's fields and the pack fields of a price-list row.
LigneVente ligneDeBase(const FicheEleve& eleve, const QDate& jour, const Tarif& tarif)
{
    LigneVente ligne;
    // The order day is kept as yyyy-MM-dd text.
    ligne.dateCommande = jour.toString(QStringLiteral("yyyy-MM-dd"));
    ligne.numEleves = eleve.codeCommande;
    ligne.classe = eleve.classe;
    ligne.nom = eleve.nom;
    ligne.prenom = eleve.prenom;
    ligne.nomPhoto = eleve.nomPhoto;
    ligne.cdePochette = tarif.cdePochette;
    ligne.nomPochette = tarif.nomPochette;
    ligne.pochettePrixRecPro = tarif.pochettePrixRecPro;
    ligne.pochettePrixRecPub = tarif.pochettePrixRecPub;
    return ligne;
}

// The same line with the article fields of its row.
LigneVente ligneArticle(const FicheEleve& eleve, const QDate& jour, const Tarif& tarif)
{
    LigneVente ligne = ligneDeBase(eleve, jour, tarif);
    ligne.cdeArticles = tarif.cdeArticles;
    ligne.nomArticles = tarif.nomArticles;
    ligne.articlesPrixRecPro = tarif.articlesPrixRecPro;
    ligne.articlesPrixRecPub = tarif.articlesPrixRecPub;
    return ligne;
}

// What a line bills: its prices, its kind (the article price columns carry
// it) and its quantity.
struct Facturation {
    QString prixPro, prixPub, type, marque, quantite;
};

// The line is taken by value and returned. Both prices go through text::priceText, so the tarif's
// own text is never stored as it is. On article lines the pochettePrix fields carry the article's
// price.
LigneVente facturer(LigneVente ligne, const Facturation& f)
{
    ligne.pochettePrixPro = text::priceText(f.prixPro);
    ligne.pochettePrixPub = text::priceText(f.prixPub);
    ligne.typeLigne = f.type;
    ligne.marqueRecommande = f.marque;
    ligne.quantite = f.quantite;
    return ligne;
}

// Returns the first incomplete pack whose nbArticle reads as exactly that count. A pack whose
// count cannot be read matches none. The pointer points into incompletes and lives only as long as
// that vector.
const PochetteIncomplete* incompleteDe(const std::vector<PochetteIncomplete>& incompletes, qsizetype nombre)
{
    for (const PochetteIncomplete& p : incompletes)
        if (montant::quantite(p.nbArticle) == nombre)
            return &p;
    return nullptr;
}

// A reorder quantity as it is stored, or why it is refused.
struct Quantite {
    QString texte;
    QString refus;
};

// The quantity is read only after refusQuantite has accepted it, and it is stored as the number it
// reads as.
Quantite quantiteValide(const QString& texte)
{
    if (QString refus = montant::refusQuantite(texte); !refus.isEmpty())
        return {{}, refus};
    return {QString::number(*montant::quantite(texte)), {}};
}

// The lines are read as the orders list reads them, whose prices also keep
// within what an order may bill, so that no sum of stored lines can overflow:
// why a line could not be billed, or "" when every one can.
QString refusLignes(const std::vector<LigneVente>& lignes)
{
    // Stops at the first refused line. The label is the incomplete pack's name, which only a
    // pack's first line carries, else the article's name, else the pack's name.
    for (const LigneVente& ligne : lignes) {
        const std::optional<ventes::RefusLigne> refus = ventes::refus(ligne);
        if (!refus)
            continue;
        const QString& article = !ligne.pIncLibArt.isEmpty() ? ligne.pIncLibArt
                                 : ligne.nomArticles.isEmpty() ? ligne.nomPochette
                                                               : ligne.nomArticles;
        return QStringLiteral("« %1 » ne peut pas être commandé, %2 : %3\nLa commande n'est pas enregistrée.")
            .arg(article, refus->prix ? QStringLiteral("son prix est refusé") : QStringLiteral("sa quantité est refusée"),
                 refus->raison);
    }
    return {};
}

LignesCommande premiereCommande(const ChoixCommande& choix, const std::vector<Tarif>& tarifs,
                                const std::vector<PochetteIncomplete>& incompletes, const FicheEleve& eleve,
                                const QDate& jour)
{
    LignesCommande resultat;
    // A full pack is always billed from the first row. lignesCommande has already returned when
    // the list is empty.
    if (choix.pochette) {
        const Tarif& tarif = tarifs.front();
        resultat.lignes.push_back(facturer(ligneDeBase(eleve, jour, tarif),
                                           {tarif.pochettePrixPro, tarif.pochettePrixPub,
                                            type_ligne::PochetteComplete, kMarqueJamais, kUn}));
        return resultat;
    }
    // The number of articles chosen picks the pack: three articles need a pack whose nbArticle
    // reads as 3, or the order is refused.
    const PochetteIncomplete* pochette = incompleteDe(incompletes, qsizetype(choix.articles.size()));
    if (!pochette)
        return {{}, QStringLiteral("Le tarif ne prévoit pas de pochette incomplète de %1 article(s) : "
                                   "la commande n'est pas enregistrée.")
                        .arg(choix.articles.size())};
    for (const ChoixCommande::Article& article : choix.articles) {
        // The first article's line bills the incomplete pack.
        const bool premiere = resultat.lignes.empty();
        LigneVente ligne = facturer(ligneArticle(eleve, jour, tarifs[size_t(article.rang)]),
                                    {premiere ? pochette->prixPho : kZero, premiere ? pochette->prixPublic : kZero,
                                     type_ligne::AuChoix, kMarqueJamais, kUn});
        if (premiere) {
            ligne.pIncompNbArt = pochette->nbArticle;
            ligne.pIncLibArt = pochette->libelle;
            ligne.pIncPPho = text::priceText(pochette->prixPho);
            ligne.pincPPub = text::priceText(pochette->prixPublic);
        }
        resultat.lignes.push_back(ligne);
    }
    return resultat;
}

LignesCommande recommande(const ChoixCommande& choix, const std::vector<Tarif>& tarifs, const FicheEleve& eleve,
                          const QDate& jour)
{
    LignesCommande resultat;
    if (choix.pochette) {
        // A refused quantity returns its reason with no lines, before any line is built.
        const Quantite quantite = quantiteValide(choix.quantitePochette);
        if (!quantite.refus.isEmpty())
            return {{}, quantite.refus};
        const Tarif& tarif = tarifs.front();
        resultat.lignes.push_back(facturer(ligneDeBase(eleve, jour, tarif),
                                           {tarif.pochettePrixRecPro, tarif.pochettePrixRecPub,
                                            type_ligne::RecommandePochette, kMarqueRecommande, quantite.texte}));
        return resultat;
    }
    // The first refused quantity stops the whole reorder, even when earlier articles were valid.
    for (const ChoixCommande::Article& article : choix.articles) {
        const Quantite quantite = quantiteValide(article.quantite);
        if (!quantite.refus.isEmpty())
            return {{}, quantite.refus};
        const Tarif& tarif = tarifs[size_t(article.rang)];
        LigneVente ligne = facturer(ligneArticle(eleve, jour, tarif),
                                    {tarif.articlesPrixRecPro, tarif.articlesPrixRecPub, type_ligne::Supplementaires,
                                     kMarqueRecommande, quantite.texte});
        // A supplementary article line names no pack, so refusLignes labels it by its article.
        ligne.nomPochette.clear();
        resultat.lignes.push_back(ligne);
    }
    return resultat;
}

} // namespace

// Returns the first price text that cannot be read as cents, or "" when every one can. For a
// first-order article only the public price is checked.
QString prixRefuse(ModeCommande mode, const Tarif& tarif, bool pochette)
{
    const bool recommande = mode == ModeCommande::Recommande;
    const std::vector<QString> prix =
        pochette ? (recommande ? std::vector{tarif.pochettePrixRecPub, tarif.pochettePrixRecPro}
                               : std::vector{tarif.pochettePrixPub, tarif.pochettePrixPro})
                 : (recommande ? std::vector{tarif.articlesPrixRecPub, tarif.articlesPrixRecPro}
                               : std::vector{tarif.articlesPrixPub});
    for (const QString& p : prix)
        if (!montant::centimes(p))
            return p;
    return {};
}

LignesCommande lignesCommande(ModeCommande mode, const ChoixCommande& choix, const std::vector<Tarif>& tarifs,
                              const std::vector<PochetteIncomplete>& incompletes, const FicheEleve& eleve,
                              const QDate& jour)
{
    // With no price list, or nothing chosen, the result holds neither lines nor a reason.
    if (tarifs.empty() || (!choix.pochette && choix.articles.empty()))
        return {};
    LignesCommande resultat = mode == ModeCommande::Commande
                                  ? premiereCommande(choix, tarifs, incompletes, eleve, jour)
                                  : recommande(choix, tarifs, eleve, jour);
    // The lines are checked only when building them was not already refused.
    if (resultat.refus.isEmpty())
        resultat.refus = refusLignes(resultat.lignes);
    // Any refusal drops every line, so a caller never stores part of an order.
    if (!resultat.refus.isEmpty())
        resultat.lignes.clear();
    return resultat;
}
