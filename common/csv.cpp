#include "common/csv.h"

namespace csv {

namespace {

constexpr QChar kMark = u'\'';

bool opensFormula(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@' || c == u'\t' || c == u'\r';
}

// Whether a spreadsheet could read the text as a formula, once the apostrophes in front of it
// (marks it already carries) are taken as a text of their own.
bool needsMark(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == kMark)
        ++i;
    while (i < text.size() && text[i] == u' ')
        ++i;
    return i < text.size() && opensFormula(text[i]);
}

} // namespace

QString guarded(const QString& value)
{
    return needsMark(value) ? kMark + value : value;
}

QString unguarded(const QString& field)
{
    return field.startsWith(kMark) && needsMark(QStringView(field).mid(1)) ? field.mid(1) : field;
}

} // namespace csv
