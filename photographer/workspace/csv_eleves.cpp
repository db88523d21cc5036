/*
 * Turns the decoded text of a student list into students: lignes splits the text into records,
 * letting a quoted field span lines, and refusGuillemet refuses a file whose last record keeps a
 * quote open. nettoyerLigne builds the lines of the cleaned copy, enregistrements drops blank
 * lines and the header, champs splits each record into fields, and lireEleves turns those into
 * students or one refusal. champA finds where each field starts and ends, both when splitting and
 * when guarding the cleaned copy, so the two agree on field bounds.
 */
#include "photographer/workspace/csv_eleves.h"

#include "common/csv.h"
#include "common/paths.h"
#include "photographer/data/noms_photos.h"

#include <algorithm>

namespace csv_eleves {

namespace {

// One character of kRemplacements and its replacement; both are single UTF-16 units, so only
// characters of the basic plane can be listed.
struct Remplacement {
    char16_t caractere;
    char16_t par;
};

// Applied in this order; the order matters only in that "-" must become "_"
// and never a blank.
constexpr Remplacement kRemplacements[] = {
    {u'\'', u' '}, {u'=', u' '}, {u'#', u' '}, {u'\u00B2', u' '}, {u',', u' '},
    {u'+', u' '},  {u'-', u'_'}, {u'{', u' '}, {u'}', u' '},      {u'[', u' '},
    {u']', u' '},  {u'@', u' '}, {u'/', u' '}, {u'?', u' '},      {u'.', u' '},
    {u'\u00A7', u' '}, {u'!', u' '}, {u':', u' '}, {u'*', u' '},
};

// The run of ';' that nettoyerLigne shrinks to one. Replacement does not overlap, so a run of 502
// leaves two and a run of 250 is kept whole.
constexpr int kColonnesTableur = 251;

// Drops leading spaces only; tabs stay until champs trims each field.
QString sansBlancsEnTete(const QString& ligne)
{
    qsizetype debut = 0;
    while (debut < ligne.size() && ligne.at(debut) == u' ')
        ++debut;
    return ligne.mid(debut);
}

// An unchosen column reads as empty. A chosen one must lie inside valeurs, which lireEleves checks
// against besoin before calling.
QString champ(const QStringList& valeurs, const std::optional<int>& colonne)
{
    return colonne ? valeurs.at(*colonne) : QString();
}

bool estBlanc(QChar c)
{
    return c == u' ' || c == u'\t';
}

QString sansBlancsAutour(const QString& texte)
{
    qsizetype debut = 0, fin = texte.size();
    while (debut < fin && estBlanc(texte.at(debut)))
        ++debut;
    while (fin > debut && estBlanc(texte.at(fin - 1)))
        --fin;
    return texte.mid(debut, fin - debut);
}

// An empty separator never matches, so lignes and champA then read the whole line as one field.
bool commencePar(const QString& texte, qsizetype position, const QString& separateur)
{
    return !separateur.isEmpty() && QStringView(texte).mid(position).startsWith(separateur);
}

// Also true for the single empty field that champs returns for an empty record.
bool toutBlanc(const QStringList& valeurs)
{
    return std::all_of(valeurs.cbegin(), valeurs.cend(), [](const QString& v) { return v.isEmpty(); });
}

// One field of a record, as the CSV convention has it: a field that opens
// with a quote (blanks before it aside) runs to its closing quote, a doubled
// quote inside it stands for one quote and a separator inside it belongs to it.
struct Champ {
    qsizetype texte = 0;   // where its text starts: past the opening quote of a quoted field
    QString valeur;        // its text, quotes read, blanks around it kept
    qsizetype suivant = 0; // where the next field starts; -1 after the last
};

// Reads the field at debut. For a;"b;c";d with ';': from 0 it gives a and suivant 2; from 2 it
// sets texte 3, reads b;c up to the closing quote at 6, finds ';' at 7 and gives suivant 8; from 8
// it gives d and suivant -1.
Champ champA(const QString& ligne, qsizetype debut, const QString& separateur)
{
    qsizetype i = debut;
    // Blanks are skipped only to find an opening quote, and never past a separator that is itself
    // a blank, such as a tab.
    while (i < ligne.size() && estBlanc(ligne.at(i)) && !commencePar(ligne, i, separateur))
        ++i;
    Champ champ;
    if (i < ligne.size() && ligne.at(i) == u'"') {
        champ.texte = ++i;
        for (; i < ligne.size(); ++i) {
            if (ligne.at(i) != u'"') {
                champ.valeur += ligne.at(i);
            } else if (i + 1 < ligne.size() && ligne.at(i + 1) == u'"') {
                champ.valeur += u'"';
                ++i;
            } else {
                // Steps past the closing quote. Text after it, up to the separator, is appended to
                // valeur as it stands; a quote never closed leaves i at the end, so fin is -1.
                ++i;
                break;
            }
        }
    } else {
        // Unquoted, the field is read whole, blanks included: a mark that keeps
        // it a text comes before them.
        i = champ.texte = debut;
    }
    const qsizetype fin = separateur.isEmpty() ? -1 : ligne.indexOf(separateur, i);
    champ.valeur += ligne.mid(i, fin < 0 ? -1 : fin - i);
    champ.suivant = fin < 0 ? -1 : fin + separateur.size();
    return champ;
}

// The line with each field that a spreadsheet would run as a formula marked
// as a text (csv::guarded), inside the quotes of a quoted one.
QString champsGardes(const QString& ligne, const QString& separateur)
{
    // With the apostrophe as separator the mark would split the field; the
    // cleaning has then blanked every formula sign ("=", "+", "-", "@"), so
    // that no field can run.
    if (separateur == QStringLiteral("'"))
        return ligne;
    // Each field's lead (blanks and any opening quote) is copied as it is. The rest, up to and
    // including the following separator, goes through csv::guarded; each piece starts where the
    // previous suivant pointed, so no text is lost.
    QString resultat;
    for (qsizetype debut = 0; debut >= 0;) {
        const Champ champ = champA(ligne, debut, separateur);
        const qsizetype fin = champ.suivant < 0 ? ligne.size() : champ.suivant;
        resultat += ligne.mid(debut, champ.texte - debut) + csv::guarded(ligne.mid(champ.texte, fin - champ.texte));
        debut = champ.suivant;
    }
    return resultat;
}

} // namespace

Lignes lignes(const QString& texte, const QString& separateur)
{
    Lignes resultat;
    // Text, the line it starts on, and the line of a quote still open.
    Ligne courante{{}, 1, 0};
    int numero = 1;
    bool debutDeChamp = true;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        if (c == u'\r' || c == u'\n') {
            // CR LF counts as one line end, not two.
            if (c == u'\r' && i + 1 < texte.size() && texte.at(i + 1) == u'\n')
                ++i;
            ++numero;
            if (courante.guillemetNonFerme) {
                courante.texte += u' ';
            } else {
                resultat.append(courante);
                courante = {{}, numero, 0};
                debutDeChamp = true;
            }
            continue;
        }
        // A separator inside an open quote is text. Outside a quote it starts a new field, where a
        // quote may open again.
        if (commencePar(texte, i, separateur) && !courante.guillemetNonFerme) {
            courante.texte += separateur;
            i += separateur.size() - 1;
            debutDeChamp = true;
            continue;
        }
        courante.texte += c;
        // Inside a quote only a quote matters: doubled, it stands for one and the quote stays
        // open; alone, it closes.
        if (courante.guillemetNonFerme) {
            if (c != u'"')
                continue;
            if (i + 1 < texte.size() && texte.at(i + 1) == u'"')
                courante.texte += texte.at(++i);
            else
                courante.guillemetNonFerme = 0;
        } else if (c == u'"' && debutDeChamp) {
            // Stores the line number rather than a flag, so refusGuillemet can name where the
            // quote opened.
            courante.guillemetNonFerme = numero;
            debutDeChamp = false;
        } else if (!estBlanc(c)) {
            debutDeChamp = false;
        }
    }
    // A final line end leaves an empty record, which is not added.
    if (!courante.texte.isEmpty())
        resultat.append(courante);
    return resultat;
}

