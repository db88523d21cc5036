#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The orders a school database holds (the rows of Ventes), told to the
// package installer, which must never hide them without the school's word.
namespace commandes_enregistrees {

struct Releve {
    qint64 nombre = 0;
    // Each day of orders once, as stored (YYYY-MM-DD), in order; an order
    // without a date counts but names no day.
    QStringList dates;
};

// Reads the orders of a database file without ever writing it: the file is
// only read, into a copy with the journal a write cut short left beside it,
// and the copy is opened, so the orders told are those last committed. A
// database without the orders table holds none. Throws db::Error, its
// message naming the file, when the file cannot be read or is no database.
Releve relever(const QString& fichier);

// The answer as the installer reads it, one line each: "commandes", a tab
// and their number, then "date", a tab and the day, for each day.
QByteArray texte(const Releve& releve);

} // namespace commandes_enregistrees
