#include "school/data/commandes_enregistrees.h"

#include "common/database.h"
#include "common/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace commandes_enregistrees {

namespace {

db::Error illisible(const QString& fichier, const QString& detail)
{
    return db::Error(QStringLiteral("La base %1 n'a pas pu être lue.").arg(QDir::toNativeSeparators(fichier)), detail);
}

// Copies the file and its journals into the folder; answers the copy.
QString copier(const QString& fichier, const QString& dossier)
{
    if (!QFileInfo(fichier).isFile())
        throw db::Error(QStringLiteral("La base %1 est introuvable.").arg(QDir::toNativeSeparators(fichier)));
    const QString copie = paths::join(dossier, {QStringLiteral("base.idx")});
    // Its rollback journal, or the log of a database someone switched to WAL, goes with it.
    for (const QString& suite : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal")}) {
        if (!suite.isEmpty() && !QFileInfo::exists(fichier + suite))
            continue;
        QFile source(fichier + suite);
        if (!source.copy(copie + suite))
            throw illisible(fichier, source.errorString());
        // The copy takes the file's modes: a read-only one could not play its journal back.
        QFile::setPermissions(copie + suite, QFile::ReadOwner | QFile::WriteOwner);
    }
    return copie;
}

} // namespace

Releve relever(const QString& fichier)
{
    QTemporaryDir dossier;
    if (!dossier.isValid())
        throw illisible(fichier, dossier.errorString());
    const QString copie = copier(fichier, dossier.path());
    try {
        db::Database base(copie);
        Releve releve;
        if (!base.hasTable(QStringLiteral("Ventes")))
            return releve;
        releve.nombre = base.scalar(QStringLiteral("SELECT count(*) FROM Ventes")).toLongLong();
        for (const db::Row& jour : base.query(QStringLiteral("SELECT DISTINCT DateCommande FROM Ventes "
                                                             "WHERE COALESCE(DateCommande, '') <> '' ORDER BY 1")))
            releve.dates << jour.at(0);
        return releve;
    } catch (const db::Error& erreur) {
        // The message names the copy: the school knows the file.
        throw db::Error(QString(erreur.message()).replace(QDir::toNativeSeparators(copie), QDir::toNativeSeparators(fichier)),
                        erreur.detail());
    }
}

QByteArray texte(const Releve& releve)
{
    QByteArray lignes = "commandes\t" + QByteArray::number(releve.nombre) + '\n';
    for (const QString& jour : releve.dates)
        lignes += "date\t" + jour.toUtf8() + '\n';
    return lignes;
}

} // namespace commandes_enregistrees
