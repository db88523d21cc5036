/*
 * Tests the student-list CSV import through its free functions. lignes cuts decoded text into
 * Ligne records numbered by the line where each starts. enregistrements drops the header and empty
 * records, and champs, apercu and lireEleves then work on what is left. nettoyerLigne and
 * cheminRevu build the reviewed copy, and refusGuillemet and encodagesMeles word the refusal and
 * the closing note. The last test checks that the longest names lireEleves accepts can still be
 * filed by the capture code, with the byte limit taken from noms_photos::octetsPermis.
 */
#include "photographer/workspace/csv_eleves.h"

#include "common/text.h"
#include "photographer/data/noms_photos.h"
#include "photographer/shoot/capture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStringEncoder>
#include <QTemporaryDir>

using namespace csv_eleves;

namespace {

// The records of a file's text, each as "line number|text".
QStringList numerotees(const QString& texte, const QString& separateur = QStringLiteral(";"))
{
    // Turns each record into "number|text" so a whole split can be compared in one EXPECT_EQ. The
    // number is the record's first line, so a record spanning lines makes the next one skip
    // numbers.
    QStringList resultat;
    for (const Ligne& ligne : lignes(texte, separateur))
        resultat << QString::number(ligne.numero) + u'|' + ligne.texte;
    return resultat;
}

Lignes enLignes(const QStringList& textes)
{
    Lignes resultat;
    // Numbers each text by its position from 1, as if each were one physical line, leaving the
    // third value at 0 as the expected records in these tests do.
    for (const QString& texte : textes)
        resultat.append({texte, int(resultat.size()) + 1, 0});
    return resultat;
}

// Maps name, first name and class to the first three columns; tests that need another layout
// change a copy.
Correspondance nomPrenomClasse()
{
    Correspondance colonnes;
    colonnes.nom = 0;
    colonnes.prenom = 1;
    colonnes.classe = 2;
    return colonnes;
}

// One row of the cleaning table: a label printed on failure, the input line, the separator and the
// expected cleaned line.
struct CasNettoyage {
    const char* nom;
    QString ligne;
    QString separateur;
    QString attendu;
};

} // namespace

TEST(CsvElevesNettoyage, ReglesDuTableau)
{
    // Runs of separators collapse in blocks of 251. The table shows 250 kept as is, 251 giving
    // one, 502 giving two, and 300 = 251 + 49 giving 1 + 49 = 50. The "A…B" case shows a run of
    // ";" collapsing even when the separator is ",".
    const QString pointsVirgules251(251, u';');
    // A digit or minus sign at the very start gets a "_" in front, but not after a blank. The
    // listed signs become blanks except "-", which becomes "_". The separator itself, quotes, tabs
    // and accents are left alone.
    const CasNettoyage cas[] = {
        {"chiffre en tete", "7;ABC", ";", "_7;ABC"},
        {"signe moins en tete", "-5;ABC", ";", "_5;ABC"},
        {"blanc avant le chiffre", " 7;ABC", ";", " 7;ABC"},
        {"date, apostrophe, trait d'union", "O'Neil;AB-CD;12/05/2010", ";", "O Neil;AB_CD;12 05 2010"},
        {"les dix-neuf caracteres", QStringLiteral("a'b=c#d²e,f+g-h{i}j[k]l@m/n?o.p§q!r:s*t"), ";",
         "a b c d e f g_h i j k l m n o p q r s t"},
        {"virgule separateur", "DUPONT,Marie,6e A", ",", "DUPONT,Marie,6e A"},
        {"point separateur", "DUPONT.Marie:6e", ".", "DUPONT.Marie 6e"},
        {"virgule hors separateur", "DUPONT,Marie;6e", ";", "DUPONT Marie;6e"},
        {"guillemets, tabulation, accents", QStringLiteral("\"Élodie\"\tçà;Noël"), ";",
         QStringLiteral("\"Élodie\"\tçà;Noël")},
        {"251 points-virgules", pointsVirgules251, ";", ";"},
        {"250 points-virgules", QString(250, u';'), ";", QString(250, u';')},
        {"502 points-virgules", QString(502, u';'), ";", ";;"},
        {"300 points-virgules", QString(300, u';'), ";", QString(50, u';')},
        {"251 apres un champ", "A" + pointsVirgules251 + "B", ",", "A;B"},
        // The copy is a CSV file a spreadsheet may open: what it would run as a
        // formula is marked as a text, inside the quotes of a quoted field.
        {"tabulation en tete d'un champ", "DUPONT;\tLéa;6A", ";", "DUPONT;'\tLéa;6A"},
        {"signe separateur entre guillemets", "\"-5\"-\"=x\"-\t@", "-", "\"'-5\"-\" x\"-'\t "},
        {"apostrophe separateur", "DUPONT'\tLéa", "'", "DUPONT'\tLéa"},
    };
    // Every row is checked even after a failure, and the label names the row that failed.
    for (const CasNettoyage& c : cas)
        EXPECT_EQ(nettoyerLigne(c.ligne, c.separateur), c.attendu) << c.nom;
}

