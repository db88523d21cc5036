#include "school/data/commandes_enregistrees.h"

#include "common/database.h"
#include "common/files.h"
#include "common/paths.h"
#include "common/report.h"
#include "common/text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>

#include <optional>

namespace commandes_enregistrees {

namespace {

db::Error illisible(const QString& fichier, const QString& detail)
{
    return db::Error(QStringLiteral("La base %1 n'a pas pu être lue.").arg(QDir::toNativeSeparators(fichier)), detail);
}

// A copy of a database file and its journals, opened: the file itself is
// never written, and a failure names the file, never the copy.
class Copie {
public:
    Copie(const QString& fichier, const QString& dossier) : fichier_(fichier)
    {
        if (!QFileInfo(fichier).isFile())
            throw db::Error(QStringLiteral("La base %1 est introuvable.").arg(QDir::toNativeSeparators(fichier)));
        if (!QDir().mkpath(dossier))
            throw illisible(fichier, dossier);
        copie_ = paths::join(dossier, {QStringLiteral("base.idx")});
        // Its rollback journal, or the log of a database someone switched to WAL, goes with it.
        for (const QString& suite : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal")}) {
            if (!suite.isEmpty() && !QFileInfo::exists(fichier + suite))
                continue;
            // A scratch copy nobody else reads: written straight under its name, never synced.
            if (const QString echec = files::copyWhole(fichier + suite, copie_ + suite, files::Sync::InBuiltFolder);
                !echec.isEmpty())
                throw illisible(fichier, echec);
            // The copy takes the file's modes: a read-only one could not play its journal back.
            QFile::setPermissions(copie_ + suite, QFile::ReadOwner | QFile::WriteOwner);
        }
        lire([&] { base_.emplace(copie_); });
    }

    // Runs a reading of the copy; its failure names the file.
    template<typename Lecture>
    void lire(Lecture&& lecture)
    {
        try {
            lecture();
        } catch (const db::Error& erreur) {
            const auto nommer = [&](QString texte) {
                return texte.replace(QDir::toNativeSeparators(copie_), QDir::toNativeSeparators(fichier_))
                    .replace(copie_, fichier_);
            };
            throw db::Error(nommer(erreur.message()), nommer(erreur.detail()));
        }
    }

    db::Database& base() { return *base_; }

    // The rows of a table, none when the table is missing.
    db::Rows table(const QString& nom, const QString& ordre)
    {
        db::Rows lignes;
        lire([&] {
            if (base_->hasTable(nom))
                lignes = base_->query(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(nom, ordre));
        });
        return lignes;
    }

