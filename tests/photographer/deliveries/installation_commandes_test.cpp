/*
 * Tests how the built program and setup.exe treat a school database that may hold orders or the
 * school's own work. The program's --commandes option must report on such a database without
 * writing to it. The installer must replace a changed database only with the school's consent,
 * keeping a dated copy of it. The vizmora helper runs the program with no display named. The
 * installerAuTerminal helper runs setup.exe with a pseudo-terminal as its stdin so that a typed
 * answer reaches its question. Each test installs a package through the fixture, changes the
 * school database, then compares the folder state from etat before and after a refused
 * installation to prove nothing was touched.
 */
#include "tests/photographer/deliveries/installation_fixture.h"

#include <QDateTime>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// The school program built beside the tests, as the installer runs it.
Execution vizmora(const QStringList& arguments)
{
    QProcess processus;
    // A school machine without a display: none is named.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // All three variables are removed so nothing in the child's environment names a display or a
    // Qt platform, as on a headless school machine.
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(variable));
    processus.setProcessEnvironment(env);
    processus.start(paths::join(buildProgramDir(), {QStringLiteral("vizmora")}), arguments);
    // A run that does not finish within 30 seconds yields a default Execution, so a hang fails the
    // comparisons instead of blocking the test. Standard output comes before standard error in the
    // merged text.
    if (!processus.waitForFinished(30000))
        return {};
    return {processus.exitCode(), processus.exitStatus() == QProcess::CrashExit,
            QString::fromUtf8(processus.readAllStandardOutput() + processus.readAllStandardError())};
}