TEST(CsvElevesFichiers, CheminDeLaCopieRevue)
{
    // A ".csv" ending, in any case, is replaced by "_revu.csv"; any other ending is kept with the
    // suffix added. A dot in a folder name is ignored, and a name that is only ".csv" keeps it
    // rather than becoming "_revu.csv".
    const std::pair<QString, QString> cas[] = {
        {"/ecole/liste.csv", "/ecole/liste_revu.csv"},
        {"/ecole/LISTE.CSV", "/ecole/LISTE_revu.csv"},
        {"/ecole/liste.txt", "/ecole/liste.txt_revu.csv"},
        {"/ecole/eleves", "/ecole/eleves_revu.csv"},
        {"/archives.csv/eleves", "/archives.csv/eleves_revu.csv"},
        {"/ecole/.csv", "/ecole/.csv_revu.csv"},
    };
    for (const auto& [fichier, copie] : cas)
        EXPECT_EQ(cheminRevu(fichier), copie) << fichier.toStdString();
}

TEST(CsvElevesFichiers, FinsDeLigne)
{
    // CRLF, LF and CR each end a line. A final line ending adds no empty record, but an empty line
    // before it does: "a\r\n\r\nb\r\n\r\n" gives records 1 to 4. Empty text gives none.
    const std::pair<QString, QStringList> cas[] = {
        {"a;b\r\nc;d\r\n", {"1|a;b", "2|c;d"}},
        {"a;b\nc;d", {"1|a;b", "2|c;d"}},
        {"a\rb\r", {"1|a", "2|b"}},
        {"a\r\n\r\nb\r\n\r\n", {"1|a", "2|", "3|b", "4|"}},
        {"", {}},
    };
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(numerotees(texte), attendu) << texte.toStdString();
}

