#include "tests/photographer/deliveries/installation_fixture.h"

#include <QStandardPaths>

#include <functional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

// A drive root whose name printf-like tools would read (a backslash), that
// a tool would take for an option (a leading dash), or that goes on to a
// second line, is said as it is, in the message of an installation done, in
// a refusal and in a copy that failed.
TEST_F(Installation, UnDossierAuNomInhabituelEstDitTelQuel)
{
    const QString paquet = livrerPaquet();
    for (const QString& nom :
         {QStringLiteral("école \\c \\b fin"), QStringLiteral("-ecole"), QStringLiteral("école\nB")}) {
        SCOPED_TRACE(nom.toStdString());
        const QString racine = sandbox_.path(nom);
        const QString cible = paths::join(racine, {QStringLiteral("vizmora2020")});
        QProcessEnvironment env = environnement();
        // Given from the current folder, as a school might type it.
        env.insert(QStringLiteral("SCHOOLPHOTO_ROOT"), nom);

        const Execution installee = lancer(sandbox_.root(), paths::join(paquet, {QStringLiteral("setup.exe")}), env);
        EXPECT_EQ(installee.code, 0) << installee.sortie.toStdString();
        EXPECT_TRUE(installee.sortie.startsWith(
            QStringLiteral("Les photos et la base de l'établissement sont installées dans « %1 ».\n").arg(cible)))
            << installee.sortie.toStdString();
        EXPECT_EQ(lire(paths::join(cible, {QStringLiteral("classevizmora.idx")})), lire(baseDe(paquet)));

        ASSERT_TRUE(files::removeTree(cible));
        ASSERT_TRUE(QFile::link(sandbox_.path(QStringLiteral("ailleurs")), cible));
        const Execution refusee = lancer(sandbox_.root(), paths::join(paquet, {QStringLiteral("setup.exe")}), env);
        EXPECT_EQ(refusee.sortie, QStringLiteral("Installation impossible : « %1 » est un lien : remplacez-le par un "
                                                 "dossier, puis relancez l'installation.\n")
                                      .arg(cible));

        // The copy of the pictures fails: what it began goes.
        ASSERT_TRUE(QFile::remove(cible));
        outil(QStringLiteral("cp"), "[ \"$1\" != -t ] || exit 1\nexec /bin/cp \"$@\"\n");
        env.insert(QStringLiteral("PATH"), avecOutils().value(QStringLiteral("PATH")));
        const Execution echouee = lancer(sandbox_.root(), paths::join(paquet, {QStringLiteral("setup.exe")}), env);
        EXPECT_EQ(echouee.code, 1);
        EXPECT_EQ(echouee.sortie, QStringLiteral("Installation impossible : les photos n'ont pas pu être copiées dans "
                                                 "« %1/images ».\n")
                                      .arg(cible))
            << echouee.sortie.toStdString();
        EXPECT_FALSE(QFileInfo::exists(paths::join(cible, {QStringLiteral(".paquet.nouveau")})));
        ASSERT_TRUE(files::removeTree(outils()));
    }
}

// A tool that lacks what the installation asks of it (the busybox find
// without -printf, a flock without -E) is named before anything is read or
// written: the package is never refused for a fault of its own it lacks.
TEST_F(Installation, UnOutilQuiNeConvientPasEstNomme)
{
    const QString paquet = livrerPaquet();
    const struct {
        const char* outil;
        QString message;
    } cas[] = {
        {"find", QStringLiteral("la commande « find » trouvée, « %1/find », n'est pas celle de GNU, que l'installation "
                                "demande : installez le paquet Debian « findutils »")},
        {"flock", QStringLiteral("la commande « flock » trouvée, « %1/flock », n'est pas celle d'util-linux, que "
                                 "l'installation demande : installez le paquet Debian « util-linux »")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.outil);
        ASSERT_TRUE(files::removeTree(outils()));
        outil(QString::fromLatin1(c.outil), "echo \"$0: option inconnue\" >&2\nexit 1\n");
        const Execution execution = installer(paquet, avecOutils());
        EXPECT_EQ(execution.code, 1);
        EXPECT_TRUE(execution.sortie.startsWith(QStringLiteral("Installation impossible : ") + c.message.arg(outils())))
            << execution.sortie.toStdString();
        EXPECT_EQ(execution.sortie.count(u'\n'), 1);
        EXPECT_FALSE(QFileInfo::exists(ecole()));
    }
}

