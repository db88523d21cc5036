#include "tests/photographer/deliveries/installation_fixture.h"

#include <QElapsedTimer>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {

// "sh setup.exe" started in a process group of its own, as a terminal starts
// a command: Ctrl-C and a closed terminal signal the whole group.
void demarrerEnGroupe(QProcess& processus, const QString& paquet, const QProcessEnvironment& env,
                      const QStringList& arguments = {})
{
    processus.setProcessEnvironment(env);
    processus.setWorkingDirectory(paquet);
    processus.setChildProcessModifier([] { ::setpgid(0, 0); });
    processus.start(QStringLiteral("/bin/sh"), QStringList{QStringLiteral("setup.exe")} + arguments);
}

// Its end, or what it said before it was stopped after 30 seconds.
Execution fin(QProcess& processus)
{
    const pid_t groupe = pid_t(processus.processId());
    if (processus.state() != QProcess::NotRunning && !processus.waitForFinished(30000) && groupe > 0) {
        ::kill(-groupe, SIGKILL);
        processus.waitForFinished(5000);
        return {-1, true, QString::fromUtf8(processus.readAllStandardOutput() + processus.readAllStandardError())};
    }
    return {processus.exitCode(), processus.exitStatus() == QProcess::CrashExit,
            QString::fromUtf8(processus.readAllStandardOutput() + processus.readAllStandardError())};
}

// The processes whose numbers the stand-ins wrote, one a line, that still run.
QStringList encoreEnVie(const QByteArray& numeros)
{
    QStringList vivants;
    for (const QByteArray& ligne : numeros.split('\n')) {
        const pid_t pid = ligne.trimmed().toInt();
        if (pid > 0 && (::kill(pid, 0) == 0 || errno != ESRCH))
            vivants << QString::number(pid);
    }
    return vivants;
}

} // namespace

// Ctrl-C (SIGINT to the whole group), a kill (SIGTERM to the installer
// alone) or a closed terminal (SIGHUP to the group) while the pictures copy:
// the copies stop (a non-interactive shell's background jobs ignore SIGINT),
// nothing of the installation runs on, what it began is removed, its locks
// are free and the school is told that nothing changed. Past the point where
// the copy took its due name, the next run finishes it, as after a power cut.
TEST_F(Installation, UneInstallationInterrompueSArreteEntiere)
{
    const QString an1 = garder(livrerPaquet(), QStringLiteral("an1"));
    const QString an2 = livrerAnneeSuivante();
    const QString numeros = sandbox_.path(QStringLiteral("copies"));
    const QString enCours = sandbox_.path(QStringLiteral("copie-en-cours"));
    const QString dejaCoupe = sandbox_.path(QStringLiteral("deja-coupe"));
    // The copy of the pictures never ends by itself.
    outil(QStringLiteral("cp"), QStringLiteral("if [ \"$1\" = -t ] && [ -e '%3' ]; then\n"
                                               "    echo $$ >> '%1'\n"
                                               "    touch '%2'\n"
                                               "    while :; do sleep 0.05; done\n"
                                               "fi\n"
                                               "exec /bin/cp \"$@\"\n")
                                    .arg(numeros, enCours, sandbox_.path(QStringLiteral("bloquer")))
                                    .toUtf8());
    // The copy taking its due name is followed by Ctrl-C, once.
    outil(QStringLiteral("mv"), QStringLiteral("/bin/mv \"$@\" || exit\n"
                                               "case $* in *.paquet.pret_*)\n"
                                               "    [ -e '%1' ] || { touch '%1' '%2'; trap '' INT; kill -INT 0; } ;;\n"
                                               "esac\n")
                                    .arg(dejaCoupe, enCours)
                                    .toUtf8());
    const struct {
        const char* cas;
        int signal;
        bool auGroupe;
        bool pendantLaCopie;
        QString message;
    } cas[] = {
        {"Ctrl-C", SIGINT, true, true, QStringLiteral("Installation interrompue : rien n'a été changé dans « %1 ».\n")},
        {"kill", SIGTERM, false, true, QStringLiteral("Installation interrompue : rien n'a été changé dans « %1 ».\n")},
        {"terminal fermé", SIGHUP, true, true,
         QStringLiteral("Installation interrompue : rien n'a été changé dans « %1 ».\n")},
        {"Ctrl-C une fois la copie prête", 0, true, false,
         QStringLiteral("Installation interrompue : le paquet est copié et vérifié, mais pas encore entièrement mis en "
                        "place dans « %1 ». Relancez « sh setup.exe » pour achever l'installation ; d'ici là, Vizmora "
                        "ne démarre pas sur ce dossier.\n")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        ASSERT_TRUE(files::removeTree(ecole()));
        ASSERT_EQ(installer(an1, environnement()).code, 0);
        for (const QString& marque : {numeros, enCours, dejaCoupe, sandbox_.path(QStringLiteral("bloquer"))})
            QFile::remove(marque);
        // Either the copy blocks, or Ctrl-C follows the rename.
        if (c.pendantLaCopie) {
            Sandbox::writeFile(sandbox_.path(QStringLiteral("bloquer")), {});
            Sandbox::writeFile(dejaCoupe, {});
        }
        const QMap<QString, QByteArray> avant = etat(ecole());

        QProcess processus;
        demarrerEnGroupe(processus, an2, avecOutils());
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(enCours); }, 30000));
        ASSERT_TRUE(!c.pendantLaCopie || processus.processId() > 0);
        if (c.signal != 0)
            ::kill(c.auGroupe ? -pid_t(processus.processId()) : pid_t(processus.processId()), c.signal);
        const Execution interrompue = fin(processus);
        EXPECT_EQ(interrompue.code, 1) << interrompue.sortie.toStdString();
        EXPECT_TRUE(interrompue.sortie.endsWith(c.message.arg(ecole()))) << interrompue.sortie.toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return encoreEnVie(lire(numeros)).isEmpty(); }, 5000))
            << encoreEnVie(lire(numeros)).join(u' ').toStdString();
        if (c.pendantLaCopie) {
            EXPECT_EQ(etat(ecole()), avant);
        }

        // Its locks went with it: the next run installs at once, exactly.
        const Execution reprise = installer(an2, environnement());
        ASSERT_EQ(reprise.code, 0) << reprise.sortie.toStdString();
        EXPECT_EQ(lire(baseEcole()), lire(baseDe(an2)));
        EXPECT_EQ(etat(imagesEcole()), etat(paths::join(an2, {QStringLiteral("images")})));
        ASSERT_EQ(gardees().size(), 1);
        EXPECT_EQ(lire(paths::join(ecole(), {gardees()[0]})), lire(baseDe(an1)));
    }
}