TEST(CsvElevesFichiers, UnChampEntreGuillemetsGardeSesRetoursALaLigne)
{
    const std::pair<QString, QStringList> cas[] = {
        // A break at the start, in the middle and at the end of a quoted field.
        {"DURAND;Léa;\"\n12 rue Haute\";6A\r\nBLANC;Eva;x;5B\r\n",
         {"1|DURAND;Léa;\" 12 rue Haute\";6A", "3|BLANC;Eva;x;5B"}},
        {"DURAND;Léa;\"12 rue Haute\r\nBâtiment B\";75001;Paris;6A\r\nBLANC;Eva;x;75002;Paris;5B",
         {"1|DURAND;Léa;\"12 rue Haute Bâtiment B\";75001;Paris;6A", "3|BLANC;Eva;x;75002;Paris;5B"}},
        {"DURAND;Léa;\"12 rue Haute\r\n\";6A\rBLANC;Eva;x;5B", {"1|DURAND;Léa;\"12 rue Haute \";6A", "3|BLANC;Eva;x;5B"}},
        {"\"Le \"\"Grand\"\"\nJr\";Paul\n\"a\n\nb\";c\nd", {"1|\"Le \"\"Grand\"\" Jr\";Paul", "3|\"a  b\";c", "6|d"}},
        // A quote opens a field only where the field starts, blanks aside.
        {"O\"Neil;Paul\nBLANC;Eva", {"1|O\"Neil;Paul", "2|BLANC;Eva"}},
        {"DURAND; \"Léa\nMarie\";6A", {"1|DURAND; \"Léa Marie\";6A"}},
        {"\"a\"b\"c;d\ne", {"1|\"a\"b\"c;d", "2|e"}},
        {"\"x;\ny\";z", {"1|\"x; y\";z"}},
    };
    // In "\"a\"b\"c;d" the quote after "b" is not at a field start, so it opens nothing and "e"
    // stays a record of its own.
    for (const auto& [texte, attendu] : cas)
        EXPECT_EQ(numerotees(texte), attendu) << texte.toStdString();

    // With another separator, a ";" does not start a field.
    EXPECT_EQ(numerotees("a;\"b\nc", ","), (QStringList{"1|a;\"b", "2|c"}));
    // A quote right after the chosen separator opens a field, so the break inside it is joined;
    // this holds for "," and for a tab alike.
    EXPECT_EQ(numerotees("a,\"b\nc\"", ","), (QStringList{"1|a,\"b c\""}));
    EXPECT_EQ(numerotees("a\t\"b\nc\"\td", "\t"), (QStringList{"1|a\t\"b c\"\td"}));
}

TEST(CsvElevesFichiers, GuillemetJamaisFermeRefuseLeFichier)
{
    // Each case gives the line the refusal must name, or 0 when the text must be accepted.
    const struct {
        QString texte;
        int ligne;
    } cas[] = {
        {"DURAND;Léa;6A\nBLANC;\"Eva;5B\nMARTIN;Paul;5B\n", 2},
        {"DURAND;\"Léa\n\";6A;\"x\nBLANC;Eva;5B", 2},
        {"DURAND;Léa;6A\n\"", 2},
        {"DURAND;Léa;6A\nBLANC;Eva;5B\n", 0},
        {"O\"Neil;Paul;6A", 0},
    };
    for (const auto& c : cas) {
        const Lignes lues = lignes(c.texte, ";");
        const QString refus = refusGuillemet(lues, "liste.csv");
        // An accepted text must give a null string, not just an empty message.
        if (c.ligne == 0) {
            EXPECT_EQ(refus, QString()) << c.texte.toStdString();
            continue;
        }
        EXPECT_EQ(refus, QStringLiteral("Le fichier « liste.csv » ne peut pas être importé : le guillemet ouvert à "
                                        "la ligne %1 n'est jamais fermé. Rien n'a été importé.")
                             .arg(c.ligne))
            << c.texte.toStdString();
    }
}

TEST(CsvElevesFichiers, ListesDansChaqueEncodage)
{
    // Names with Ë, é, Œ and ö test that accents survive each encoding, since Œ is also in
    // Windows-1252.
    const QString liste = QStringLiteral("NOM;PRENOM;CLASSE\r\nNOËL;Hélène;6e A\r\nŒRTEL;Zoé;5e B\r\n");
    const QStringList attendu = {"1|NOM;PRENOM;CLASSE", "2|NOËL;Hélène;6e A", "3|ŒRTEL;Zoé;5e B"};
    // Builds UTF-16 bytes as the given mark followed by the list encoded in that byte order.
    const auto utf16 = [&liste](QStringConverter::Encoding encodage, const QByteArray& marque) {
        return marque + QByteArray(QStringEncoder(encodage)(liste));
    };
    const std::pair<const char*, QByteArray> cas[] = {
        {"UTF-8 avec marque", "\xEF\xBB\xBF" + liste.toUtf8()},
        {"UTF-8", liste.toUtf8()},
        {"Windows-1252", text::toWindows1252(liste)},
        {"UTF-16 LE avec marque", utf16(QStringConverter::Utf16LE, "\xFF\xFE")},
        {"UTF-16 BE avec marque", utf16(QStringConverter::Utf16BE, "\xFE\xFF")},
    };
    // Whatever the encoding, decodeStudentList must yield the same text, so the split must give
    // the same three records.
    for (const auto& [nom, octets] : cas)
        EXPECT_EQ(numerotees(text::decodeStudentList(octets).text), attendu) << nom;
}

