#include "school/sales/montant.h"

#include "common/text.h"

namespace montant {

namespace {

// The amount written by the format from its size, "-" before a negative one.
// The size is unsigned so that the most negative amount has one too.
template <class Format>
QString avecSigne(Somme centimes, Format format)
{
    if (!centimes)
        return kIncalculable;
    const qint64 valeur = *centimes;
    const quint64 absolu = valeur < 0 ? 0 - quint64(valeur) : quint64(valeur);
    return valeur < 0 ? u'-' + format(absolu) : format(absolu);
}

QString groupes(quint64 entier)
{
    QString texte = QString::number(entier);
    for (qsizetype i = texte.size() - 3; i > 0; i -= 3)
        texte.insert(i, u' ');
    return texte;
}

QString deuxDecimales(quint64 absolu)
{
    return QStringLiteral("%1").arg(absolu % 100, 2, 10, QLatin1Char('0'));
}

// The value of a quantity's text, blanks dropped; nothing when the text is
// no quantity: no digits, another character, or no digit other than 0. Past
// nine digits (leading zeros aside) the value is larger than any quantity,
// however long, and is given as kQuantiteMax + 1.
std::optional<qint64> valeurDeQuantite(const QString& texte)
{
    QString chiffres;
    for (const QChar c : texte) {
        if (c.isSpace())
            continue;
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (c != u'0' || !chiffres.isEmpty())
            chiffres += c;
    }
    if (chiffres.isEmpty())
        return std::nullopt;
    return chiffres.size() > 9 ? kQuantiteMax + 1 : chiffres.toLongLong();
}

} // namespace

Somme fois(Somme a, Somme b)
{
    qint64 resultat = 0;
    if (!a || !b || __builtin_mul_overflow(*a, *b, &resultat))
        return std::nullopt;
    return resultat;
}

Somme plus(Somme a, Somme b)
{
    qint64 resultat = 0;
    if (!a || !b || __builtin_add_overflow(*a, *b, &resultat))
        return std::nullopt;
    return resultat;
}

Somme moins(Somme a, Somme b)
{
    qint64 resultat = 0;
    if (!a || !b || __builtin_sub_overflow(*a, *b, &resultat))
        return std::nullopt;
    return resultat;
}

Somme centimes(const QString& prix)
{
    return text::priceCents(prix);
}

Somme quantite(const QString& texte)
{
    const std::optional<qint64> valeur = valeurDeQuantite(texte);
    return valeur && *valeur <= kQuantiteMax ? valeur : std::nullopt;
}

QString refusQuantite(const QString& texte)
{
    const std::optional<qint64> valeur = valeurDeQuantite(texte);
    if (!valeur)
        return QStringLiteral("« %1 » n'est pas une quantité : un nombre entier supérieur à 0, sans signe ni autre "
                              "texte.")
            .arg(texte);
    if (*valeur > kQuantiteMax)
        return QStringLiteral("« %1 » dépasse la plus grande quantité acceptée, %2.").arg(texte, chiffres(kQuantiteMax));
    return {};
}

QString chiffres(qint64 entier)
{
    return avecSigne(entier, groupes);
}

QString total(Somme centimes)
{
    return avecSigne(centimes, [](quint64 absolu) { return groupes(absolu / 100) + u',' + deuxDecimales(absolu); });
}

QString simple(Somme centimes)
{
    return avecSigne(centimes, [](quint64 absolu) {
        QString texte = QString::number(absolu / 100);
        if (absolu % 100 != 0) {
            QString fraction = deuxDecimales(absolu);
            if (fraction.endsWith(u'0'))
                fraction.chop(1);
            texte += u',' + fraction;
        }
        return texte;
    });
}

} // namespace montant