// Vizmora on the PATH is asked with no display and for a few seconds at
// most: one that never answers, or last year's, which does not know the
// question and opens its window where there is a display, never holds the
// installation, and is not left running. An installation that succeeded
// ends with status 0 whether Vizmora could be started or not, and says how
// to start it.
TEST_F(Installation, VizmoraSurLePathNeRetientNiNeFaitEchouerLInstallation)
{
    const QString an1 = garder(livrerPaquet(), QStringLiteral("an1"));
    const QString an2 = livrerAnneeSuivante();
    const QString numeros = sandbox_.path(QStringLiteral("vizmoras"));
    const QString commentDemarrer =
        QStringLiteral("démarrez Vizmora (la commande « vizmora ») depuis la session graphique de son utilisateur");
    const struct {
        const char* cas;
        QByteArray vizmora;
        bool affichage;
        QString fin;
    } cas[] = {
        {"le Vizmora de cette année, sans affichage", {}, false,
         QStringLiteral("Installation terminée. Aucun affichage n'est ouvert ici : ") + commentDemarrer},
        {"un Vizmora qui ne répond jamais",
         "case ${1:-} in --commandes) echo $$ >> '%1'; exec sleep 600 ;; esac\necho vizmora demarre\n", true,
         QStringLiteral("vizmora demarre\n")},
        // It opens its window whatever it is asked, where there is a display.
        {"le Vizmora de l'an dernier",
         "case ${1:-} in --commandes) [ -n \"${DISPLAY:-}\" ] || exit 1; echo $$ >> '%1'; exec sleep 600 ;; esac\n"
         "echo fenetre de l an dernier\n",
         true, QStringLiteral("fenetre de l an dernier\n")},
        {"un Vizmora qui ne peut pas démarrer", "case ${1:-} in --commandes) exit 1 ;; esac\nexit 3\n", true,
         QStringLiteral("Installation terminée. Vizmora n'a pas pu démarrer ici : ") + commentDemarrer},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        ASSERT_TRUE(files::removeTree(ecole()) && files::removeTree(outils()));
        QFile::remove(numeros);
        ASSERT_EQ(installer(an1, environnement()).code, 0);
        QProcessEnvironment env = avecVizmora();
        if (!c.vizmora.isEmpty())
            outil(QStringLiteral("vizmora"), QString::fromUtf8(c.vizmora).arg(numeros).toUtf8());
        if (c.affichage)
            env = avecAffichage(env);

        QElapsedTimer duree;
        duree.start();
        const Execution execution = installer(an2, env);
        EXPECT_LT(duree.elapsed(), 15000);
        EXPECT_EQ(execution.code, 0) << execution.sortie.toStdString();
        EXPECT_TRUE(execution.sortie.contains(QStringLiteral("Les photos et la base de l'établissement sont installées")))
            << execution.sortie.toStdString();
        EXPECT_TRUE(execution.sortie.contains(c.fin)) << execution.sortie.toStdString();
        EXPECT_EQ(lire(baseEcole()), lire(baseDe(an2)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return encoreEnVie(lire(numeros)).isEmpty(); }, 5000))
            << encoreEnVie(lire(numeros)).join(u' ').toStdString();
    }
}