TEST(CsvElevesEnregistrements, EnTeteLignesVidesEtBlancs)
{
    // Passing false drops the first non-empty line as the header, along with empty and blank
    // lines. Kept records lose their leading blanks but keep their line numbers, 3 and 5. Passing
    // true keeps that first line as a record.
    const Lignes source = enLignes({"", "NOM;PRENOM", "  DURAND;Léa", "   ", "MARTIN;Paul", ""});
    EXPECT_EQ(enregistrements(source, false, ";"), (Lignes{{"DURAND;Léa", 3, 0}, {"MARTIN;Paul", 5, 0}}));
    EXPECT_EQ(textes(enregistrements(source, true, ";")), (QStringList{"NOM;PRENOM", "DURAND;Léa", "MARTIN;Paul"}));
    // A file holding only a header gives no record at all.
    EXPECT_TRUE(enregistrements(enLignes({"NOM;PRENOM"}), false, ";").isEmpty());
    // Spreadsheets leave lines of separators only after formatted empty rows.
    EXPECT_EQ(textes(enregistrements(enLignes({";;", "DURAND;Léa", " ; \t;", "\"\";;"}), true, ";")),
              (QStringList{"DURAND;Léa"}));
}

TEST(CsvElevesChamps, CommeLesEcolesLesExportent)
{
    // Quotes around a field are removed and doubled quotes become one. A separator inside quotes
    // stays in the field, and blanks and tabs around a field, quoted or not, are trimmed. A
    // trailing separator adds an empty last field, and ";;" gives three empty fields. An unclosed
    // quote takes the rest of the record as one field.
    const struct {
        QString enregistrement, separateur;
        QStringList attendu;
    } cas[] = {
        {"DUPONT;Léa;6A", ";", {"DUPONT", "Léa", "6A"}},
        {"\"DUPONT\";\"Léa\";\"6A\"", ";", {"DUPONT", "Léa", "6A"}},
        {"\"Le \"\"Grand\"\"\";Paul", ";", {"Le \"Grand\"", "Paul"}},
        {"\"Martin; Jr\";Eva;5B", ";", {"Martin; Jr", "Eva", "5B"}},
        {"\tDURAND\t; Léa \t;\t\"6A\"\t", ";", {"DURAND", "Léa", "6A"}},
        {"a,\"b,c\",", ",", {"a", "b,c", ""}},
        {"NOM\tPRENOM\t\tCLASSE", "\t", {"NOM", "PRENOM", "", "CLASSE"}},
        {";;", ";", {"", "", ""}},
        {"\"sans fin;x", ";", {"sans fin;x"}},
        // The apostrophe a spreadsheet's text mark puts before a formula sign
        // is no part of the name; one before anything else is.
        {"'=1+1;'t Hooft;\"'-5\";' @x", ";", {"=1+1", "'t Hooft", "-5", "@x"}},
        {"'\tLéa\t;''=1", ";", {"Léa", "'=1"}},
    };
    // Apostrophe cases: "'=1+1" and "' @x" lose the mark, since a formula sign follows, blanks
    // aside. "'t Hooft" keeps it, and "''=1" loses only one.
    for (const auto& c : cas)
        EXPECT_EQ(champs(c.enregistrement, c.separateur), c.attendu) << c.enregistrement.toStdString();
}

