/*
 * Checks the HTML and text that documents_ventes builds from sale rows: the delivery slip
 * (bordereau), the per-row detail text, the per-class detail listing and the sales summary. Rows
 * come from exemple::ligne, adjusted field by field. Each document gets the same header, whose
 * school name and address hold HTML-special characters, so the expected lines also check escaping.
 * Most tests compare the whole list of lines, so any extra, missing or reordered line fails them.
 */
#include "school/sales/documents_ventes.h"

#include "tests/school/sales/tarif_exemple.h"

#include <gtest/gtest.h>

namespace {

using exemple::ligne;
namespace dv = documents_ventes;

// Sale types as stored in rows. texteDetail matches them exactly: the last case of
// TexteDeDetailSelonLeType shows that a lower-case spelling is an unknown type.
const QString kPochette = QStringLiteral("Je garde la pochette complète");
const QString kChoix = QStringLiteral("Je conserve au choix dans la pochette");
const QString kSup = QStringLiteral("Commande articles supplémentaires");
const QString kRec = QStringLiteral("Recommande pochette complète");

// The school name carries "&" and the address carries "<" and ">", so every heading must show them
// as &amp;, &lt; and &gt;. The fixed timestamp is printed as time then day/month/year, as in
// "14:05:07 09/03/2026".
dv::Entete entete()
{
    Etablissement etab;
    etab.adresse = QStringLiteral("1 rue des <Écoles>");
    etab.codePostal = QStringLiteral("75005");
    etab.ville = QStringLiteral("Paris");
    return {QStringLiteral("Collège A&B"), etab, QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7))};
}

// The image-path callback handed to bordereau. The expected src values show that these rows' photo
// names are the student numbers "3" and "7".
QString photo(const LigneVente& l)
{
    return QStringLiteral("/images/") + l.nomPhoto + QStringLiteral(".jpg");
}

