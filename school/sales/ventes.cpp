/*
 * Reads, writes and sums the order lines of the Ventes table. One table, champs(), pairs each of
 * the 23 text columns with a LigneVente member, so lire() and inserer() read and write the same
 * columns in the same order, while cdeVente is read apart and never inserted. Each query is a
 * short SQL suffix run through lire() with bound values. The money functions turn the stored texts
 * into montant::Somme values, where one refused price or quantity turns every sum it enters into
 * nothing.
 */
#include "school/sales/ventes.h"

#include "common/text.h"
#include "school/data/requetes.h"
#include "school/sales/montant.h"

#include <algorithm>
#include <utility>

namespace ventes {

namespace {

// A column name and the LigneVente member it fills, applied as ligne.*membre both when a row is
// read and when values are bound for an insert.
struct Champ {
    const char* nom;
    QString LigneVente::*membre;
};

// The 23 text fields of Ventes, in the table's order.
const std::vector<Champ>& champs()
{
    // Built once on first call. The columns ArticlesPrixPro and ArticlesPrixPub land in typeLigne
    // and marqueRecommande, the members LigneVente documents for them.
    static const std::vector<Champ> liste = {
        {"DateCommande", &LigneVente::dateCommande}, {"Num_Eleves", &LigneVente::numEleves},
        {"Classe", &LigneVente::classe}, {"Nom", &LigneVente::nom}, {"Prenom", &LigneVente::prenom},
        {"NomPhoto", &LigneVente::nomPhoto}, {"CdePochette", &LigneVente::cdePochette},
        {"NomPochette", &LigneVente::nomPochette}, {"PochettePrixPro", &LigneVente::pochettePrixPro},
        {"PochettePrixPub", &LigneVente::pochettePrixPub}, {"PochettePrixRecPro", &LigneVente::pochettePrixRecPro},
        {"PochettePrixRecPub", &LigneVente::pochettePrixRecPub}, {"CdeArticles", &LigneVente::cdeArticles},
        {"NomArticles", &LigneVente::nomArticles}, {"ArticlesPrixPro", &LigneVente::typeLigne},
        {"ArticlesPrixPub", &LigneVente::marqueRecommande}, {"ArticlesPrixRecPro", &LigneVente::articlesPrixRecPro},
        {"ArticlesPrixRecPub", &LigneVente::articlesPrixRecPub}, {"PIncompNbArt", &LigneVente::pIncompNbArt},
        {"PIncLibArt", &LigneVente::pIncLibArt}, {"PIncPPho", &LigneVente::pIncPPho},
        {"PincPPub", &LigneVente::pincPPub}, {"Quantite", &LigneVente::quantite},
    };
    return liste;
}

// suite holds only fixed SQL (a WHERE and/or ORDER BY); any value it compares against goes through
// params, bound by position to its "?". Each row gives one LigneVente, in the order the suffix
// asks.
std::vector<LigneVente> lire(db::Database& base, const QString& suite, const db::Params& params = {})
{
    std::vector<LigneVente> lignes;
    for (const db::Row& row : base.query(QStringLiteral("SELECT * FROM Ventes ") + suite, params)) {
        LigneVente ligne;
        ligne.cdeVente = row[u"CdeVente"].toLongLong();
        for (const Champ& champ : champs())
            ligne.*champ.membre = row[QString::fromLatin1(champ.nom)];
        lignes.push_back(std::move(ligne));
    }
    return lignes;
}

// Classes that compareFrench ranks equal count as one, so spellings differing only in case share
// one entry.
bool memeClasse(const QString& a, const QString& b)
{
    return db::compareFrench(a, b) == 0;
}

} // namespace

// The five columns of champs() not listed here (Num_Eleves, Prenom, NomPhoto, CdePochette,
// CdeArticles) are not shown in the grid; some captions differ from the column names.
const std::vector<Colonne>& colonnesGrille()
{
    static const std::vector<Colonne> liste = {
        {"Date", &LigneVente::dateCommande}, {"Nom", &LigneVente::nom}, {"Classe", &LigneVente::classe},
        {"Pochette", &LigneVente::nomPochette}, {"PochettePrixPro", &LigneVente::pochettePrixPro},
        {"PochettePrixPub", &LigneVente::pochettePrixPub}, {"PochettePrixRecPro", &LigneVente::pochettePrixRecPro},
        {"PochettePrixRecPub", &LigneVente::pochettePrixRecPub}, {"Articles", &LigneVente::nomArticles},
        {"ArticlesPrixPro", &LigneVente::typeLigne}, {"ArticlesPrixPub", &LigneVente::marqueRecommande},
        {"ArticlesPrixRecPro", &LigneVente::articlesPrixRecPro},
        {"ArticlesPrixRecPub", &LigneVente::articlesPrixRecPub},
        {"Pochette incomplète", &LigneVente::pIncompNbArt}, {"PIncLibArt", &LigneVente::pIncLibArt},
        {"PIncPPho", &LigneVente::pIncPPho}, {"PincPPub", &LigneVente::pincPPub},
        {"Quantite", &LigneVente::quantite},
    };
    return liste;
}

std::vector<LigneVente> toutes(db::Database& base)
{
    return lire(base, QStringLiteral("ORDER BY CdeVente"));
}

std::vector<LigneVente> duJour(db::Database& base, const QString& date)
{
    // COALESCE turns a NULL date into "", so the empty entry that dates() lists fetches exactly
    // the lines stored with no date.
    return lire(base, QStringLiteral("WHERE COALESCE(DateCommande, '') = ? ORDER BY CdeVente"), {date});
}

std::vector<LigneVente> marquees(db::Database& base)
{
    return lire(base, QStringLiteral("WHERE ArticlesPrixPub = ? ORDER BY CdeVente"), {kMarqueRecommande});
}

std::vector<LigneVente> pourDetail(db::Database& base)
{
    // CdeVente last breaks ties between lines equal on the three keys, so the detail keeps the
    // same order at each read.
    return lire(base, QStringLiteral("ORDER BY Classe COLLATE FR, NomPhoto, NomPochette COLLATE FR DESC, CdeVente"));
}

bool existeEleve(db::Database& base, const QString& numEleves)
{
    // True when the query returns a value, that is, when at least one line carries this student
    // code; LIMIT 1 stops at the first.
    return !base.scalar(QStringLiteral("SELECT 1 FROM Ventes WHERE Num_Eleves = ? LIMIT 1"), {numEleves}).isEmpty();
}

QStringList dates(db::Database& base)
{
    // NULL and "" collapse into one "" entry, matching what duJour looks for.
    return requetes::colonne(
        base, QStringLiteral("SELECT DISTINCT COALESCE(DateCommande, '') AS D FROM Ventes ORDER BY D DESC"));
}

std::vector<EleveCommande> eleves(const std::vector<LigneVente>& lignes)
{
    std::vector<EleveCommande> liste;
    for (const LigneVente& ligne : lignes) {
        // A linear search by numEleves, so n lines with k students cost about n x k comparisons.
        auto eleve = std::find_if(liste.begin(), liste.end(),
                                  [&](const EleveCommande& e) { return e.numEleves == ligne.numEleves; });
        if (eleve == liste.end()) {
            liste.push_back({ligne.numEleves, ligne.nom, ligne.prenom, ligne.classe, {}});
            eleve = liste.end() - 1;
        }
        // One name for the code whatever order the lines come in.
        eleve->nom = std::min(eleve->nom, ligne.nom);
        // Each field takes its own minimum in QString's code-unit order, not French order: "Léa"
        // and "Lea" leave "Lea", since 'e' comes before 'é'.
        eleve->prenom = std::min(eleve->prenom, ligne.prenom);
        eleve->classe = std::min(eleve->classe, ligne.classe);
        eleve->cles.push_back(ligne.cdeVente);
    }
    // French order on surname, first name, then class; the student code settles ties, so two
    // students named alike keep a fixed order.
    std::stable_sort(liste.begin(), liste.end(), [](const EleveCommande& a, const EleveCommande& b) {
        for (const auto champ : {&EleveCommande::nom, &EleveCommande::prenom, &EleveCommande::classe})
            if (const int ordre = db::compareFrench(a.*champ, b.*champ))
                return ordre < 0;
        return a.numEleves < b.numEleves;
    });
    return liste;
}

int supprimer(db::Database& base, const std::vector<qint64>& cles)
{
    // All deletions sit in one transaction committed after the loop; each key adds what exec
    // returns for it, so a key that matches no line adds nothing.
    db::Database::Transaction transaction(base);
    int supprimees = 0;
    for (const qint64 cle : cles)
        supprimees += base.exec(QStringLiteral("DELETE FROM Ventes WHERE CdeVente = ?"), {cle});
    transaction.commit();
    return supprimees;
}

void remplirPrixVides(db::Database& base)
{
    // A database that cannot be written is then only a failure when it matters.
    if (base.scalar(QStringLiteral("SELECT 1 FROM Ventes WHERE COALESCE(PochettePrixPub, '') = ''"
                                   " OR COALESCE(PochettePrixPro, '') = '' LIMIT 1"))
            .isEmpty())
        return;
    // Both UPDATEs share one transaction, so the two price columns are filled together. Each
    // UPDATE also catches NULL, as the check above does through COALESCE.
    db::Database::Transaction transaction(base);
    base.exec(QStringLiteral("UPDATE Ventes SET PochettePrixPub = '0'"
                             " WHERE PochettePrixPub IS NULL OR PochettePrixPub = ''"));
    base.exec(QStringLiteral("UPDATE Ventes SET PochettePrixPro = '0'"
                             " WHERE PochettePrixPro IS NULL OR PochettePrixPro = ''"));
    transaction.commit();
}

void marquer(db::Database& base, const std::vector<LigneVente>& lignes)
{
    db::Database::Transaction transaction(base);
    // Each line is written by its own key. A typeLigne that matches none of the four texts
    // exactly, accents and case included, causes no write.
    for (const LigneVente& ligne : lignes) {
        const QString& type = ligne.typeLigne;
        QString marque;
        if (type == type_ligne::PochetteComplete || type == type_ligne::AuChoix)
            marque = kMarqueJamais;
        else if (type == type_ligne::Supplementaires || type == type_ligne::RecommandePochette)
            marque = kMarqueRecommande;
        else
            continue;
        base.exec(QStringLiteral("UPDATE Ventes SET ArticlesPrixPub = ? WHERE CdeVente = ?"),
                  {marque, ligne.cdeVente});
    }
    transaction.commit();
}

void effacerMarques(db::Database& base, const std::vector<LigneVente>& lignes)
{
    db::Database::Transaction transaction(base);
    // The second condition touches only lines still marked "x", so a line marked " " keeps its
    // mark even when it is passed in.
    for (const LigneVente& ligne : lignes)
        base.exec(QStringLiteral("UPDATE Ventes SET ArticlesPrixPub = '' WHERE CdeVente = ? AND ArticlesPrixPub = ?"),
                  {ligne.cdeVente, kMarqueRecommande});
    transaction.commit();
}

void inserer(db::Database& base, const std::vector<LigneVente>& lignes)
{
    // Names and placeholders both come from champs(): 23 names give 23 "?", and the values bound
    // below follow the same order.
    QStringList noms;
    for (const Champ& champ : champs())
        noms << QString::fromLatin1(champ.nom);
    const QString sql = QStringLiteral("INSERT INTO Ventes (%1) VALUES (%2)")
                            .arg(noms.join(QStringLiteral(", ")),
                                 QStringList(noms.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    for (const LigneVente& ligne : lignes) {
        db::Params valeurs;
        for (const Champ& champ : champs())
            valeurs << ligne.*champ.membre;
        base.insert(sql, valeurs);
    }
}

Etablissement etablissement(db::Database& base)
{
    // Only the row with the lowest CdeEtablissement is read; an empty table gives an Etablissement
    // with every field empty.
    const db::Rows rows = base.query(QStringLiteral("SELECT * FROM Etablissement ORDER BY CdeEtablissement LIMIT 1"));
    if (rows.empty())
        return {};
    const db::Row& r = rows.front();
    return {r[u"Nom"], r[u"Adresse"], r[u"Adresse1"], r[u"Adresse2"],
            r[u"CodePostal"], r[u"Ville"], r[u"Telephone"], r[u"Mail"]};
}

namespace {

// public x quantity and (public - photographer) x quantity, in cents.
Totaux deLaLigne(const LigneVente& ligne)
{
    // Example: pub "12,50", pro "8", quantity "3" give 1250, 800 and 3, so the total is 3750 cents
    // and the gain (1250 - 800) x 3 = 1350. A refused photographer price leaves the total a number
    // and makes only the gain nothing.
    const montant::Somme pub = montant::centimes(ligne.pochettePrixPub);
    const montant::Somme pro = montant::centimes(ligne.pochettePrixPro);
    const montant::Somme qte = montant::quantite(ligne.quantite);
    return {montant::fois(pub, qte), montant::fois(montant::moins(pub, pro), qte)};
}

} // namespace

Totaux totaux(const std::vector<LigneVente>& lignes)
{
    // Both sums start at Totaux's 0, so an empty list gives 0 and 0.
    Totaux somme;
    for (const LigneVente& ligne : lignes) {
        const Totaux t = deLaLigne(ligne);
        somme.total = montant::plus(somme.total, t.total);
        somme.gain = montant::plus(somme.gain, t.gain);
    }
    return somme;
}

std::optional<RefusLigne> refus(const LigneVente& ligne)
{
    // The public price is checked before the photographer's, and both prices before the quantity;
    // only the first fault found is returned.
    for (const QString& prix : {ligne.pochettePrixPub, ligne.pochettePrixPro}) {
        if (!montant::centimes(prix))
            return RefusLigne{true, prix, text::priceRefusal(prix)};
    }
    if (QString raison = montant::refusQuantite(ligne.quantite); !raison.isEmpty())
        return RefusLigne{false, ligne.quantite, raison};
    return std::nullopt;
}

QString lignesRefusees(const std::vector<LigneVente>& lignes)
{
    // Only the first refused line, in the order given, is described; %5 says whether a price or
    // the quantity was refused.
    for (const LigneVente& ligne : lignes) {
        const std::optional<RefusLigne> refusee = refus(ligne);
        if (!refusee)
            continue;
        return QStringLiteral("La commande de %1 %2 (%3) du %4 porte %5 : %6\nLes totaux qu'elle touche sont « %7 ».")
            .arg(ligne.nom, ligne.prenom, ligne.classe, ligne.dateCommande,
                 refusee->prix ? QStringLiteral("un prix refusé") : QStringLiteral("une quantité refusée"),
                 refusee->raison, montant::kIncalculable);
    }
    return {};
}

std::vector<GainClasse> gainsParClasse(const std::vector<LigneVente>& lignes)
{
    std::vector<GainClasse> gains;
    for (const LigneVente& ligne : lignes) {
        // A new class enters with its first line's spelling and a gain of 0.
        auto classe = std::find_if(gains.begin(), gains.end(),
                                   [&](const GainClasse& g) { return memeClasse(g.classe, ligne.classe); });
        if (classe == gains.end())
            classe = gains.insert(gains.end(), GainClasse{ligne.classe, 0});
        // A refused line makes only its own class's gain nothing; other classes keep their
        // numbers.
        classe->gain = montant::plus(classe->gain, deLaLigne(ligne).gain);
    }
    std::stable_sort(gains.begin(), gains.end(), [](const GainClasse& a, const GainClasse& b) {
        return db::compareFrench(a.classe, b.classe) < 0;
    });
    return gains;
}

} // namespace ventes
