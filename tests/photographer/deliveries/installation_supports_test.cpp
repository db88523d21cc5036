/*
 * Runs one installation for each way a disc or key can show a delivered package. Each case takes a
 * fresh copy of the kept package and reshapes it as a read-only disc, as a FAT key with
 * capitalised names, or as a key carrying desktop and system files. It then runs the case's setup
 * script on that copy. Every run must exit 0 and start its output with the expected "left aside"
 * message. It must install pictures and a database identical to the kept package, owned and
 * writable by the current user, so that one order can then be recorded.
 */
#include "tests/photographer/deliveries/installation_fixture.h"

#include <functional>

#include <unistd.h>

namespace {

// Gives the files of a folder and its folders these modes, as a disc shows them.
void modes(const QString& dossier, QFile::Permissions fichiers, QFile::Permissions dossiers)
{
    // Hidden entries are included, and subfolders are walked, so dotfiles get the file mode too.
    QDirIterator it(dossier, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // The root is listed first, so the reverse loop below gives it the folder mode last.
    QStringList dossiersVus{dossier};
    while (it.hasNext()) {
        const QFileInfo entree(it.nextFileInfo());
        // Folders are only collected here: changing their mode during the walk could drop their
        // read or execute bits before the iterator enters them.
        if (entree.isDir())
            dossiersVus << entree.filePath();
        else
            QFile::setPermissions(entree.filePath(), fichiers);
    }
    // Deepest first: a folder without its write bit keeps its entries.
    for (auto d = dossiersVus.crbegin(); d != dossiersVus.crend(); ++d)
        QFile::setPermissions(*d, dossiers);
}

// Read for owner, group and others; kParcours adds execute so that folders without a write bit can
// still be traversed.
const auto kLecture = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
const auto kParcours = kLecture | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;

} // namespace

// A package as a disc or a key shows it installs exactly as the package holds
// it: a disc keeps no write bit, a FAT key shows short names in capitals,
// and a desktop adds files of its own to a key. What is installed is the
// installing user's, who can write it: Vizmora records an order in it.
TEST_F(Installation, UnDisqueOuUneCleSInstallentCommeLePaquet)
{
    // The package is delivered once and kept aside; each case copies it again, so one case's
    // renames or modes never reach the next.
    const QString livre = garder(livrerPaquet(), QStringLiteral("livre"));
    const QString paquet = sandbox_.path(QStringLiteral("support"));
    QDir dossier(paquet);
    // Paths are relative to the package copy; a failed rename is reported with its old name, and
    // the case goes on.
    const auto renommer = [&](const QString& ancien, const QString& nouveau) {
        EXPECT_TRUE(dossier.rename(ancien, nouveau)) << ancien.toStdString();
    };
    // Each case gives its medium, the setup script's name as that medium shows it, the change made
    // to the copy, and the text the output must start with.
    const struct {
        const char* cas;
        QString script;
        std::function<void()> preparer;
        QString message;
    } cas[] = {
        {"un disque sans droits d'écriture", QStringLiteral("setup.exe"),
         [&] { modes(paquet, kLecture, kParcours); }, {}},
        {"une clé FAT qui montre les noms courts en capitales", QStringLiteral("SETUP.EXE"),
         [&] {
             // The folder "images" is capitalised too, which is why the picture renames below go
             // through "IMAGES/".
             for (const char* nom : {"setup.exe", "finalise.bat", "contenu.txt", "images"})
                 renommer(QString::fromLatin1(nom), QString::fromLatin1(nom).toUpper());
             for (const QString& code : codes_)
                 renommer(QStringLiteral("IMAGES/") + fichierEleve(code), QStringLiteral("IMAGES/") + code + QStringLiteral(".JPG"));
         },
         {}},
        {"une clé où un Mac et Windows ont ajouté leurs fichiers", QStringLiteral("setup.exe"),
         [&] {
             // Six files, the count the expected message states.
             for (const char* nom : {".DS_Store", "images/._1.jpg", "images/.DS_Store", "images/Thumbs.db",
                                     "desktop.ini", "images/Desktop.ini"})
                 Sandbox::writeFile(dossier.filePath(QString::fromLatin1(nom)), "ajouté par le bureau");
         },
         QStringLiteral("Laissés de côté : 6 fichiers ajoutés au paquet par un ordinateur (.DS_Store, ._*, Thumbs.db, "
                        "desktop.ini), qui n'en font pas partie.\n")},
        // A key's own folders, at its root: never looked into (one cannot even be read).
        {"une clé qu'un Mac et Windows ont utilisée", QStringLiteral("setup.exe"),
         [&] {
             // Six folders and one root file, matching "1 fichier et 6 dossiers"; the desktop.ini
             // under $RECYCLE.BIN is not counted apart from its folder.
             for (const char* nom : {".Trashes/501/photo.jpg", ".Spotlight-V100/Store-V2/index", ".fseventsd/0001",
                                     ".TemporaryItems/x", "System Volume Information/IndexerVolumeGuid",
                                     "$RECYCLE.BIN/S-1-5-21/desktop.ini", ".DS_Store"})
                 Sandbox::writeFile(dossier.filePath(QString::fromLatin1(nom)), "ajouté par le système");
             // A link inside .Trashes that points outside the package.
             QFile::link(sandbox_.path(QStringLiteral("ailleurs")), dossier.filePath(QStringLiteral(".Trashes/lien")));
             // With every permission removed, "System Volume Information" cannot be read at all.
             QFile::setPermissions(dossier.filePath(QStringLiteral("System Volume Information")), {});
         },
         QStringLiteral("Laissés de côté : 1 fichier et 6 dossiers ajoutés au paquet par un ordinateur (.DS_Store, "
                        ".Trashes, .Spotlight-V100, .fseventsd, .TemporaryItems, System Volume Information, "
                        "$RECYCLE.BIN), qui n'en font pas partie.\n")},
        {"un seul dossier", QStringLiteral("setup.exe"),
         [&] { Sandbox::writeFile(dossier.filePath(QStringLiteral(".fseventsd/0001")), "x"); },
         QStringLiteral("Laissé de côté : 1 dossier ajouté au paquet par un ordinateur (.fseventsd), qui n'en fait pas "
                        "partie.\n")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // The owner's rwX bits are restored first, because the previous case may have left the
        // copy without write bits or with an unreadable folder, and removeTree would then fail.
        QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwX"), paquet});
        ASSERT_TRUE(files::removeTree(ecole()) && files::removeTree(paquet));
        ASSERT_EQ(QProcess::execute(QStringLiteral("/bin/cp"), {QStringLiteral("-R"), livre, paquet}), 0);
        c.preparer();

        // The script name is the case's own, so on the FAT key "SETUP.EXE" is the one that runs.
        const Execution execution = lancer(paquet, c.script, environnement());
        EXPECT_EQ(execution.code, 0) << execution.sortie.toStdString();
        EXPECT_TRUE(execution.sortie.startsWith(c.message)) << execution.sortie.toStdString();
        // Pictures and database are compared with the kept package, not with the altered copy, so
        // any added or renamed entry that reached the school would show.
        EXPECT_EQ(etat(imagesEcole()), etat(paths::join(livre, {QStringLiteral("images")})));
        EXPECT_EQ(lire(baseEcole()), lire(baseDe(livre)));
        QDirIterator installes(ecole(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                               QDirIterator::Subdirectories);
        while (installes.hasNext()) {
            const QFileInfo installe(installes.nextFileInfo());
            // Checked for every entry, hidden and nested included; on the disc case the copy had
            // no write bit at all.
            EXPECT_EQ(installe.ownerId(), ::geteuid()) << installe.filePath().toStdString();
            EXPECT_TRUE(installe.permissions() & QFile::WriteOwner) << installe.filePath().toStdString();
        }
        db::Database base(baseEcole());
        EXPECT_FALSE(base.readOnly());
        commande(baseEcole(), QStringLiteral("2026-03-09"));
        EXPECT_EQ(base.scalar(QStringLiteral("SELECT count(*) FROM Ventes")), QStringLiteral("1"));
    }
    // Write bits are restored after the last case as well, so that the sandbox can remove the
    // copy.
    QProcess::execute(QStringLiteral("chmod"), {QStringLiteral("-R"), QStringLiteral("u+rwX"), paquet});
}