// Runs "sh setup.exe" with a terminal for its standard input, on which the
// answer is typed.
Execution installerAuTerminal(const QString& paquet, const QProcessEnvironment& env, const QByteArray& reponse)
{
    // The master side stays with the test. The slave side, named by ptsname after grantpt and
    // unlockpt, becomes the child's stdin, so the script sees a terminal and asks its question.
    // O_NOCTTY keeps the pty from becoming the test's controlling terminal.
    const int maitre = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (maitre < 0 || ::grantpt(maitre) != 0 || ::unlockpt(maitre) != 0)
        return {};
    QProcess processus;
    processus.setProcessEnvironment(env);
    processus.setWorkingDirectory(paquet);
    processus.setStandardInputFile(QString::fromLocal8Bit(::ptsname(maitre)));
    processus.start(QStringLiteral("/bin/sh"), {QStringLiteral("setup.exe")});
    Execution execution;
    // The answer is written before waiting, and the pty holds it until the script reads its reply.
    // A short write or a 60-second timeout leaves the default Execution.
    if (::write(maitre, reponse.constData(), std::size_t(reponse.size())) == reponse.size()
        && processus.waitForFinished(60000))
        execution = {processus.exitCode(), processus.exitStatus() == QProcess::CrashExit,
                     QString::fromUtf8(processus.readAllStandardOutput() + processus.readAllStandardError())};
    ::close(maitre);
    return execution;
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
    // Four orders: two on the 10th, one on the 9th and one with an empty date. The expected answer
    // counts all 4 but lists each date once, in ascending order, and leaves out the undated one.
    for (const QString& jour : {QStringLiteral("2026-03-10"), QStringLiteral("2026-03-09"), QStringLiteral("2026-03-10"),
                                QString()})
        commande(avecCommandes, jour);
    // A database as a Vizmora killed while it deleted every order leaves it:
    // the deletion already in the file, the journal that undoes it beside it.
    // Committed: two orders of 09/03/2026.
    const QString coupee = sandbox_.path(QStringLiteral("coupee.idx"));
    // The fill table holds 1000 rows of 400 hex characters, and the second script rewrites every
    // row, so the interrupted write spans many pages. Only the journal beside the file gives back
    // the committed state with two orders of the 9th.
    baseCoupee(sandbox_.path(QStringLiteral("brouillon.idx")),
               QStringLiteral("CREATE TABLE Ventes (CdeVente INTEGER PRIMARY KEY, DateCommande TEXT);"
                              "INSERT INTO Ventes (DateCommande) VALUES ('2026-03-09'), ('2026-03-09');"
                              "CREATE TABLE Remplissage (texte TEXT);"
                              "WITH RECURSIVE c(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM c WHERE n < 999) "
                              "INSERT INTO Remplissage SELECT hex(zeroblob(200)) FROM c;"),
               "DELETE FROM Ventes; UPDATE Remplissage SET texte = 'x';", coupee);
    const QString sansVentes = sandbox_.path(QStringLiteral("sans-ventes.idx"));
    // This database has only AnDernier and no Ventes table, which must count as 0 orders, not as
    // an error.
    db::Database(sansVentes).script(QStringLiteral("CREATE TABLE AnDernier (n INTEGER);"));
    const QString pasUneBase = Sandbox::writeFile(sandbox_.path(QStringLiteral("texte.idx")), "pas une base");
    const QString absente = sandbox_.path(QStringLiteral("absente.idx"));

    // code is the expected exit status. reponse is the whole output when code is 0, and only the
    // expected first line otherwise.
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
        // The whole sandbox is snapshotted for each case, so a journal or temporary file left
        // behind, or a byte changed in any database, fails the case. The modification-time check
        // also catches a rewrite of the read file with identical bytes.
        const QMap<QString, QByteArray> avant = etat(sandbox_.root());
        const QDateTime date = QFileInfo(c.fichier).lastModified();
        const Execution execution = vizmora({QStringLiteral("--commandes"), c.fichier});
        EXPECT_EQ(execution.code, c.code) << execution.sortie.toStdString();
        if (c.code == 0) {
            EXPECT_EQ(execution.sortie, c.reponse);
        } else {
            // Said first, in French; the copy it read is never named.
            EXPECT_TRUE(execution.sortie.startsWith(c.reponse + u'\n')) << execution.sortie.toStdString();
            EXPECT_FALSE(execution.sortie.contains(QStringLiteral("base.idx"))) << execution.sortie.toStdString();
        }
        EXPECT_EQ(etat(sandbox_.root()), avant);
        EXPECT_EQ(QFileInfo(c.fichier).lastModified(), date);
    }
    // Exit code 2 marks bad usage, either a missing path or an unknown option among valid
    // arguments. It is distinct from 1, which marks a file that cannot be read.
    EXPECT_EQ(vizmora({QStringLiteral("--commandes")}).code, 2);
    EXPECT_EQ(vizmora({QStringLiteral("--commandes"), avecCommandes, QStringLiteral("--autre"), absente}).code, 2);

    // The school's work, against the database of the package it came from,
    // and the two establishments; a database installed that cannot be read
    // leaves the work untold.
    db::Database(avecCommandes)
        .script(QStringLiteral("INSERT INTO Eleves (CodeEtablissement, Classe, Nom) VALUES ('E9', '6A', 'AJOUT');"
                               "INSERT INTO Goupes (NomGroupe, Nom) VALUES ('Chorale', 'AJOUT');"
                               "UPDATE Etablissement SET Nom = 'Ailleurs';"));
    // The package's database serves both as the installed reference and as the package, so all the
    // work reported comes from the three statements above. That gives eleves with 1 in its first
    // count, groupes 1, the installed establishment renamed Ailleurs and the package's own name.
    const Execution travail = vizmora({QStringLiteral("--commandes"), avecCommandes, QStringLiteral("--installee"),
                                       baseDe(paquet), QStringLiteral("--paquet"), baseDe(paquet)});
    EXPECT_EQ(travail.code, 0) << travail.sortie.toStdString();
    EXPECT_EQ(travail.sortie, QStringLiteral("commandes\t4\ndate\t2026-03-09\ndate\t2026-03-10\neleves\t1\t0\t0\t0\n"
                                             "groupes\t1\netablissement\tAilleurs\netablissement_paquet\tCollège "
                                             "Jeanne d'Arc\n"));
    // A reference that cannot be read still gives exit 0 and the order lines; only the work lines
    // are dropped.
    const Execution sansReference =
        vizmora({QStringLiteral("--commandes"), avecCommandes, QStringLiteral("--installee"), pasUneBase});
    EXPECT_EQ(sansReference.code, 0);
    EXPECT_TRUE(sansReference.sortie.startsWith(QStringLiteral("commandes\t4\ndate\t2026-03-09\ndate\t2026-03-10\n")));
    EXPECT_FALSE(sansReference.sortie.contains(QStringLiteral("eleves")));
}