QString refusGuillemet(const Lignes& source, const QString& fichier)
{
    // Only the last record can hold an open quote: once a quote opens, no line end closes its
    // record, so the record runs to the end of the file.
    if (source.isEmpty() || !source.back().guillemetNonFerme)
        return {};
    return QStringLiteral("Le fichier « %1 » ne peut pas être importé : le guillemet ouvert à la ligne %2 n'est "
                          "jamais fermé. Rien n'a été importé.")
        .arg(fichier, QString::number(source.back().guillemetNonFerme));
}

QStringList textes(const Lignes& source)
{
    QStringList resultat;
    resultat.reserve(source.size());
    for (const Ligne& ligne : source)
        resultat.append(ligne.texte);
    return resultat;
}

QString nettoyerLigne(const QString& ligne, const QString& separateur)
{
    QString resultat = ligne;
    // Done on the raw first character, before the replacements: a line starting with 7 becomes _7.
    if (!resultat.isEmpty() && resultat.front() >= u'0' && resultat.front() <= u'9')
        resultat.prepend(u'_');
    for (const Remplacement& r : kRemplacements) {
        // The separator itself is never replaced, so fields stay apart; with ',' as separator,
        // commas survive.
        if (separateur != QChar(r.caractere))
            resultat.replace(QChar(r.caractere), QChar(r.par));
    }
    resultat.replace(QString(kColonnesTableur, u';'), QStringLiteral(";"));
    return champsGardes(resultat, separateur);
}