    QString etablissement()
    {
        const db::Rows lignes = table(QStringLiteral("Etablissement"), QStringLiteral("rowid"));
        return lignes.empty() ? QString() : lignes.front()[u"Nom"];
    }

private:
    QString fichier_;
    QString copie_;
    std::optional<db::Database> base_;
};

// A student's fields as the package delivers them, composed alike on both
// sides: Vizmora composes the names it finds at its start.
QStringList champsEleve(const db::Row& eleve)
{
    QStringList champs;
    for (const char* colonne : {"CodeEtablissement", "Nom", "Prenom", "Naissance", "Regime", "INE", "NumInterne",
                                "NomPhoto"})
        champs << text::composed(eleve[QString::fromLatin1(colonne)]);
    return champs;
}

// Each group's rows as text, the row keys aside: a group is the school's
// work when its rows are not those of the package.
QHash<QString, QStringList> groupes(Copie& copie)
{
    QHash<QString, QStringList> parNom;
    for (const db::Row& ligne : copie.table(QStringLiteral("Goupes"), QStringLiteral("CdeGroupes"))) {
        QStringList champs;
        for (const char* colonne : {"N_Eleves", "Classe", "Nom", "Prenom", "Naissance", "Regime", "INE", "NumInterne"})
            champs << text::composed(ligne[QString::fromLatin1(colonne)]);
        parNom[text::composed(ligne[u"NomGroupe"])] << champs.join(u'\x1f');
    }
    for (QStringList& lignes : parNom)
        lignes.sort();
    return parNom;
}

Travail comparer(Copie& ecole, Copie& installee)
{
    Travail travail;
    QHash<QString, db::Row> livres;
    for (const db::Row& eleve : installee.table(QStringLiteral("Eleves"), QStringLiteral("CdeEleves")))
        livres.insert(eleve[u"CdeEleves"], eleve);
    qint64 trouves = 0;
    for (const db::Row& eleve : ecole.table(QStringLiteral("Eleves"), QStringLiteral("CdeEleves"))) {
        const auto livre = livres.constFind(eleve[u"CdeEleves"]);
        if (livre == livres.cend()) {
            ++travail.ajoutes;
            continue;
        }
        ++trouves;
        if (text::composed(eleve[u"Classe"]) != text::composed((*livre)[u"Classe"]))
            ++travail.deplaces;
        else if (champsEleve(eleve) != champsEleve(*livre))
            ++travail.modifies;
    }
    travail.retires = qint64(livres.size()) - trouves;
    const QHash<QString, QStringList> avant = groupes(installee);
    const QHash<QString, QStringList> apres = groupes(ecole);
    for (auto groupe = apres.cbegin(); groupe != apres.cend(); ++groupe)
        travail.groupes += avant.value(groupe.key()) != groupe.value();
    for (auto groupe = avant.cbegin(); groupe != avant.cend(); ++groupe)
        travail.groupes += !apres.contains(groupe.key());
    return travail;
}

// A name on one line of the answer.
QByteArray surUneLigne(const QString& texte)
{
    QString ligne = texte;
    for (QChar& c : ligne) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return ligne.toUtf8();
}

} // namespace

Releve relever(const QString& fichier, const QString& installee, const QString& paquet)
{
    QTemporaryDir dossier;
    if (!dossier.isValid())
        throw illisible(fichier, dossier.errorString());
    Copie ecole(fichier, paths::join(dossier.path(), {QStringLiteral("ecole")}));
    Releve releve;
    ecole.lire([&] {
        if (!ecole.base().hasTable(QStringLiteral("Ventes")))
            return;
        releve.nombre = ecole.base().scalar(QStringLiteral("SELECT count(*) FROM Ventes")).toLongLong();
        for (const db::Row& jour : ecole.base().query(QStringLiteral("SELECT DISTINCT DateCommande FROM Ventes "
                                                                     "WHERE COALESCE(DateCommande, '') <> '' ORDER BY 1")))
            releve.dates << jour.at(0);
    });
    // What cannot be read of the others is left untold: the installer then
    // does without it.
    if (!installee.isEmpty()) {
        try {
            Copie reference(installee, paths::join(dossier.path(), {QStringLiteral("installee")}));
            releve.travail = comparer(ecole, reference);
        } catch (const db::Error& erreur) {
            report::logged(erreur);
        }
    }
    if (!paquet.isEmpty()) {
        try {
            Copie livre(paquet, paths::join(dossier.path(), {QStringLiteral("paquet")}));
            releve.etablissementPaquet = livre.etablissement();
            releve.etablissement = ecole.etablissement();
        } catch (const db::Error& erreur) {
            report::logged(erreur);
        }
    }
    return releve;
}

QByteArray texte(const Releve& releve)
{
    QByteArray lignes = "commandes\t" + QByteArray::number(releve.nombre) + '\n';
    for (const QString& jour : releve.dates)
        lignes += "date\t" + jour.toUtf8() + '\n';
    if (const auto& t = releve.travail) {
        lignes += "eleves\t" + QByteArray::number(t->ajoutes) + '\t' + QByteArray::number(t->retires) + '\t'
                  + QByteArray::number(t->deplaces) + '\t' + QByteArray::number(t->modifies) + '\n';
        lignes += "groupes\t" + QByteArray::number(t->groupes) + '\n';
    }
    if (releve.etablissement && releve.etablissementPaquet) {
        lignes += "etablissement\t" + surUneLigne(*releve.etablissement) + '\n';
        lignes += "etablissement_paquet\t" + surUneLigne(*releve.etablissementPaquet) + '\n';
    }
    return lignes;
}

} // namespace commandes_enregistrees