TEST(CsvElevesApercu, TroisPremiersEnregistrementsEtColonneLaPlusLarge)
{
    // The empty line is skipped, so the preview holds the header and the next two records, and
    // BLANC is left out.
    const Apercu a =
        apercu(enLignes({"NOM;PRENOM;CLASSE", "", "DURAND;Léa;6A;x;y;", "MARTIN;Paul", "BLANC;Eva;5B"}), ";");
    ASSERT_EQ(a.lignes.size(), 3);
    EXPECT_EQ(a.lignes[0], (QStringList{"NOM", "PRENOM", "CLASSE"}));
    EXPECT_EQ(a.lignes[1], (QStringList{"DURAND", "Léa", "6A", "x", "y", ""}));
    EXPECT_EQ(a.lignes[2], (QStringList{"MARTIN", "Paul"}));
    // The widest of the three records sets the count: DURAND's trailing separator gives it a
    // sixth, empty field.
    EXPECT_EQ(a.colonnes, 6);
    EXPECT_EQ(apercu({}, ";").colonnes, 0);
}

TEST(CsvElevesLecture, ColonnesChoisiesEtOptionnellesAbsentes)
{
    // Columns may be chosen in any order. Column 3 is read by no mapping and is ignored, and an
    // empty optional column gives an empty field.
    Correspondance colonnes;
    colonnes.nom = 1;
    colonnes.prenom = 2;
    colonnes.classe = 0;
    colonnes.ine = 4;
    const Lecture lecture = lireEleves(enLignes({"6A;DURAND;Léa;x;123AB", "5B;MARTIN;Paul;;"}), colonnes, ";", "l.csv");
    ASSERT_EQ(lecture.refus, QString());
    ASSERT_EQ(lecture.eleves.size(), 2u);
    EXPECT_EQ(lecture.eleves[0], (Eleve{"DURAND", "Léa", "6A", "", "", "123AB", ""}));
    EXPECT_EQ(lecture.eleves[1], (Eleve{"MARTIN", "Paul", "5B", "", "", "", ""}));
}

TEST(CsvElevesLecture, EnregistrementCourtNeDonneAucunEleveEtNommeSaLigne)
{
    // The address of the first student spans lines 2 and 3: the short record starts at line 4.
    const Lignes source = enregistrements(
        lignes("NOM;PRENOM;ADRESSE;CLASSE\nDURAND;Léa;\"1 rue Haute\nBât. B\";6A\nMARTIN,Paul,x,5B\nBLANC;Eva;y;5B",
               ";"),
        false, ";");
    Correspondance colonnes = nomPrenomClasse();
    colonnes.classe = 3;
    const Lecture lecture = lireEleves(source, colonnes, ";", "/ecole/liste.csv");
    EXPECT_EQ(lecture.refus, QStringLiteral("le séparateur csv choisi n'est pas correct : l'élève qui commence à la "
                                            "ligne 4 du fichier « /ecole/liste.csv » ne compte pas assez de colonnes "
                                            "(1 au lieu d'au moins 4). Rien n'a été importé."));
    // One refused record leaves no student at all, even the valid one before it.
    EXPECT_TRUE(lecture.eleves.empty());
}