// One heading per run of rows with the same student and type. A new type or a new student opens a
// new heading block. Only the first row of a block gets the photo cell and the "PA " prefix; later
// rows show just the name and quantity.
TEST(DocumentsVentes, BordereauGroupeParEleveEtParType)
{
    LigneVente sup = ligne({}, QStringLiteral("7"), QStringLiteral("MARTIN"), QStringLiteral("Jo"), kSup, {}, {},
                           QStringLiteral("1"));
    // With no pack name the slip shows the article name instead. Its quotes must come out as
    // &quot;.
    sup.nomPochette.clear();
    sup.nomArticles = QStringLiteral("Porte-clés \"cuir\"");
    const std::vector<LigneVente> lignes{
        ligne({}, QStringLiteral("3"), QStringLiteral("DUPONT"), QStringLiteral("Léa"), kRec, {}, {}, QStringLiteral("2")),
        ligne({}, QStringLiteral("3"), QStringLiteral("DUPONT"), QStringLiteral("Léa"), kRec, {}, {}, QStringLiteral("1")),
        ligne({}, QStringLiteral("3"), QStringLiteral("DUPONT"), QStringLiteral("Léa"), kRec, {}, {}, {}),
        ligne({}, QStringLiteral("3"), QStringLiteral("DUPONT"), QStringLiteral("Léa"), kSup, {}, {}, {}),
        sup,
    };
    // The fourth row (kSup, no quantity) still gets a line ending in "Quantité = ". Only the kRec
    // row with no quantity is dropped.
    const QStringList l = dv::bordereau(entete(), lignes, photo);
    const QStringList attendu{
        QStringLiteral("<HTML><HEAD><TITLE>Bordereau recommande</TITLE></HEAD>"),
        QStringLiteral("<BODY>"),
        QStringLiteral("<p><b>Bordereau imprimé le : 14:05:07 09/03/2026 Collège A&amp;B - 1 rue des &lt;Écoles&gt; - 75005 Paris</b>"),
        QStringLiteral("<p><CENTER><b>A RETOURNER PAR MAIL (CREATION PDF NECESSAIRE) OU PAR COURRIER A VOTRE PHOTOGRAPHE</b></CENTER>"),
        QStringLiteral("<p><p><table width=\"800\">"),
        QStringLiteral("<td width=\"800\" bgcolor=\"#CCCCCC\"><hr><br>"),
        QStringLiteral("<center><b>Recommande pochette complète</b></center></td></tr></table>"),
        QStringLiteral("<tr><td></td></center></td></tr></table>"),
        QStringLiteral("<table>"),
        QStringLiteral("<tr><td width=\"168\"><center><img src=\"/images/3.jpg\" width=\"95\" height=\"143\"><br>3</td>"
                       "<td width=\"637\"  valign=\"bottom\">PA Pochette A Quantité = 2</td></tr>"),
        QStringLiteral("<tr><td width=\"168\"></td><td width=\"637\">Pochette A Quantité = 1</td></tr>"),
        // The third line has no quantity and writes nothing; a new type starts a group.
        QStringLiteral("<p><p><table width=\"800\">"),
        QStringLiteral("<td width=\"800\" bgcolor=\"#CCCCCC\"><hr><br>"),
        QStringLiteral("<center><b>Commande articles supplémentaires</b></center></td></tr></table>"),
        QStringLiteral("<tr><td></td></center></td></tr></table>"),
        QStringLiteral("<table>"),
        QStringLiteral("<tr><td width=\"168\"><center><img src=\"/images/3.jpg\" width=\"95\" height=\"143\"><br>3</td>"
                       "<td width=\"637\"  valign=\"bottom\">PA Pochette A Quantité = </td></tr>"),
        QStringLiteral("<p><p><table width=\"800\">"),
        QStringLiteral("<td width=\"800\" bgcolor=\"#CCCCCC\"><hr><br>"),
        QStringLiteral("<center><b>Commande articles supplémentaires</b></center></td></tr></table>"),
        QStringLiteral("<tr><td></td></center></td></tr></table>"),
        QStringLiteral("<table>"),
        QStringLiteral("<tr><td width=\"168\"><center><img src=\"/images/7.jpg\" width=\"95\" height=\"143\"><br>7</td>"
                       "<td width=\"637\"  valign=\"bottom\">PA Porte-clés &quot;cuir&quot; Quantité = 1</td></tr>"),
        QStringLiteral("</table><table width=\"800\"><tr><td><div align=\"right\"><hr><br>Date, signature et cachet du responsable :</div></td></tr></table>"),
    };
    EXPECT_EQ(l, attendu);
}