// The school may type "bash setup.exe" or "zsh setup.exe": zsh, which reads
// the script in a language of its own, hands it to sh.
TEST_F(Installation, LeScriptSInstalleSousChaqueShell)
{
    const QString paquet = livrerPaquet();
    for (const char* nom : {"sh", "bash", "zsh"}) {
        SCOPED_TRACE(nom);
        const QString shell = QStandardPaths::findExecutable(QString::fromLatin1(nom));
        ASSERT_FALSE(shell.isEmpty()) << "scripts/install-packages installe " << nom;
        ASSERT_TRUE(files::removeTree(ecole()));
        QProcess processus;
        processus.setProcessEnvironment(environnement());
        processus.setWorkingDirectory(paquet);
        processus.start(shell, {QStringLiteral("setup.exe")});
        ASSERT_TRUE(processus.waitForFinished(60000));
        const QString sortie = QString::fromUtf8(processus.readAllStandardOutput() + processus.readAllStandardError());
        EXPECT_EQ(processus.exitCode(), 0) << sortie.toStdString();
        EXPECT_TRUE(sortie.startsWith(QStringLiteral("Les photos et la base de l'établissement sont installées")))
            << sortie.toStdString();
        EXPECT_EQ(etat(imagesEcole()), etat(paths::join(paquet, {QStringLiteral("images")})));
    }
}

// root installs into another user's folder as that user: every file is
// theirs, and Vizmora is left for them to start. Through sudo alone, which
// gives root's own home, nothing is installed and the message says how.
TEST_F(Installation, RootInstalleChezSonUtilisateurEtSudoSeulEstRefuse)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "lancer l'installation en tant que root demande les droits d'administrateur";
    const QString paquet = livrerPaquet();
    // The user's folder, theirs; the sandbox lets them through to it and to the package.
    const uint utilisateur = 48'213;
    for (const QString& dossier : {QFileInfo(sandbox_.root()).path(), sandbox_.root()})
        QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const QString chezElle = sandbox_.path(QStringLiteral("marie"));
    ASSERT_TRUE(QDir().mkpath(chezElle));
    ASSERT_EQ(::chown(QFile::encodeName(chezElle).constData(), utilisateur, utilisateur), 0);

    for (const char* variable : {"HOME", "SCHOOLPHOTO_ROOT"}) {
        SCOPED_TRACE(variable);
        ASSERT_TRUE(files::removeTree(paths::join(chezElle, {QStringLiteral("vizmora2020")})));
        QProcessEnvironment env = environnement();
        env.remove(QStringLiteral("SCHOOLPHOTO_ROOT"));
        env.insert(QStringLiteral("SUDO_USER"), QStringLiteral("marie"));
        env.insert(QString::fromLatin1(variable), chezElle);
        const Execution execution = installer(paquet, env);
        EXPECT_EQ(execution.code, 0) << execution.sortie.toStdString();
        EXPECT_TRUE(execution.sortie.endsWith(QStringLiteral("Démarrez Vizmora depuis la session de l'utilisateur "
                                                             "n° 48213, sans sudo (la commande « vizmora »).\n")))
            << execution.sortie.toStdString();
        QDirIterator installes(paths::join(chezElle, {QStringLiteral("vizmora2020")}),
                               QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        int fichiers = 0;
        while (installes.hasNext()) {
            const QFileInfo installe(installes.nextFileInfo());
            EXPECT_EQ(installe.ownerId(), utilisateur) << installe.filePath().toStdString();
            EXPECT_EQ(installe.groupId(), utilisateur) << installe.filePath().toStdString();
            ++fichiers;
        }
        EXPECT_GT(fichiers, 5);
    }

    // sudo gave root's home, root's own folder.
    QProcessEnvironment sudo = environnement();
    sudo.remove(QStringLiteral("SCHOOLPHOTO_ROOT"));
    sudo.insert(QStringLiteral("SUDO_USER"), QStringLiteral("marie"));
    sudo.insert(QStringLiteral("HOME"), sandbox_.path(QStringLiteral("root")));
    ASSERT_TRUE(QDir().mkpath(sandbox_.path(QStringLiteral("root"))));
    const Execution refus = installer(paquet, sudo);
    EXPECT_NE(refus.code, 0);
    EXPECT_EQ(refus.sortie, QStringLiteral("Installation impossible : setup.exe a été lancé avec sudo, qui "
                                           "l'installerait dans le dossier de root (« %1/vizmora2020 ») : le Vizmora "
                                           "de « marie » ne le verrait pas. Rien n'a été installé. Lancez « sh "
                                           "setup.exe » sans sudo, en tant que l'utilisateur qui se sert de Vizmora.\n")
                                .arg(sandbox_.path(QStringLiteral("root"))));
    EXPECT_TRUE(arbre(sandbox_.path(QStringLiteral("root"))).isEmpty());
}