TEST(CsvElevesLecture, ClasseNomEtPrenomDoiventPouvoirNommerLesPhotos)
{
    // The longest names the pictures can take, counted in bytes of UTF-8: "é" and "É" take two.
    const qsizetype place = noms_photos::octetsPermis();
    // 100 "É" take 200 bytes and "Léa" takes 4, hence the 204 the class is sized against.
    const QString nom(100, QChar(u'É'));
    const struct {
        const char* cas;
        QString classe, nom, prenom;
        QString refus; // "" when imported; else "%1 caractères (ils en comptent %2)"
    } cas[] = {
        {"classe de 300 caractères", QString(300, u'A'), "DURAND", "Léa",
         QStringLiteral("%1 caractères (ils en comptent 309)").arg(place)},
        {"accents tout juste", QString(place - 204, u'C'), nom, "Léa", ""},
        {"un octet de trop", QString(place - 203, u'C'), nom, "Léa",
         QStringLiteral("%1 caractères (ils en comptent %2)").arg(place - 203 + 102).arg(place - 203 + 103)},
        {"accent à cheval sur la limite", QString(place - 1, u'C'), "", "é",
         QStringLiteral("%1 caractères (ils en comptent %2)").arg(place - 1).arg(place)},
        {"noms courts", "6e A", "DURAND", "Léa", ""},
    };
    for (const auto& c : cas) {
        // Joined in the order nomPrenomClasse expects: name, first name, class.
        const QString ligne = QStringList{c.nom, c.prenom, c.classe}.join(u';');
        const Lecture lecture = lireEleves(enLignes({"DURAND;Léa;6A", ligne}), nomPrenomClasse(), ";", "liste.csv");
        if (c.refus.isEmpty()) {
            EXPECT_EQ(lecture.refus, QString()) << c.cas;
            EXPECT_EQ(lecture.eleves.size(), 2u) << c.cas;
            continue;
        }
        EXPECT_EQ(lecture.refus, "La classe, le nom et le prénom de l'élève qui commence à la ligne 2 du fichier « "
                                 "liste.csv » sont trop longs pour nommer ses photos : ensemble, ils peuvent "
                                 "compter au plus " + c.refus + ". Rien n'a été importé.")
            << c.cas;
        EXPECT_TRUE(lecture.eleves.empty()) << c.cas;
    }
}

// A control character left in a name (a tab inside a field, a line separator
// from a word processor) refuses the record and names its line, never stored.
TEST(CsvElevesLecture, UnCaractereDeControleDansUnNomRefuseSaLigne)
{
    // A tab is named as such and U+2028 as a line break. Other control characters, C1 ones like
    // U+0092 included, are named by code point.
    const struct {
        QString ligne;
        const char* refus; // "" when imported
    } cas[] = {
        {"DURAND\tMARTIN;Léa;6A", "son nom contient une tabulation"},
        {"DURAND;Léa\x0B;6A", "son prénom contient un caractère de contrôle (U+000B)"},
        {"DURAND;Léa;6" + QString(QChar(0x2028)) + "A", "sa classe contient un saut de ligne"},
        {"DURAND;Léa" + QString(QChar(0x0092)) + ";6A", "son prénom contient un caractère de contrôle (U+0092)"},
        // Blanks and tabs around a field are no part of it.
        {"\tDURAND\t;Léa;6A", ""},
        // Birth dates and other columns are not names.
        {"DURAND;Léa;6A;\x01", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.ligne.toStdString());
        const Lecture lecture = lireEleves(enLignes({"MARTIN;Paul;5B", c.ligne}), nomPrenomClasse(), ";", "liste.csv");
        // An empty expected text marks a record that must be imported.
        if (*c.refus == 0) {
            EXPECT_EQ(lecture.refus, QString());
            EXPECT_EQ(lecture.eleves.size(), 2u);
            continue;
        }
        EXPECT_EQ(lecture.refus, QStringLiteral("L'élève qui commence à la ligne 2 du fichier « liste.csv » ne peut pas "
                                                "être importé : %1, qui ne peut pas figurer dans un nom de fichier ou de "
                                                "dossier : retirez-le. Rien n'a été importé.")
                                     .arg(QString::fromUtf8(c.refus)));
        EXPECT_TRUE(lecture.eleves.empty());
    }
}