// Table of texteDetail cases. Stored prices are echoed as written ("15,00"). Computed totals drop
// trailing zeros: 12,50 × 2 gives "25" and 12,50 × 3 gives "37,5". The kSup case reads like a
// reorder ("Recommande … Quantité").
TEST(DocumentsVentes, TexteDeDetailSelonLeType)
{
    const struct {
        QString type, nomPochette, prix, quantite, texte;
    } cas[] = {
        {kPochette, QStringLiteral("Pochette A"), QStringLiteral("15,00"), QStringLiteral("1"),
         QStringLiteral("Commande Pochette A : 15,00 €")},
        {kChoix, QStringLiteral("Pochette A"), QStringLiteral("11,50"), QStringLiteral("1"),
         QStringLiteral("Je conserve au choix dans la pochette : 11,50 €")},
        {kRec, QStringLiteral("Pochette A"), QStringLiteral("12,50"), QStringLiteral("2"),
         QStringLiteral("Recommande Pochette A Quantité : 2 = 25 €")},
        {kRec, QStringLiteral("Pochette A"), QStringLiteral("12,50"), QStringLiteral("3"),
         QStringLiteral("Recommande Pochette A Quantité : 3 = 37,5 €")},
        // A price stored as both programs did not write it reads the same;
        // one that breaks the price rule is said, never billed.
        {kPochette, QStringLiteral("Pochette A"), QStringLiteral("12.5"), QStringLiteral("1"),
         QStringLiteral("Commande Pochette A : 12,5 €")},
        {kPochette, QStringLiteral("Pochette A"), QStringLiteral("1.250,00"), QStringLiteral("1"),
         QStringLiteral("Commande Pochette A : prix refusé « 1.250,00 »")},
        {kChoix, QStringLiteral("Pochette A"), QStringLiteral("-5"), QStringLiteral("1"),
         QStringLiteral("Je conserve au choix dans la pochette : prix refusé « -5 »")},
        {kSup, QStringLiteral("Pochette A"), QStringLiteral("abc"), QStringLiteral("2"),
         QStringLiteral("Recommande Pochette A Quantité : 2 = prix refusé « abc »")},
        // A quantity that is not a whole number of at least 1 likewise.
        {kPochette, QStringLiteral("Pochette A"), QStringLiteral("15,00"), QStringLiteral("-3"),
         QStringLiteral("Commande Pochette A : quantité refusée « -3 »")},
        {kChoix, QStringLiteral("Pochette A"), QStringLiteral("11,50"), {},
         QStringLiteral("Je conserve au choix dans la pochette : quantité refusée «  »")},
        {kRec, QStringLiteral("Pochette A"), QStringLiteral("12,50"), QStringLiteral("2,5"),
         QStringLiteral("Recommande Pochette A Quantité : 2,5 = quantité refusée « 2,5 »")},
        // An empty pack name leaves the article's name alone, whatever the type.
        {kRec, {}, QStringLiteral("12,50"), QStringLiteral("2"), QStringLiteral("Porte-clés")},
        // Types are compared exactly; an unknown one has no text of its own.
        {QStringLiteral("je garde la pochette complète"), QStringLiteral("Pochette A"), QStringLiteral("15,00"),
         QStringLiteral("1"), {}},
    };
    for (const auto& c : cas) {
        // Arguments to ligne, by position: type, then price in the sixth slot, then quantity in
        // the eighth. The pack and article names are set afterwards so each case controls them.
        LigneVente l = ligne({}, {}, {}, {}, c.type, c.prix, {}, c.quantite);
        l.nomPochette = c.nomPochette;
        l.nomArticles = QStringLiteral("Porte-clés");
        // The streamed type and quantity name the failing case, because the loop runs every entry
        // through one assertion.
        EXPECT_EQ(dv::texteDetail(l), c.texte) << c.type.toStdString() << " " << c.quantite.toStdString();
    }
}

// Checks three things: a row with an empty class gets no class heading, a class heading is written
// once for consecutive rows of that class, and a row of unknown type leaves the text after "Nom
// Prénom : " empty.
TEST(DocumentsVentes, DetailParClasseSansRepeterLeTexteDUneLigneAUneAutre)
{
    LigneVente a = ligne({}, {}, QStringLiteral("DUPONT"), QStringLiteral("Léa"), kPochette, QStringLiteral("15,00"),
                         {}, QStringLiteral("1"));
    // Clearing the class makes DUPONT's line come straight after the table opening, before any
    // grey heading.
    a.classe.clear();
    LigneVente b = ligne({}, {}, QStringLiteral("DURAND"), QStringLiteral("Max"), QStringLiteral("Autre"), {}, {}, {});
    b.classe = QStringLiteral("5<B>");
    // c copies b, so it shares class "5<B>" and the unknown type. The single heading before DURAND
    // also covers DUVAL.
    LigneVente c = b;
    c.nom = QStringLiteral("DUVAL");
    const QStringList l = dv::detail(entete(), {a, b, c});
    const QStringList attendu{
        QStringLiteral("<HTML><HEAD><TITLE>DETAIL DES VENTES</TITLE></HEAD>"),
        QStringLiteral("<BODY>"),
        QStringLiteral("<p><b>DETAIL DES VENTES LE : 14:05:07 09/03/2026 Collège A&amp;B - 1 rue des &lt;Écoles&gt; - 75005 Paris</b>"),
        QStringLiteral("<p><p><table width=\"800\">"),
        QStringLiteral("<tr><td width=\"800\">DUPONT Léa : Commande Pochette A : 15,00 €<br></td></tr>"),
        QStringLiteral("<td width=\"800\" bgcolor=\"#CCCCCC\"><hr><br>"),
        QStringLiteral("<center><b>5&lt;B&gt;</b></center></td></tr></table>"),
        QStringLiteral("<tr><td width=\"800\">DURAND Max : <br></td></tr>"),
        QStringLiteral("<tr><td width=\"800\">DUVAL Max : <br></td></tr>"),
    };
    EXPECT_EQ(l, attendu);
    // No line at all: the headings alone.
    EXPECT_EQ(dv::detail(entete(), {}), attendu.mid(0, 4));
}

