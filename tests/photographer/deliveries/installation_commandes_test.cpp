#include "tests/photographer/deliveries/installation_fixture.h"

#include <QDateTime>

#include <sqlite3.h>

namespace {

// The school program built beside the tests, as the installer runs it.
Execution vizmora(const QStringList& arguments)
{
    QProcess processus;
    // A school machine without a display: none is named.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(variable));
    processus.setProcessEnvironment(env);
    processus.start(paths::join(buildProgramDir(), {QStringLiteral("vizmora")}), arguments);
    if (!processus.waitForFinished(30000))
        return {};
    return {processus.exitCode(), processus.exitStatus() == QProcess::CrashExit,
            QString::fromUtf8(processus.readAllStandardOutput() + processus.readAllStandardError())};
}

} // namespace

// Vizmora tells the installer the orders a database holds, on a machine
// without a display, and never writes the file or its journal: the installer
// asks it about the school's database before replacing it.
TEST_F(Installation, VizmoraDitLesCommandesDUneBaseSansJamaisLEcrire)
{
    const QString paquet = livrerPaquet();
    const QString avecCommandes = sandbox_.path(QStringLiteral("avec-commandes.idx"));
    QFile::copy(baseDe(paquet), avecCommandes);
    for (const QString& jour : {QStringLiteral("2026-03-10"), QStringLiteral("2026-03-09"), QStringLiteral("2026-03-10"),
                                QString()})
        commande(avecCommandes, jour);
    // A database as a Vizmora killed while it deleted every order leaves it:
    // the deletion already in the file, the journal that undoes it beside it.
    // Committed: two orders of 09/03/2026.
    const QString coupee = sandbox_.path(QStringLiteral("coupee.idx"));
    const QString brouillon = sandbox_.path(QStringLiteral("brouillon.idx"));
    db::Database(brouillon).script(QStringLiteral(
        "CREATE TABLE Ventes (CdeVente INTEGER PRIMARY KEY, DateCommande TEXT);"
        "INSERT INTO Ventes (DateCommande) VALUES ('2026-03-09'), ('2026-03-09');"
        "CREATE TABLE Remplissage (texte TEXT);"
        "WITH RECURSIVE c(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM c WHERE n < 999) "
        "INSERT INTO Remplissage SELECT hex(zeroblob(200)) FROM c;"));
    sqlite3* ecriture = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(brouillon).constData(), &ecriture), SQLITE_OK);
    // A cache of one page: the change reaches the file before its commit.
    ASSERT_EQ(sqlite3_exec(ecriture,
                           "PRAGMA cache_size = 1; BEGIN; DELETE FROM Ventes; UPDATE Remplissage SET texte = 'x';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Sandbox::writeFile(coupee, lire(brouillon));
    Sandbox::writeFile(coupee + QStringLiteral("-journal"), lire(brouillon + QStringLiteral("-journal")));
    sqlite3_exec(ecriture, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(ecriture);
    const QString sansVentes = sandbox_.path(QStringLiteral("sans-ventes.idx"));
    db::Database(sansVentes).script(QStringLiteral("CREATE TABLE AnDernier (n INTEGER);"));
    const QString pasUneBase = Sandbox::writeFile(sandbox_.path(QStringLiteral("texte.idx")), "pas une base");
    const QString absente = sandbox_.path(QStringLiteral("absente.idx"));

    const struct {
        const char* cas;
        QString fichier;
        int code;
        QString reponse;
    } cas[] = {
        {"des commandes de deux jours, et une sans date", avecCommandes, 0,
         QStringLiteral("commandes\t4\ndate\t2026-03-09\ndate\t2026-03-10\n")},
        {"une écriture coupée : les commandes de la dernière validation", coupee, 0,
         QStringLiteral("commandes\t2\ndate\t2026-03-09\n")},
        {"une base sans table des commandes", sansVentes, 0, QStringLiteral("commandes\t0\n")},
        {"une base du paquet", baseDe(paquet), 0, QStringLiteral("commandes\t0\n")},
        {"un fichier qui n'est pas une base", pasUneBase, 1,
         QStringLiteral("Le fichier %1 n'est pas une base de données.").arg(pasUneBase)},
        {"un fichier absent", absente, 1, QStringLiteral("La base %1 est introuvable.").arg(absente)},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        const QMap<QString, QByteArray> avant = etat(sandbox_.root());
        const QDateTime date = QFileInfo(c.fichier).lastModified();
        const Execution execution = vizmora({QStringLiteral("--commandes"), c.fichier});
        EXPECT_EQ(execution.code, c.code) << execution.sortie.toStdString();
        if (c.code == 0)
            EXPECT_EQ(execution.sortie, c.reponse);
        else
            EXPECT_TRUE(execution.sortie.contains(c.reponse)) << execution.sortie.toStdString();
        EXPECT_EQ(etat(sandbox_.root()), avant);
        EXPECT_EQ(QFileInfo(c.fichier).lastModified(), date);
    }
    EXPECT_EQ(vizmora({QStringLiteral("--commandes")}).code, 2);
}