// Orders recorded at school stay shown: the same package again changes
// nothing; another package replaces a database that holds orders only on the
// school's word, said on a terminal or by --remplacer, and the orders stay in
// the dated copy.
TEST_F(Installation, LesCommandesDeLEcoleNeSontCacheesQueSurSonAccord)
{
    const QString an1 = garder(livrerPaquet(), QStringLiteral("an1"));
    const QString an2 = livrerAnneeSuivante();
    // Vizmora is on the PATH and a display is named, so the installer can ask the program about
    // the orders and, for the same package, start it, which produces the expected "vizmora
    // demarre" line.
    const QProcessEnvironment env = avecAffichage(avecVizmora());
    // scalar returns text, hence the comparison with the string "2" below.
    const auto commandesDe = [](const QString& base) {
        return db::Database(base).scalar(QStringLiteral("SELECT count(*) FROM Ventes"));
    };

    const struct {
        const char* cas;
        std::function<Execution()> lancer;
        bool remplacee;
        QString message;
    } cas[] = {
        {"le même paquet", [&] { return installer(an1, env); }, false,
         QStringLiteral("Ce paquet est déjà installé dans « %1 » : rien n'a été changé.\nvizmora demarre\n").arg(ecole())},
        {"un autre paquet, sans terminal", [&] { return installer(an2, env); }, false,
         QStringLiteral("Installation impossible : rien n'a été changé : la base de l'école n'est remplacée que sur "
                        "votre confirmation. Pour la remplacer quand même, lancez « sh setup.exe --remplacer » depuis "
                        "le dossier du paquet.\n")},
        {"un autre paquet, refusé sur le terminal", [&] { return installerAuTerminal(an2, env, "n\n"); }, false,
         QStringLiteral("Remplacer la base de l'école par celle du paquet ? (o/N) Installation annulée : rien n'a été "
                        "changé. Pour la remplacer quand même, lancez « sh setup.exe --remplacer » depuis le dossier "
                        "du paquet.\n")},
        {"un autre paquet, accepté sur le terminal", [&] { return installerAuTerminal(an2, env, "o\n"); }, true,
         QStringLiteral("Remplacer la base de l'école par celle du paquet ? (o/N) L'ancienne base")},
        {"un autre paquet, avec --remplacer", [&] { return installer(an2, env, kRemplacer); }, true,
         QStringLiteral("L'ancienne base de l'école est gardée sous")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // Each case starts from a fresh installation of an1 with two orders, so no case depends on
        // another. The 10th is recorded before the 9th to show that the message sorts the dates.
        ASSERT_TRUE(files::removeTree(ecole()));
        ASSERT_EQ(installer(an1, env).code, 0);
        commande(baseEcole(), QStringLiteral("2026-03-10"));
        commande(baseEcole(), QStringLiteral("2026-03-09"));
        // The snapshot is taken after the orders are recorded, so a refusal must leave them
        // exactly as written.
        const QMap<QString, QByteArray> avant = etat(ecole());

        const Execution execution = c.lancer();
        EXPECT_TRUE(execution.sortie.contains(c.message)) << execution.sortie.toStdString();
        // Cases that must not replace only check that the folder is byte-for-byte as before; their
        // exit code is not asserted.
        if (!c.remplacee) {
            EXPECT_EQ(etat(ecole()), avant);
            continue;
        }
        EXPECT_EQ(execution.code, 0) << execution.sortie.toStdString();
        EXPECT_EQ(lire(baseEcole()), lire(baseDe(an2)));
        // Exactly one kept copy exists, the replaced database, and it must still hold its 2
        // orders.
        ASSERT_EQ(gardees().size(), 1);
        // The summary comes first and gives the dates as day/month/year in ascending order, though
        // the 10th was recorded first.
        EXPECT_TRUE(execution.sortie.startsWith(
            QStringLiteral("La base de l'école « %1 » contient 2 commandes, enregistrées le 09/03/2026 et le "
                           "10/03/2026.\nRemplacée, elle sera gardée sous « %2 » avec ses commandes, mais Vizmora ne "
                           "les montrera plus.\n")
                .arg(baseEcole(), paths::join(ecole(), {gardees()[0]}))))
            << execution.sortie.toStdString();
        EXPECT_EQ(commandesDe(paths::join(ecole(), {gardees()[0]})), QStringLiteral("2"));
    }
}

// Without Vizmora on the PATH, the list of the package installed tells
// whether the school wrote to its database since: one it wrote to, or one no
// list tells of, may hold orders and stays but on the school's word.
TEST_F(Installation, SansVizmoraUneBaseEcriteDepuisSonInstallationEstGardee)
{
    const QString an1 = garder(livrerPaquet(), QStringLiteral("an1"));
    const QString an2 = livrerAnneeSuivante();
    // Unlike avecVizmora(), this environment gives no Vizmora on the PATH, so only the list
    // written at installation (.paquet-installe.txt) can show whether the database changed.
    const QProcessEnvironment env = environnement();

    ASSERT_EQ(installer(an1, env).code, 0);
    // An untouched database is replaced without any question, because it still matches that list.
    const Execution intacte = installer(an2, env);
    EXPECT_EQ(intacte.code, 0) << intacte.sortie.toStdString();
    EXPECT_EQ(lire(baseEcole()), lire(baseDe(an2)));

    const struct {
        const char* cas;
        std::function<void()> ecrire;
        QString message;
    } cas[] = {
        {"une commande enregistrée", [&] { commande(baseEcole(), QStringLiteral("2026-03-09")); },
         QStringLiteral("La base de l'école « %1 » a été modifiée depuis son installation : elle peut contenir des "
                        "commandes, ou des élèves, des classes et des groupes changés par l'école (Vizmora, "
                        "introuvable, n'a pas pu le vérifier).")},
        {"une base qu'aucune liste ne décrit",
         [&] { QFile::remove(paths::join(ecole(), {QStringLiteral(".paquet-installe.txt")})); },
         QStringLiteral("Rien ne dit que la base de l'école « %1 » est restée telle qu'elle a été installée : elle peut "
                        "contenir des commandes")},
    };
    // The cases share one folder. Each ends by reinstalling an2 untouched, which is the state the
    // next case starts from.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        c.ecrire();
        const QMap<QString, QByteArray> avant = etat(ecole());
        // Installing an1 over an2 is a change of package, so the refusal can only come from the
        // doubt about the database.
        const Execution refus = installer(an1, env);
        EXPECT_NE(refus.code, 0);
        EXPECT_TRUE(refus.sortie.startsWith(c.message.arg(baseEcole()))) << refus.sortie.toStdString();
        EXPECT_EQ(etat(ecole()), avant);

        // --remplacer overrides the doubt in both cases and installs an1's database as it is.
        const Execution remplacee = installer(an1, env, kRemplacer);
        EXPECT_EQ(remplacee.code, 0) << remplacee.sortie.toStdString();
        EXPECT_EQ(lire(baseEcole()), lire(baseDe(an1)));
        // This restores an unchanged an2 installation; without it the next case would start from a
        // database that is still in doubt.
        ASSERT_TRUE(installer(an2, env).code == 0);
    }
}

