#pragma once

#include "tests/photographer/deliveries/livraison_fixture.h"

#include "common/files.h"
#include "common/pictures.h"
#include "photographer/deliveries/paquet_ecole.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <sqlite3.h>

struct Execution {
    int code = -1;
    bool tue = false; // ended by a signal (kill -9)
    QString sortie;
};

// Runs "sh <script> <arguments>" in a folder, as the school does from the package folder.
inline Execution lancer(const QString& dossier, const QString& script, const QProcessEnvironment& env,
                        const QStringList& arguments = {})
{
    QProcess processus;
    processus.setProcessEnvironment(env);
    processus.setWorkingDirectory(dossier);
    processus.start(QStringLiteral("/bin/sh"), QStringList{script} + arguments);
    if (!processus.waitForFinished(60000))
        return {};
    return {processus.exitCode(), processus.exitStatus() == QProcess::CrashExit,
            QString::fromUtf8(processus.readAllStandardOutput() + processus.readAllStandardError())};
}

// Runs "sh setup.exe" from the package folder.
inline Execution installer(const QString& paquet, const QProcessEnvironment& env, const QStringList& arguments = {})
{
    return lancer(paquet, QStringLiteral("setup.exe"), env, arguments);
}

// The school's word that its database goes, whatever orders it holds.
inline const QStringList kRemplacer{QStringLiteral("--remplacer")};

class Installation : public LivraisonFixture {
protected:
    static QString fichierEleve(const QString& code) { return code + QStringLiteral(".jpg"); }

    // A database as a program killed in the middle of a write leaves it, at `base`: pages of the
    // uncommitted `changement` already in the file, the journal that undoes them beside it
    // (`base` + "-journal"). `engage` makes the committed state, in `brouillon` first.
    static void baseCoupee(const QString& brouillon, const QString& engage, const char* changement, const QString& base)
    {
        QFile::remove(brouillon);
        db::Database(brouillon).script(engage);
        sqlite3* ecriture = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(brouillon).constData(), &ecriture), SQLITE_OK);
        // A cache of one page: the change reaches the file before its commit.
        const QByteArray debut = QByteArray("PRAGMA cache_size = 1; BEGIN; ") + changement;
        ASSERT_EQ(sqlite3_exec(ecriture, debut.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        Sandbox::writeFile(base, lire(brouillon));
        Sandbox::writeFile(base + QStringLiteral("-journal"), lire(brouillon + QStringLiteral("-journal")));
        sqlite3_exec(ecriture, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(ecriture);
    }

    // A package of three students with their pictures; their order codes in codes_.
    QString livrerPaquet()
    {
        codes_.clear();
        for (const char* nom : {"DUPONT", "MARTIN", "LEROY"}) {
            codes_.append(eleve(QStringLiteral("6A"), QString::fromLatin1(nom), QStringLiteral("Jean"),
                                QStringLiteral("123456789AB")));
            photo(dossiers_etab::de(etat::NomEtabEnCours).donnees, fichierEleve(codes_.back()));
        }
        return livrer();
    }

    // The next package of the same students: another first name for each, and
    // the third without a picture.
    QString livrerAnneeSuivante()
    {
        base::db().exec(QStringLiteral("UPDATE Eleves SET Prenom = 'Paul'"));
        QFile::remove(paths::join(dossiers_etab::de(etat::NomEtabEnCours).donnees, {fichierEleve(codes_[2])}));
        return livrer();
    }

    QString livrer()
    {
        EXPECT_TRUE(paquet_ecole::livrer(etat::CodeEtabEnCours, [](int) {}).reussie);
        return bureau(QStringLiteral("A Graver/") + etat::NomEtabEnCours);
    }

    // A copy of a package under the drive root: the next delivery replaces
    // the one on the desktop.
    QString garder(const QString& paquet, const QString& nom) const
    {
        const QString copie = sandbox_.path(nom);
        files::removeTree(copie);
        EXPECT_EQ(QProcess::execute(QStringLiteral("/bin/cp"), {QStringLiteral("-R"), paquet, copie}), 0);
        return copie;
    }

    // The drive root of the sandbox, and a PATH with the tools folder first.
    QProcessEnvironment environnement(const QString& chemin = QStringLiteral("/usr/bin:/bin")) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SCHOOLPHOTO_ROOT"), sandbox_.root());
        env.insert(QStringLiteral("PATH"), chemin);
        env.remove(QStringLiteral("CDPATH"));
        // No display unless a test opens one: finalise.bat starts Vizmora only where it can show a window.
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }
    // A graphical session: finalise.bat starts the Vizmora it finds.
    static QProcessEnvironment avecAffichage(QProcessEnvironment env)
    {
        env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":0"));
        return env;
    }
    QProcessEnvironment avecOutils() const { return environnement(outils() + QStringLiteral(":/usr/bin:/bin")); }

    // A stand-in for a command, found on the PATH before the system's.
    QString outil(const QString& nom, const QByteArray& script) const
    {
        const QString fichier = Sandbox::writeFile(paths::join(outils(), {nom}), "#!/bin/sh\n" + script);
        QFile::setPermissions(fichier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return fichier;
    }

    // Vizmora on the PATH: the orders it is asked for are told by the program
    // built beside the tests; started, it only says so.
    QProcessEnvironment avecVizmora() const
    {
        outil(QStringLiteral("vizmora"), QStringLiteral("case ${1:-} in --commandes) exec '%1/vizmora' \"$@\" ;; esac\n"
                                                        "echo vizmora demarre\n")
                                             .arg(buildProgramDir())
                                             .toUtf8());
        return avecOutils();
    }

    // An order recorded by the school on that day.
    static void commande(const QString& base, const QString& jour)
    {
        db::Database(base).exec(QStringLiteral("INSERT INTO Ventes (DateCommande, Nom) VALUES (?1, 'DUPONT')"), {jour});
    }

    QString outils() const { return paths::join(sandbox_.root(), {QStringLiteral("outils")}); }
    QString ecole() const { return paths::join(sandbox_.root(), {QStringLiteral("vizmora2020")}); }
    QString baseEcole() const { return paths::join(ecole(), {QStringLiteral("classevizmora.idx")}); }
    QString imagesEcole() const { return paths::join(ecole(), {QStringLiteral("images")}); }
    static QString baseDe(const QString& paquet) { return paths::join(paquet, {QStringLiteral("classevizmora.idx")}); }
    QStringList gardees() const
    {
        return QDir(ecole()).entryList({QStringLiteral("classevizmora_*.idx")}, QDir::Files, QDir::Name);
    }

    // Every entry under a folder, links and folders included, with what it
    // is: its bytes, "dossier", or where it points. Links are not followed.
    static QMap<QString, QByteArray> etat(const QString& dossier)
    {
        QMap<QString, QByteArray> entrees;
        QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entree(it.next());
            const QString nom = QDir(dossier).relativeFilePath(entree.filePath());
            if (entree.isSymLink())
                entrees.insert(nom, "lien vers " + QFile::encodeName(entree.symLinkTarget()));
            else if (entree.isDir())
                entrees.insert(nom, "dossier");
            else
                entrees.insert(nom, lire(entree.filePath()));
        }
        return entrees;
    }

    QStringList codes_;
};
