/*
 * Keeps the JournalClassement records of the shoot's filings. inscrire opens a connection of its
 * own to the given base and writes each record before its files are moved. terminer marks a record
 * done in the same transaction as the student's row. restants reads the records back for settling,
 * and effacer drops them. kColonnes sets the column order that both the insert and the select rely
 * on.
 */
#include "photographer/shoot/journal_classement.h"

#include "photographer/data/base.h"
#include "photographer/data/roster.h"
#include "photographer/data/travaux_etab.h"
#include "photographer/shoot/prises_classees.h"

#include <QFile>

namespace journal_classement {

namespace {

// There are seventeen columns. Their order must match the seventeen values bound in inscrire; the
// insert then sets Fait to '' after them.
const QString kColonnes = QStringLiteral(
    "Fichier, Taille, Empreinte, EmpreintePhoto, Degres, CdeEleves, CodeEtablissement, Classe, Nom, Prenom, "
    "Archive, Photo, BR, BR3, Remplacees, NonClassees, OriginalGarde");

void effacerDans(db::Database& database, const QList<qint64>& cles)
{
    for (const qint64 cle : cles)
        database.exec(QStringLiteral("DELETE FROM JournalClassement WHERE CdeClassement = ?"), {cle});
}

// Names that are not valid UTF-8 are kept byte for byte.
QString texteFichier(const QByteArray& fichier)
{
    // Every byte but '/' and space is percent-encoded, so the stored text is plain ASCII. restants
    // decodes it back byte for byte: a Latin-1 0xE9 in a name is stored as "%E9".
    return QString::fromLatin1(fichier.toPercentEncoding("/ "));
}

// The filing's paths under its establishment's folders as they are named now.
void releverLieux(Classement& c)
{
    capture::Destinations& d = c.destinations;
    // The seven paths are passed in a fixed order and read back from chemins by the same indices.
    const travaux_etab::Lieux lieux = travaux_etab::lieuxActuels(
        c.codeEtab, {d.archive, d.picture, d.lowRes, d.lowRes3, d.replaced, d.unfiled, c.originalGarde});
    if (lieux.refus.isEmpty()) {
        const QStringList& l = lieux.chemins;
        d = {l[0], l[1], l[2], l[3], l[4], l[5]};
        c.originalGarde = l[6];
        return;
    }
    // When the current names cannot be told, the recorded paths stay as they are. ailleurs and
    // plusTard carry the reason, and only unfiled is rebuilt from the establishment's current
    // folders.
    c.ailleurs = lieux.refus;
    c.plusTard = lieux.plusTard;
    d.unfiled = capture::destinations(lieux.actuels, c.classe, c.nom, c.prenom, c.cdeEleve).unfiled;
}

} // namespace

QString Classement::nomFichier() const
{
    return QFile::decodeName(fichier.mid(fichier.lastIndexOf('/') + 1));
}

QString Classement::eleve() const
{
    return QStringLiteral("%1 %2 (classe %3)").arg(nom, prenom, classe);
}

qint64 inscrire(const QString& cheminBase, const Classement& c, const QList<qint64>& aEffacer)
{
    const capture::Destinations& d = c.destinations;
    db::Database database(cheminBase);
    db::Database::Transaction transaction(database);
    // The ended records are dropped in the same transaction as the new record is written, so both
    // happen or neither does.
    effacerDans(database, aEffacer);
    const qint64 cle = database.insert(
        QStringLiteral("INSERT INTO JournalClassement (%1, Fait) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, '')").arg(kColonnes),
        {texteFichier(c.fichier), QString::number(c.camera.size), QString::fromLatin1(c.camera.digest),
         QString::fromLatin1(c.photo), QString::number(c.degres), c.cdeEleve, c.codeEtab, c.classe, c.nom, c.prenom,
         d.archive, d.picture, d.lowRes, d.lowRes3, d.replaced, d.unfiled, c.originalGarde});
    transaction.commit();
    return cle;
}

bool terminer(const Classement& c)
{
    // A filing with no identity, or one of the test picture, is not entered among the shots filed.
    const bool connue = c.identite && !identite_prise::photoTest(c.identite->octets);
    db::Database& database = base::db();
    db::Database::Transaction transaction(database);
    // Zero rows changed means no student matches that key in that establishment. Returning before
    // commit() means neither the journal mark nor the identity is written.
    if (database.exec(QStringLiteral("UPDATE Eleves SET NomPhoto = ? WHERE CdeEleves = ? AND CodeEtablissement = ?"),
                      {c.nomFichier(), roster::cleParam(c.cdeEleve), c.codeEtab}) == 0)
        return false;
    database.exec(QStringLiteral("UPDATE JournalClassement SET Fait = '1' WHERE CdeClassement = ?"), {c.cle});
    if (connue)
        PrisesClassees::inscrire(database, c.codeEtab, {0, *c.identite, c.cdeEleve, c.nom, c.prenom});
    transaction.commit();
    return true;
}

bool eleveExiste(const Classement& c)
{
    return !base::db().query(QStringLiteral("SELECT CdeEleves FROM Eleves WHERE CdeEleves = ? AND CodeEtablissement = ?"),
                            {roster::cleParam(c.cdeEleve), c.codeEtab}).empty();
}

void effacer(const QList<qint64>& cles)
{
    // With nothing to drop, no transaction is opened.
    if (cles.isEmpty())
        return;
    db::Database& database = base::db();
    db::Database::Transaction transaction(database);
    effacerDans(database, cles);
    transaction.commit();
}

std::vector<Classement> restants()
{
    std::vector<Classement> result;
    // A base that cannot record a filing's end must not have its files moved:
    // what was cut waits for a start on a writable base.
    if (base::db().readOnly())
        return result;
    for (const db::Row& row : base::db().query(
             QStringLiteral("SELECT CdeClassement, %1, Fait FROM JournalClassement ORDER BY CdeClassement").arg(kColonnes))) {
        Classement c;
        c.cle = row[u"CdeClassement"].toLongLong();
        c.fichier = QByteArray::fromPercentEncoding(row[u"Fichier"].toLatin1());
        c.camera = {row[u"Taille"].toLongLong(), row[u"Empreinte"].toLatin1()};
        c.photo = row[u"EmpreintePhoto"].toLatin1();
        c.degres = row[u"Degres"].toInt();
        c.cdeEleve = row[u"CdeEleves"];
        c.codeEtab = row[u"CodeEtablissement"];
        c.classe = row[u"Classe"];
        c.nom = row[u"Nom"];
        c.prenom = row[u"Prenom"];
        c.destinations = {row[u"Archive"], row[u"Photo"], row[u"BR"], row[u"BR3"], row[u"Remplacees"],
                          row[u"NonClassees"]};
        c.originalGarde = row[u"OriginalGarde"];
        // Fait is '' when the record is written and '1' once terminer has run.
        c.fait = row[u"Fait"] == u"1";
        // Records that are done keep their recorded paths. Only the ones not done have their paths
        // resolved against the folders' current names.
        if (!c.fait)
            releverLieux(c);
        result.push_back(std::move(c));
    }
    return result;
}

} // namespace journal_classement