namespace {

// Runs `faire` in a child process as that user; answers whether it succeeded.
bool commeUtilisateur(uint uid, const std::function<bool()>& faire)
{
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        const bool fait = ::setgroups(0, nullptr) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0 && faire();
        ::_exit(fait ? 0 : 1);
    }
    int statut = 0;
    return enfant > 0 && ::waitpid(enfant, &statut, 0) == enfant && WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
}

} // namespace

// root installing into a shared folder of its own whose vizmora2020 is the
// secretary's installs as her: no file of root's inside, Vizmora not started
// as root, and her next order is recorded. A vizmora2020 left to root is
// named as root's, to her and to root, with what to do; root's own home is
// refused as under sudo unless SCHOOLPHOTO_ROOT names it.
TEST_F(Installation, RootNeLaisseRienDeSonPropreDansLeDossierDeLEcole)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "lancer l'installation en tant que root demande les droits d'administrateur";
    const QString an1 = garder(livrerPaquet(), QStringLiteral("an1"));
    const QString an2 = livrerAnneeSuivante();
    const uint secretaire = 48'214;
    for (const QString& dossier : {QFileInfo(sandbox_.root()).path(), sandbox_.root()})
        QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                           | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    const auto donner = [](const QString& chemin, uint uid) {
        return ::chown(QFile::encodeName(chemin).constData(), uid, uid) == 0;
    };

    // The shared folder is root's; the secretary's vizmora2020 in it holds her orders.
    const QString partage = sandbox_.path(QStringLiteral("partage"));
    const QString sienne = paths::join(partage, {QStringLiteral("vizmora2020")});
    const QString base = paths::join(sienne, {QStringLiteral("classevizmora.idx")});
    ASSERT_TRUE(QDir().mkpath(sienne) && donner(sienne, secretaire));
    QProcessEnvironment env = avecAffichage(avecVizmora());
    env.insert(QStringLiteral("SCHOOLPHOTO_ROOT"), partage);
    ASSERT_EQ(installer(an1, env).code, 0);
    commande(base, QStringLiteral("2026-03-09"));

    const Execution remplacee = installer(an2, env, kRemplacer);
    EXPECT_EQ(remplacee.code, 0) << remplacee.sortie.toStdString();
    EXPECT_TRUE(remplacee.sortie.endsWith(QStringLiteral("Démarrez Vizmora depuis la session de l'utilisateur n° 48214, "
                                                         "sans sudo (la commande « vizmora »).\n")))
        << remplacee.sortie.toStdString();
    EXPECT_FALSE(remplacee.sortie.contains(QStringLiteral("vizmora demarre")));
    EXPECT_EQ(lire(base), lire(baseDe(an2)));
    QDirIterator installes(sienne, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (installes.hasNext()) {
        const QFileInfo installe(installes.nextFileInfo());
        EXPECT_EQ(installe.ownerId(), secretaire) << installe.filePath().toStdString();
    }
    ASSERT_EQ(QDir(sienne).entryList({QStringLiteral("classevizmora_*.idx")}, QDir::Files).size(), 1);
    EXPECT_TRUE(commeUtilisateur(secretaire, [&] {
        try {
            db::Database sa(base);
            sa.exec(QStringLiteral("INSERT INTO Ventes (DateCommande, Nom) VALUES ('2026-03-10', 'MARTIN')"));
            return !sa.readOnly();
        } catch (const db::Error&) {
            return false;
        }
    }));

    // Left to root in her home folder: named as root's, to root and to her.
    const QString chezElle = sandbox_.path(QStringLiteral("secretaire"));
    const QString laissee = paths::join(chezElle, {QStringLiteral("vizmora2020")});
    ASSERT_TRUE(QDir().mkpath(laissee) && donner(chezElle, secretaire));
    QProcessEnvironment chezSoi = environnement();
    chezSoi.remove(QStringLiteral("SCHOOLPHOTO_ROOT"));
    chezSoi.insert(QStringLiteral("HOME"), chezElle);
    const Execution parRoot = installer(an1, chezSoi);
    EXPECT_EQ(parRoot.sortie,
              QStringLiteral("Installation impossible : le dossier « %1 » appartient à root, alors que le dossier « %2 » "
                             "qui le contient est à l'utilisateur n° 48214 : une installation lancée par root l'a sans "
                             "doute laissé ainsi, et Vizmora n'y pourrait rien enregistrer. Rien n'a été installé. Rendez "
                             "ce dossier et son contenu à l'utilisateur n° 48214 (en tant que root : « chown -R 48214: » "
                             "suivi du chemin du dossier), puis relancez l'installation.\n")
                  .arg(laissee, chezElle));
    QProcess parElle;
    parElle.setProcessEnvironment(chezSoi);
    parElle.setWorkingDirectory(an1);
    parElle.start(QStringLiteral("setpriv"), {QStringLiteral("--reuid=48214"), QStringLiteral("--regid=48214"),
                                              QStringLiteral("--clear-groups"), QStringLiteral("/bin/sh"),
                                              QStringLiteral("setup.exe")});
    ASSERT_TRUE(parElle.waitForFinished(60000));
    EXPECT_EQ(QString::fromUtf8(parElle.readAllStandardError()),
              QStringLiteral("Installation impossible : le dossier « %1 » appartient à « root », et non à vous "
                             "(l'utilisateur n° 48214) : ni l'installation ni Vizmora ne peuvent y écrire. Demandez à "
                             "l'administrateur du poste de vous le rendre avec son contenu (en tant que root : « chown "
                             "-R 48214: » suivi du chemin du dossier), puis relancez l'installation.\n")
                  .arg(laissee));
    EXPECT_TRUE(arbre(laissee).isEmpty());

    // root's own home, without sudo (su): refused, unless named.
    const QString chezRoot = sandbox_.path(QStringLiteral("root"));
    ASSERT_TRUE(QDir().mkpath(chezRoot));
    QProcessEnvironment su = environnement();
    su.remove(QStringLiteral("SCHOOLPHOTO_ROOT"));
    su.remove(QStringLiteral("SUDO_USER"));
    su.insert(QStringLiteral("HOME"), chezRoot);
    const Execution refus = installer(an1, su);
    EXPECT_TRUE(refus.sortie.startsWith(QStringLiteral("Installation impossible : setup.exe a été lancé par root, qui "
                                                       "l'installerait dans son propre dossier (« %1/vizmora2020 »)")
                                            .arg(chezRoot)))
        << refus.sortie.toStdString();
    EXPECT_TRUE(arbre(chezRoot).isEmpty());
    su.insert(QStringLiteral("SCHOOLPHOTO_ROOT"), chezRoot);
    EXPECT_EQ(installer(an1, su).code, 0);
}