// The school's own work is asked about like its orders: Vizmora tells it
// against the database of the package installed, which the installation
// keeps. A database the school changed (a student added, removed, moved or
// whose card was changed, a group) is replaced only on its word, the
// question saying what it holds; one Vizmora only opened is replaced.
TEST_F(Installation, LeTravailDeLEcoleNEstRemplaceQueSurSonAccord)
{
    const QString an1 = garder(livrerPaquet(), QStringLiteral("an1"));
    const QString an2 = livrerAnneeSuivante();
    const QProcessEnvironment env = avecVizmora();
    // This reads the smallest student key afresh on each call, so it reflects the database just
    // installed.
    const auto premier = [&] {
        return db::Database(baseEcole()).scalar(QStringLiteral("SELECT min(CdeEleves) FROM Eleves"));
    };
    const struct {
        const char* cas;
        std::function<void()> changer;
        QString contenu; // "" : nothing to ask about
        QString garde;
    } cas[] = {
        {"un élève ajouté par l'école",
         [&] {
             db::Database(baseEcole()).exec(QStringLiteral(
                 "INSERT INTO Eleves (CodeEtablissement, Classe, Nom, Prenom, NomPhoto) VALUES ('E4', '6A', 'NOUVEAU', "
                 "'Léa', 'E4')"));
         },
         QStringLiteral("contient le travail de l'école depuis l'installation de son paquet : 1 élève ajouté."),
         QStringLiteral("avec ce travail, mais Vizmora ne le montrera plus.")},
        {"un élève retiré",
         [&] { db::Database(baseEcole()).exec(QStringLiteral("DELETE FROM Eleves WHERE CdeEleves = ?1"), {premier()}); },
         QStringLiteral("contient le travail de l'école depuis l'installation de son paquet : 1 élève retiré."),
         QStringLiteral("avec ce travail")},
        {"deux élèves changés de classe, une fiche modifiée",
         [&] {
             db::Database base(baseEcole());
             // Every student but the first moves to 5B and the first gets a new first name, so
             // moves and changed cards are counted separately.
             base.exec(QStringLiteral("UPDATE Eleves SET Classe = '5B' WHERE CdeEleves <> ?1"), {premier()});
             base.exec(QStringLiteral("UPDATE Eleves SET Prenom = 'Jeanne' WHERE CdeEleves = ?1"), {premier()});
         },
         QStringLiteral("contient le travail de l'école depuis l'installation de son paquet : 2 élèves changés de "
                        "classe et 1 fiche d'élève modifiée."),
         QStringLiteral("avec ce travail")},
        {"un groupe",
         [&] {
             // One row per student goes in under the single name Chorale, yet the message counts
             // one group.
             db::Database(baseEcole()).exec(QStringLiteral(
                 "INSERT INTO Goupes (NomGroupe, N_Eleves, Classe, Nom, Prenom) SELECT 'Chorale', NomPhoto, Classe, "
                 "Nom, Prenom FROM Eleves"));
         },
         QStringLiteral("contient le travail de l'école depuis l'installation de son paquet : 1 groupe formé ou changé."),
         QStringLiteral("avec ce travail")},
        {"une commande et un élève ajouté",
         [&] {
             commande(baseEcole(), QStringLiteral("2026-03-09"));
             db::Database(baseEcole()).exec(
                 QStringLiteral("INSERT INTO Eleves (CodeEtablissement, Classe, Nom) VALUES ('E5', '6A', 'AUTRE')"));
         },
         QStringLiteral("contient 1 commande, enregistrée le 09/03/2026, et le travail de l'école depuis "
                        "l'installation de son paquet : 1 élève ajouté."),
         QStringLiteral("avec ses commandes et ce travail, mais Vizmora ne les montrera plus.")},
        // What Vizmora writes of its own at its start is no work of the school's.
        {"une base seulement ouverte par Vizmora",
         [&] { db::Database(baseEcole()).script(QStringLiteral("CREATE TABLE Outil (n INTEGER); PRAGMA user_version = 3;")); },
         {}, {}},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        ASSERT_TRUE(files::removeTree(ecole()));
        ASSERT_EQ(installer(an1, env).code, 0);
        c.changer();
        const QMap<QString, QByteArray> avant = etat(ecole());
        // These are the raw bytes of the changed database, kept to prove below that the kept copy
        // is exactly this file.
        const QByteArray changee = lire(baseEcole());

        const Execution sansTerminal = installer(an2, env);
        // An empty contenu marks the case with only a new table and a user_version change, which
        // is not the school's work: no question is asked and the package's database simply
        // replaces it.
        if (c.contenu.isEmpty()) {
            EXPECT_EQ(sansTerminal.code, 0) << sansTerminal.sortie.toStdString();
            EXPECT_EQ(lire(baseEcole()), lire(baseDe(an2)));
            continue;
        }
        EXPECT_NE(sansTerminal.code, 0);
        // The refusal opens with the database path followed by the description of what it holds,
        // orders first when there are any.
        EXPECT_TRUE(sansTerminal.sortie.startsWith(QStringLiteral("La base de l'école « %1 » ").arg(baseEcole()) + c.contenu))
            << sansTerminal.sortie.toStdString();
        EXPECT_TRUE(sansTerminal.sortie.contains(c.garde)) << sansTerminal.sortie.toStdString();
        EXPECT_TRUE(sansTerminal.sortie.contains(QStringLiteral("Installation impossible : rien n'a été changé")))
            << sansTerminal.sortie.toStdString();
        EXPECT_EQ(etat(ecole()), avant);

        const Execution remplacee = installer(an2, env, kRemplacer);
        EXPECT_EQ(remplacee.code, 0) << remplacee.sortie.toStdString();
        EXPECT_EQ(lire(baseEcole()), lire(baseDe(an2)));
        ASSERT_EQ(gardees().size(), 1);
        // The kept copy must be byte-identical to the changed database, so the school's work
        // survives only there.
        EXPECT_EQ(lire(paths::join(ecole(), {gardees()[0]})), changee);
    }
}