TEST(CsvElevesLecture, LaFinDitLesEncodagesQuandIlsSontMeles)
{
    // encodagesMeles takes the UTF-8 line count, then the Windows-1252 one. Either being 0 means
    // nothing was mixed, and each count picks the singular or plural wording.
    EXPECT_EQ(encodagesMeles(0, 12), QString());
    EXPECT_EQ(encodagesMeles(3, 0), QString());
    EXPECT_EQ(encodagesMeles(1, 12),
              QStringLiteral("Le fichier mêlait deux encodages : 1 ligne a été lue en UTF-8 et 12 lignes ont été lues "
                             "en Windows-1252."));
    EXPECT_EQ(encodagesMeles(2, 1),
              QStringLiteral("Le fichier mêlait deux encodages : 2 lignes ont été lues en UTF-8 et 1 ligne a été lue "
                             "en Windows-1252."));
}

namespace {

// Files the camera picture at `photo` as the shoot does; "" when it was filed.
QString classer(const QString& photo, const capture::Destinations& vers)
{
    // Builds the candidate the shoot would see, from the encoded path, the size and the
    // modification time in whole seconds. It is prepared and then placed, and a candidate that is
    // not ready reports its error, or "pas prête" when it has none.
    const QFileInfo info(photo);
    const capture::WatchedFolder::Candidate camera{
        {QFile::encodeName(photo), info.size(), {info.lastModified().toSecsSinceEpoch(), 0}}, 0};
    const capture::Prepared prete = capture::prepare(camera, 0, vers);
    if (prete.state != capture::Prepared::State::Ready)
        return prete.error.isEmpty() ? QStringLiteral("pas prête") : prete.error;
    return capture::place(prete, vers).error;
}

} // namespace

// The longest names the import accepts can have every picture filed, even for
// a namesake numbered "_99": the archive copy, and the originals set aside when
// the student is shot again, ten times in one second (the tenth is numbered
// "_10"). One byte more and that name no longer fits.
TEST(CsvElevesLecture, LaPlusLongueClasseAccepteeSeClasseAuShooting)
{
    // The exact limit must both be accepted by the import and let the shoot file every picture.
    // One byte more must be refused by the import and fail in the shoot, so the two limits agree.
    const qsizetype place = noms_photos::octetsPermis();
    QTemporaryDir dossier;
    ASSERT_TRUE(dossier.isValid());
    QImage image(60, 40, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    const QString photo = dossier.filePath("IMG_0001.JPG");
    ASSERT_TRUE(image.save(photo, "JPEG"));

    const std::pair<qsizetype, bool> cas[] = {{place, true}, {place + 1, false}};
    for (const auto& [octets, classee] : cas) {
        // "Léa" and 100 "É" take 204 bytes; the class takes the rest.
        const QString classe(octets - 204, u'C');
        ASSERT_EQ(lireEleves(enLignes({QString(100, QChar(u'É')) + ";Léa;" + classe}), nomPrenomClasse(), ";", "l.csv")
                      .refus.isEmpty(),
                  classee);
        // Each case uses its own folder, so files from the accepted case cannot collide with the
        // refused one.
        const QString etab = dossier.filePath(QString::number(octets));
        const capture::Destinations vers = capture::destinations({etab + "/Lycée", etab + "/Lycée BR",
                                                                  etab + "/Lycée BR3", etab + "/labohd/Lycée"},
                                                                 classe, QString(100, QChar(u'É')), "Léa", "1", 99);
        QString erreur;
        // Eleven shots of one picture, stopping at the first error. After each shot the archive
        // copy gets the same fixed modification time, so repeated shots meet an archive stamped at
        // one instant.
        for (int prise = 0; prise < 11 && erreur.isEmpty(); ++prise) {
            erreur = classer(photo, vers);
            QFile archive(vers.archive);
            if (archive.open(QIODevice::ReadWrite))
                archive.setFileTime(QDateTime(QDate(2026, 3, 9), QTime(14, 30, 5)), QFileDevice::FileModificationTime);
        }
        // Filing must succeed only for the case the import accepted.
        EXPECT_EQ(erreur.isEmpty(), classee) << octets << " " << erreur.toStdString();
    }
}
