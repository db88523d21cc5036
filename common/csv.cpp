#include "common/csv.h"

namespace csv {

namespace {

constexpr QChar kMark = u'\'';
constexpr QChar kQuote = u'"';

bool opensFormula(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// Whether a spreadsheet could read the text as a formula, once the apostrophes in front of it
// (marks it already carries) are taken as a text of their own. The quotes it may take as the
// quoting of the field, and the blanks it may drop, are looked past.
bool needsMark(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == kMark)
        ++i;
    while (i < text.size() && (text[i] == u' ' || text[i] == kQuote))
        ++i;
    return i < text.size() && opensFormula(text[i]);
}

} // namespace

QString guarded(const QString& value)
{
    return needsMark(value) ? kMark + value : value;
}

QString quoted(const QString& value)
{
    QString field = guarded(value);
    if (!field.contains(kQuote))
        return field;
    field.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + field + kQuote;
}

QString unguarded(const QString& field)
{
    return field.startsWith(kMark) && needsMark(QStringView(field).mid(1)) ? field.mid(1) : field;
}

} // namespace csv