Lignes nettoyerLignes(const Lignes& source, const QString& separateur)
{
    Lignes resultat = source;
    for (Ligne& ligne : resultat)
        ligne.texte = nettoyerLigne(ligne.texte, separateur);
    return resultat;
}

QString cheminRevu(const QString& fichier)
{
    const QString suffixe = QStringLiteral(".csv");
    const qsizetype debutNom = fichier.lastIndexOf(u'/') + 1;
    QString base = fichier;
    // The name must have more than the suffix after its last '/': /a/Liste.CSV gives
    // /a/Liste_revu.csv, and /a/.csv gives /a/.csv_revu.csv.
    if (fichier.size() - debutNom > suffixe.size() && fichier.endsWith(suffixe, Qt::CaseInsensitive))
        base.chop(suffixe.size());
    return base + QStringLiteral("_revu.csv");
}

Lignes enregistrements(const Lignes& source, bool premiereLigneEnregistrement, const QString& separateur)
{
    Lignes resultat;
    // The header is the first line that is not blank, even when blank lines come before it.
    bool enTeteAPasser = !premiereLigneEnregistrement;
    for (const Ligne& ligne : source) {
        // Spreadsheets leave lines of separators only after formatted empty rows.
        if (ligne.texte.trimmed().isEmpty() || toutBlanc(champs(ligne.texte, separateur)))
            continue;
        if (enTeteAPasser) {
            enTeteAPasser = false;
            continue;
        }
        // Keeps the line number and the open-quote line, so the refusals of lireEleves can still
        // name them.
        resultat.append({sansBlancsEnTete(ligne.texte), ligne.numero, ligne.guillemetNonFerme});
    }
    return resultat;
}

QStringList champs(const QString& enregistrement, const QString& separateur)
{
    QStringList valeurs;
    // Gives one field more than the separators found outside quotes: a; gives a and an empty
    // field, and an empty record gives one empty field.
    for (qsizetype debut = 0; debut >= 0;) {
        const Champ champ = champA(enregistrement, debut, separateur);
        valeurs << sansBlancsAutour(csv::unguarded(champ.valeur));
        debut = champ.suivant;
    }
    return valeurs;
}

Apercu apercu(const Lignes& source, const QString& separateur)
{
    Apercu resultat;
    // Called with true, so the header stays the first row; mid(0,3) keeps at most three records.
    for (const Ligne& enregistrement : enregistrements(source, true, separateur).mid(0, 3)) {
        resultat.lignes.append(champs(enregistrement.texte, separateur));
        // Rows may differ in width: rows of 4, 6 and 5 fields give 6.
        resultat.colonnes = std::max(resultat.colonnes, int(resultat.lignes.back().size()));
    }
    return resultat;
}