// Summary with one school, a date, four rows and the example tariff table. Only selected lines are
// checked, found by content or by their distance from the pack count.
TEST(DocumentsVentes, RecapitulatifCompteLesPochettesEtLesArticles)
{
    // Aggregate-initialised in field order. The last two values feed the mailto link checked
    // below.
    Etablissement etab{QStringLiteral("Collège d'Arc"), QStringLiteral("1 rue"), {}, {}, QStringLiteral("75005"),
                       QStringLiteral("Paris"), QStringLiteral("01 02"), QStringLiteral("a@b.fr")};
    LigneVente choix1 = ligne({}, {}, {}, {}, kChoix, {}, {}, QStringLiteral("1"));
    choix1.nomArticles = QStringLiteral("Photo d'identité");
    LigneVente sup = ligne({}, {}, {}, {}, kSup, {}, {}, QStringLiteral("5"));
    sup.nomPochette.clear();
    sup.nomArticles = QStringLiteral("photo d'identité");
    const std::vector<LigneVente> lignes{
        ligne({}, {}, {}, {}, kPochette, {}, {}, QStringLiteral("1")),
        ligne({}, {}, {}, {}, kRec, {}, {}, QStringLiteral("3")), choix1, sup};
    // The last argument is a pair of fixed amounts. Only the two final cells are checked against
    // it.
    const QStringList l = dv::recapitulatif(etab, QDate(2026, 3, 9), lignes, exemple::tarifs(), {4550, 1550});
    EXPECT_EQ(l.first(), QStringLiteral("<HTML><HEAD><TITLE>Collège d'Arc 09/03/2026</TITLE></HEAD>"));
    EXPECT_TRUE(l.contains(QStringLiteral("mailto:a@b.fr")));
    EXPECT_TRUE(l.contains(QStringLiteral("<p align=\"center\"><b> RECAPITULATIF DES VENTES AU : 09/03/2026</b></p>")));
    // The count is 2 for a full-pack row of quantity 1 and a reorder row of quantity 3. Rows are
    // counted, not quantities. The index found here anchors the offsets below.
    const qsizetype pochettes = l.indexOf(QStringLiteral("<td width=\"530\"><b>Pochettes Complètes : 2</b></td>"));
    ASSERT_GT(pochettes, 0);
    // The pack's code cell opens the row, one line before the count.
    EXPECT_EQ(l[pochettes - 1], QStringLiteral("<tr><td width=\"155\">PA</td>"));
    // Articles in the table's order, each counted by pack name and by article name.
    const QStringList articles{QStringLiteral("Agrandissement 18x24 : 0"), QStringLiteral("Photo d'identité : 2"),
                               QStringLiteral("Porte-clés : 0"), QStringLiteral("Trombinoscope : 0")};
    // Each article's cell sits four lines after the previous one, starting four lines after the
    // pack count. "Photo d'identité : 2" counts choix1 and the lower-case spelling on sup, even
    // though sup's quantity is 5.
    for (qsizetype i = 0; i < articles.size(); ++i)
        EXPECT_EQ(l[pochettes + 4 + 4 * i], QStringLiteral("<td width=\"530\"><b>%1</b></td>").arg(articles[i]));
    // The closing cells: the second-to-last line, and the last line, which also closes both tables
    // and the document.
    EXPECT_EQ(l[l.size() - 2], QStringLiteral("<td width=\"103\"><center><b>30,00</b></center></td>"));
    EXPECT_EQ(l.last(), QStringLiteral("<td width=\"103\"><center><b>15,50</b></center></td></tr></table></table></body></html>"));
}

} // namespace