// A package for another establishment replaces the school's database only on
// its word, the question naming both establishments.
TEST_F(Installation, LePaquetDUnAutreEtablissementNommeLesDeux)
{
    const QString college = garder(livrerPaquet(), QStringLiteral("college"));
    // Switching the current establishment, which then gets one student with a photo, makes the
    // next delivery a package of another establishment.
    etat::NomEtabEnCours = QStringLiteral("École des Tilleuls");
    etat::CodeEtabEnCours = etablissement(etat::NomEtabEnCours);
    photo(dossiers_etab::de(etat::NomEtabEnCours).donnees,
          fichierEleve(eleve(QStringLiteral("CP"), QStringLiteral("PETIT"), QStringLiteral("Tom"))));
    const QString ecoleTilleuls = livrer();
    const QProcessEnvironment env = avecVizmora();
    ASSERT_EQ(installer(college, env).code, 0);
    const QMap<QString, QByteArray> avant = etat(ecole());

    const Execution refus = installer(ecoleTilleuls, env);
    EXPECT_NE(refus.code, 0);
    // The refusal names the package's establishment first and the installed database's second,
    // then says where the replaced database would be kept.
    EXPECT_TRUE(refus.sortie.startsWith(
        QStringLiteral("Ce paquet est celui de l'établissement « École des Tilleuls » ; la base de l'école « %1 » est "
                       "celle de « Collège Jeanne d'Arc ».\nRemplacée, elle sera gardée sous « ")
            .arg(baseEcole())))
        << refus.sortie.toStdString();
    EXPECT_EQ(etat(ecole()), avant);
    // --remplacer accepts the change of establishment, and the school database becomes the new
    // package's.
    EXPECT_EQ(installer(ecoleTilleuls, env, kRemplacer).code, 0);
    EXPECT_EQ(lire(baseEcole()), lire(baseDe(ecoleTilleuls)));
}