QString encodagesMeles(int lignesUtf8, int lignesWindows1252)
{
    // Only counts that are both above zero make a sentence; 1 and 3 give "1 ligne a été lue" and
    // "3 lignes ont été lues".
    if (lignesUtf8 == 0 || lignesWindows1252 == 0)
        return {};
    const auto lues = [](int nombre) {
        return nombre == 1 ? QStringLiteral("1 ligne a été lue") : QStringLiteral("%1 lignes ont été lues").arg(nombre);
    };
    return QStringLiteral("Le fichier mêlait deux encodages : %1 en UTF-8 et %2 en Windows-1252.")
        .arg(lues(lignesUtf8), lues(lignesWindows1252));
}

Lecture lireEleves(const Lignes& source, const Correspondance& colonnes, const QString& separateur,
                   const QString& fichier)
{
    const std::optional<int> choisies[] = {colonnes.nom,    colonnes.prenom, colonnes.classe,
                                           colonnes.naissance, colonnes.regime, colonnes.ine,
                                           colonnes.numInterne};
    // One past the highest chosen column: columns 0, 2 and 5 need 6 fields. With no column chosen
    // it is 0, and every record passes.
    int besoin = 0;
    for (const auto& colonne : choisies) {
        if (colonne)
            besoin = std::max(besoin, *colonne + 1);
    }

    // Each refusal returns no students at all, not the ones read so far.
    const auto refus = [](QString message) { return Lecture{{}, std::move(message)}; };
    Lecture lecture;
    lecture.eleves.reserve(source.size());
    for (const Ligne& enregistrement : source) {
        const QStringList valeurs = champs(enregistrement.texte, separateur);
        // Checked before any champ call, because champ reads valeurs at the chosen columns.
        if (valeurs.size() < besoin)
            return refus(QStringLiteral("le séparateur csv choisi n'est pas correct : l'élève qui commence à la "
                                        "ligne %1 du fichier « %2 » ne compte pas assez de colonnes (%3 au lieu "
                                        "d'au moins %4). Rien n'a été importé.")
                             .arg(QString::number(enregistrement.numero), fichier,
                                  QString::number(valeurs.size()), QString::number(besoin)));
        const Eleve eleve{champ(valeurs, colonnes.nom),       champ(valeurs, colonnes.prenom),
                          champ(valeurs, colonnes.classe),    champ(valeurs, colonnes.naissance),
                          champ(valeurs, colonnes.regime),    champ(valeurs, colonnes.ine),
                          champ(valeurs, colonnes.numInterne)};
        // The class names folders, and the names the files in them.
        for (const auto& [valeur, champ] : {std::pair{eleve.classe, QStringLiteral("sa classe")},
                                            std::pair{eleve.nom, QStringLiteral("son nom")},
                                            std::pair{eleve.prenom, QStringLiteral("son prénom")}}) {
            // Checked for the class, then the name, then the first name; the first refusal found
            // is set inside the sentence.
            if (const QString controle = paths::controlRefusal(valeur, champ); !controle.isEmpty())
                return refus(QStringLiteral("L'élève qui commence à la ligne %1 du fichier « %2 » ne peut pas être "
                                            "importé : %3 Rien n'a été importé.")
                                 .arg(QString::number(enregistrement.numero), fichier, controle));
        }
        // Every picture of the student is filed under these three names.
        if (const noms_photos::Longueur longueur = noms_photos::longueur(eleve.classe, eleve.nom, eleve.prenom);
            !longueur.tient())
            return refus(QStringLiteral("La classe, le nom et le prénom de l'élève qui commence à la ligne %1 du "
                                        "fichier « %2 » sont trop longs pour nommer ses photos : ensemble, %3. Rien "
                                        "n'a été importé.")
                             .arg(QString::number(enregistrement.numero), fichier, longueur.limite()));
        // Reached only after every check has passed for this record.
        lecture.eleves.push_back(eleve);
    }
    return lecture;
}

} // namespace csv_eleves
