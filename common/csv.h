#pragma once

#include <QString>

// Fields of the CSV files the programs write and read. A spreadsheet runs a field that begins with
// "=", "+", "-", "@", a tab or a carriage return as a formula, some look past the blanks before
// it, and one that reads quotes takes "=2+3" (quotes included) as the field =2+3: a name from a
// school's list or typed at the shoot ("=HYPERLINK(...)", "+1+1", "=2+3" in quotes) must stay a
// name. A leading apostrophe, the spreadsheets' own mark of a text, keeps such a field a text.
namespace csv {

// The field as written: an apostrophe in front of a value that begins, blanks and double quotes
// aside, with one of those characters, or with apostrophes before one (a value typed as "'=1"
// keeps its own). A writer that quotes the field puts the mark inside the quotes.
QString guarded(const QString& value);

// A field a spreadsheet reads back as the value, whatever it holds: guarded, then between
// double quotes with each quote inside doubled when it holds a quote, as written bare it
// would open or break a quoted field.
QString quoted(const QString& value);

// The value a field read holds: the apostrophe guarded() puts in front is dropped; any other stays
// ("'t Hooft"). unguarded(guarded(v)) is v.
QString unguarded(const QString& field);

} // namespace csv
