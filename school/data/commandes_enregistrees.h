#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// What a school database holds that the package installer must never hide
// without the school's word: its orders (the rows of Ventes) and, against
// the database of the package it was installed from, the school's own work
// (students added, removed, moved or changed, groups).
namespace commandes_enregistrees {

// The school's work, told against the database of the package installed.
struct Travail {
    qint64 ajoutes = 0;  // students the package did not carry
    qint64 retires = 0;  // students of the package no longer there
    qint64 deplaces = 0; // students of the package now in another class
    qint64 modifies = 0; // students of the package whose other fields changed
    qint64 groupes = 0;  // groups whose members are not those of the package
};

struct Releve {
    qint64 nombre = 0;
    // Each day of orders once, as stored (YYYY-MM-DD), in order; an order
    // without a date counts but names no day.
    QStringList dates;
    // Told when the database installed was given and could be read.
    std::optional<Travail> travail;
    // The establishments of the file and of a package, when one was given.
    std::optional<QString> etablissement;
    std::optional<QString> etablissementPaquet;
};

// Reads a database file without ever writing it, nor the other databases
// named: each is only read, into a copy with the journal a write cut short
// left beside it, and the copy is opened, so what is told is what was last
// committed. A database without the orders table holds none. With
// `installee`, the database of the package installed, the school's work is
// told against it; with `paquet`, a package's database, both establishments
// are named. Throws db::Error, its message (and its detail) naming the file,
// when the file cannot be read or is no database; a database installed or a
// package that cannot be read leaves its part untold.
Releve relever(const QString& fichier, const QString& installee = {}, const QString& paquet = {});

// The answer as the installer reads it, one line each: "commandes", a tab
// and their number, then "date", a tab and the day, for each day; then,
// when told, "eleves" and the four counts of Travail, "groupes" and its
// count, "etablissement" and "etablissement_paquet" and their names.
QByteArray texte(const Releve& releve);

} // namespace commandes_enregistrees
