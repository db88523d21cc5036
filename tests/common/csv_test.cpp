#include "common/csv.h"

#include <gtest/gtest.h>

namespace {

// What a spreadsheet would run is written as a text, and read back as it was typed.
TEST(Csv, UnChampQuUnTableurExecuteraitEstEcritCommeUnTexte)
{
    const struct {
        const char* valeur;
        const char* ecrit;
    } cas[] = {
        {"=HYPERLINK(\"http://x\";\"clic\")", "'=HYPERLINK(\"http://x\";\"clic\")"},
        {"+1+1", "'+1+1"},
        {"-2+3", "'-2+3"},
        {"@SUM(1+1)*cmd|' /C calc'!A0", "'@SUM(1+1)*cmd|' /C calc'!A0"},
        {"\t=1", "'\t=1"},
        {"\r=1", "'\r=1"},
        // Some spreadsheets drop the blanks before they look, and one that reads quotes takes
        // "=2+3" for the field =2+3.
        {"  =1", "'  =1"},
        {"\"=2+3\"", "'\"=2+3\""},
        {"\"+cmd|' /C calc'!A0\"", "'\"+cmd|' /C calc'!A0\""},
        {" \" \"\"-1", "' \" \"\"-1"},
        {"\"\t1\"", "'\"\t1\""},
        // A value typed with its own mark keeps it.
        {"'=1", "''=1"},
        {"'' -1", "''' -1"},
        {"'\"@x", "''\"@x"},
        // Nothing else changes, an apostrophe of a name included.
        {"DUPONT", "DUPONT"},
        {"'t Hooft", "'t Hooft"},
        {"O'Neil", "O'Neil"},
        {"'", "'"},
        {"", ""},
        {"Jean-Marc", "Jean-Marc"},
        {"1=1", "1=1"},
        {" ' =1", " ' =1"},
        {"\"DUPONT\"", "\"DUPONT\""},
        {"\"'=1", "\"'=1"},
    };
    for (const auto& c : cas) {
        const QString valeur = QString::fromUtf8(c.valeur);
        EXPECT_EQ(csv::guarded(valeur), QString::fromUtf8(c.ecrit)) << c.valeur;
        EXPECT_EQ(csv::unguarded(csv::guarded(valeur)), valeur) << c.valeur;
    }
}

// A field that holds a quote is written between quotes, so that a spreadsheet reads the value,
// quotes included, and never a formula; any other is written as guarded.
TEST(Csv, UnChampQuiPorteUnGuillemetEstEntreGuillemets)
{
    const struct {
        const char* valeur;
        const char* ecrit;
    } cas[] = {
        {"\"=2+3\"", "\"'\"\"=2+3\"\"\""},
        {"\"+cmd|' /C calc'!A0\"", "\"'\"\"+cmd|' /C calc'!A0\"\"\""},
        {"=HYPERLINK(\"http://x\")", "\"'=HYPERLINK(\"\"http://x\"\")\""},
        {"LE \"PETIT\" PRINCE", "\"LE \"\"PETIT\"\" PRINCE\""},
        {"\"", "\"\"\"\""},
        {"=1", "'=1"},
        {"DUPONT", "DUPONT"},
        {"", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(csv::quoted(QString::fromUtf8(c.valeur)), QString::fromUtf8(c.ecrit)) << c.valeur;
}

// A field a spreadsheet user marked by hand reads as its text; an apostrophe
// before anything else is part of the name.
TEST(Csv, UnChampLuPerdLaMarqueQuiLeGardaitSeulement)
{
    const struct {
        const char* champ;
        const char* valeur;
    } cas[] = {
        {"'=1+1", "=1+1"}, {"'-5", "-5"},     {"'@x", "@x"},         {"'\tx", "\tx"},
        {"' +1", " +1"},   {"''=1", "'=1"},   {"'t Hooft", "'t Hooft"}, {"'", "'"},
        {"''", "''"},      {"=1", "=1"},      {"DUPONT", "DUPONT"},
        {"'\"=1\"", "\"=1\""}, {"'\"x\"", "'\"x\""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(csv::unguarded(QString::fromUtf8(c.champ)), QString::fromUtf8(c.valeur)) << c.champ;
}

} // namespace
