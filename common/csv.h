#pragma once

#include <QString>

// Fields of the CSV files the programs write and read. A spreadsheet runs a field that begins with
// "=", "+", "-", "@", a tab or a carriage return as a formula, and some look past the blanks before
// it: a name from a school's list ("=HYPERLINK(...)", "+1+1") must stay a name. A leading
// apostrophe, the spreadsheets' own mark of a text, keeps such a field a text.
namespace csv {

// The field as written: an apostrophe in front of a value that begins, blanks aside, with one of
// those characters, or with apostrophes before one (a value typed as "'=1" keeps its own).
QString guarded(const QString& value);

// The value a field read holds: the apostrophe guarded() puts in front is dropped; any other stays
// ("'t Hooft"). unguarded(guarded(v)) is v.
QString unguarded(const QString& field);

} // namespace csv
