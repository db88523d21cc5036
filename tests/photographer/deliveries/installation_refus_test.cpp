/*
 * Checks that "sh setup.exe" refuses a damaged or booby-trapped package, leaves any link it meets
 * in the school's folder untouched, and installs the package from its own folder. Each test builds
 * packages through the Installation fixture, then runs a table of cases. Every case first restores
 * a fresh copy or a clean folder, then runs the installer. It then compares snapshots taken with
 * etat before and after, so a case may change nothing it was not meant to change. The kept copies
 * are made before livrerAnneeSuivante, because each delivery replaces the package on the desktop.
 */
#include "tests/photographer/deliveries/installation_fixture.h"

#include <functional>

#include <sys/stat.h>

namespace {

// Makes a named pipe at the path with mode 0644, before the umask applies; returns true only if
// mkfifo succeeded.
bool fifo(const QString& chemin)
{
    return ::mkfifo(QFile::encodeName(chemin).constData(), 0644) == 0;
}

} // namespace

// Each package is the delivered one, then damaged or laced with what must
// never be installed. The school's earlier installation (the next year's
// package) stays as it was, and nothing outside the package is read for it
// or written. Each refusal says what to do; none says that the package was
// modified, which no check can tell.
TEST_F(Installation, UnPaquetAbimeOuPiegeEstRefuseSansRienChanger)
{
    // The first year's package is kept intact: every damaged package below is a fresh copy of it.
    const QString livre = livrerPaquet();
    const QString intact = garder(livre, QStringLiteral("intact"));
    // The school already holds the next year's package, so a damaged package that got installed
    // anyway would change the folder and fail the comparison with avant.
    ASSERT_EQ(installer(livrerAnneeSuivante(), environnement()).code, 0);
    const QMap<QString, QByteArray> avant = etat(ecole());

    const QString paquet = sandbox_.path(QStringLiteral("paquet"));
    // The relative path is split on '/' because paths::join takes a list of components.
    const auto chemin = [&](const QString& relatif) { return paths::join(paquet, relatif.split(u'/')); };
    const QString photo = QStringLiteral("images/") + fichierEleve(codes_[0]);
    const QString enTrop = QStringLiteral("images/999.jpg");
    // The same bytes as the first picture, outside the package.
    const QString dehors = Sandbox::writeFile(sandbox_.path(QStringLiteral("dehors/photo.jpg")), lire(chemin(photo)));
    // Where the "dossier des photos en lien" case moves the images; it is cleared each round with
    // the package.
    const QString autresImages = sandbox_.path(QStringLiteral("dehors/images"));
    // Read once, so each round can check that nothing was written through a link or path that
    // reaches this outside file.
    const QByteArray octetsDehors = lire(dehors);
    // QByteArray::split keeps empty pieces, so a list ending in a newline gives an empty last
    // element.
    const auto liste = [&] { return lire(chemin(QStringLiteral("contenu.txt"))).split('\n'); };
    const auto ecrireListe = [&](const QList<QByteArray>& lignes) {
        Sandbox::writeFile(chemin(QStringLiteral("contenu.txt")), lignes.join('\n'));
    };
    // Each case names itself, damages the fresh copy, and gives a piece of the one-line refusal
    // expected.
    const struct {
        const char* cas;
        std::function<void()> abimer;
        QString message;
    } cas[] = {
        {"base coupée",
         [&] {
             const QByteArray base = lire(chemin(QStringLiteral("classevizmora.idx")));
             // Half the bytes: the size check catches this before any content check.
             Sandbox::writeFile(chemin(QStringLiteral("classevizmora.idx")), base.left(base.size() / 2));
         },
         QStringLiteral("classevizmora.idx » est abîmé : sa taille n'est pas celle de la liste.")},
        {"un octet changé",
         [&] {
             QByteArray octets = lire(chemin(photo));
             // Flips the lowest bit of the middle byte; the size stays the same, so only the
             // content check can tell.
             octets[octets.size() / 2] = char(octets[octets.size() / 2] ^ 1);
             Sandbox::writeFile(chemin(photo), octets);
         },
         photo + QStringLiteral(" » est abîmé : son contenu n'est pas celui de la liste.")},
        {"photo absente", [&] { QFile::remove(chemin(photo)); }, photo + QStringLiteral(" » est introuvable")},
        {"photo en trop", [&] { Sandbox::writeFile(chemin(enTrop), "x"); },
         enTrop + QStringLiteral(" » n'est pas dans la liste du paquet : retirez-le du dossier du paquet, ou demandez "
                                 "le paquet de nouveau au photographe.")},
        {"dossier en trop", [&] { Sandbox::writeFile(chemin(QStringLiteral("images/autres/1.jpg")), "x"); },
         QStringLiteral("le dossier « %1/images/autres » n'est pas dans la liste du paquet : retirez-le").arg(paquet)},
        // Plain ISO 9660, as Linux shows it (lower case) or as it is written.
        {"disque gravé en noms courts",
         [&] { QDir(paquet).rename(QStringLiteral("classevizmora.idx"), QStringLiteral("classevi.idx")); },
         QStringLiteral("« %1/classevi.idx » au lieu de « %1/classevizmora.idx ») : le disque a été gravé sans les noms "
                        "longs. Demandez au photographe de graver le paquet de nouveau avec les noms longs (Joliet ou "
                        "Rock Ridge), ou de vous remettre le dossier du paquet sur une clé USB")
             .arg(paquet)},
        {"disque gravé en noms courts, en capitales",
         [&] {
             // An 8.3 name with the ";1" version suffix, and the images folder in capitals too;
             // the message checked names only the database.
             QDir(paquet).rename(QStringLiteral("classevizmora.idx"), QStringLiteral("CLASSEVI.IDX;1"));
             QDir(paquet).rename(QStringLiteral("images"), QStringLiteral("IMAGES"));
         },
         QStringLiteral("« %1/CLASSEVI.IDX;1 » au lieu de « %1/classevizmora.idx »").arg(paquet)},
        {"liste absente", [&] { QFile::remove(chemin(QStringLiteral("contenu.txt"))); },
         QStringLiteral("contenu.txt » est introuvable")},
        {"liste vide", [&] { ecrireListe({}); }, QStringLiteral("contenu.txt » est incomplète")},
        {"liste coupée dans une ligne",
         [&] { Sandbox::writeFile(chemin(QStringLiteral("contenu.txt")), liste().join('\n').left(20)); },
         QStringLiteral("contenu.txt » est abîmée")},
        // Cut after the first picture's line, the two other pictures missing.
        {"liste coupée en fin de ligne",
         [&] {
             // The first three lines plus an empty element, so the joined text ends with a
             // newline. The two pictures past the cut are removed so that files and list agree up
             // to it, and only the list's length is wrong.
             ecrireListe(liste().mid(0, 3) << QByteArray());
             QFile::remove(chemin(QStringLiteral("images/") + fichierEleve(codes_[1])));
             QFile::remove(chemin(QStringLiteral("images/") + fichierEleve(codes_[2])));
         },
         QStringLiteral("contenu.txt » est incomplète")},
        {"chemin hors du paquet",
         [&] {
             const QString liste = chemin(QStringLiteral("contenu.txt"));
             // The new path climbs out of the package to a file with the same bytes as the
             // picture, so a content check alone would pass.
             Sandbox::writeFile(liste, lire(liste).replace(photo.toUtf8(), "images/../../dehors/photo.jpg"));
         },
         QStringLiteral("contenu.txt » est abîmée")},
        {"photo listée en lien",
         [&] { QFile::remove(chemin(photo)) && QFile::link(dehors, chemin(photo)); },
         photo + QStringLiteral(" » est un lien")},
        {"lien non listé", [&] { QFile::link(dehors, chemin(enTrop)); }, enTrop + QStringLiteral(" » est un lien")},
        {"dossier des photos en lien",
         [&] {
             // The rename frees the name "images" before the link takes it.
             QDir().rename(chemin(QStringLiteral("images")), autresImages)
                 && QFile::link(autresImages, chemin(QStringLiteral("images")));
         },
         QStringLiteral("%1/images » est un lien").arg(paquet)},
        {"photo listée en FIFO", [&] { QFile::remove(chemin(photo)) && fifo(chemin(photo)); },
         photo + QStringLiteral(" » n'est pas un fichier ordinaire")},
        {"FIFO non listée", [&] { fifo(chemin(enTrop)); }, enTrop + QStringLiteral(" » n'est pas dans la liste")},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // Both folders go, so each case starts from an exact copy with nothing left from the last
        // one.
        ASSERT_TRUE(files::removeTree(paquet) && files::removeTree(autresImages));
        ASSERT_EQ(QProcess::execute(QStringLiteral("/bin/cp"), {QStringLiteral("-R"), intact, paquet}), 0);
        c.abimer();
        const Execution execution = installer(paquet, environnement());
        // On a timeout lancer returns code -1 with no output, so a hang also fails the startsWith
        // check below.
        EXPECT_NE(execution.code, 0);
        EXPECT_FALSE(execution.tue);
        // One French line that names what is wrong.
        EXPECT_TRUE(execution.sortie.startsWith(QStringLiteral("Installation impossible : ")))
            << execution.sortie.toStdString();
        // One newline in all: the refusal is a single line, with nothing printed before or after
        // it.
        EXPECT_EQ(execution.sortie.count(u'\n'), 1) << execution.sortie.toStdString();
        EXPECT_TRUE(execution.sortie.contains(c.message)) << execution.sortie.toStdString();
        EXPECT_FALSE(execution.sortie.contains(QStringLiteral("modifié"))) << execution.sortie.toStdString();
        // The earlier installation is byte for byte as it was, and no entry was added or removed.
        EXPECT_EQ(etat(ecole()), avant);
        EXPECT_EQ(lire(dehors), octetsDehors);
    }
}

// What an earlier installation, or someone, left in the school's folder as a
// link is never written through: the installation goes in beside it, or is
// refused.
TEST_F(Installation, UnLienDansLeDossierDeLEcoleNEstJamaisSuivi)
{
    const QString paquet = livrerPaquet();
    const QString dehors = sandbox_.path(QStringLiteral("dehors"));
    // The first student's picture as it would sit in the school's images folder.
    const QString photo = paths::join(imagesEcole(), {fichierEleve(codes_[0])});
    const struct {
        const char* cas;
        // Returns false if a setup step failed, which stops the test at the ASSERT.
        std::function<bool()> preparer;
        // true where the installation must go in beside the link, false where it must refuse and
        // name the link.
        bool installe;
    } cas[] = {
        {"une photo en lien",
         [&] {
             return QDir().mkpath(imagesEcole())
                    && QFile::link(paths::join(dehors, {QStringLiteral("photo.jpg")}), photo);
         },
         true},
        {"le dossier des photos en lien",
         [&] { return QDir().mkpath(ecole()) && QFile::link(dehors, imagesEcole()); }, true},
        {"une copie laissée en lien",
         [&] {
             return QDir().mkpath(ecole())
                    && QFile::link(dehors, paths::join(ecole(), {QStringLiteral(".paquet.nouveau")}));
         },
         true},
        {"le verrou en lien",
         [&] {
             // A lock that is a link is refused outright, as is a school folder that is a link.
             return QDir().mkpath(ecole())
                    && QFile::link(paths::join(dehors, {QStringLiteral("verrou")}),
                                   paths::join(ecole(), {QStringLiteral(".installation-en-cours")}));
         },
         false},
        {"le dossier de l'école en lien", [&] { return QFile::link(dehors, ecole()); }, false},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        ASSERT_TRUE(files::removeTree(ecole()) && files::removeTree(dehors));
        // Written again each round: every link made below points into this folder.
        Sandbox::writeFile(paths::join(dehors, {QStringLiteral("photo.jpg")}), "à garder");
        // Each case here starts from an empty school folder and a fresh outside folder holding
        // only photo.jpg.
        ASSERT_TRUE(c.preparer());
        // Taken after the link is made, so the check at the end covers only what the installer
        // did.
        const QMap<QString, QByteArray> dehorsAvant = etat(dehors);
        const Execution execution = installer(paquet, environnement());
        if (c.installe) {
            EXPECT_EQ(execution.code, 0) << execution.sortie.toStdString();
            // The linked images folder was replaced by a real one, not filled through the link.
            EXPECT_FALSE(QFileInfo(imagesEcole()).isSymLink());
            EXPECT_EQ(etat(imagesEcole()), etat(paths::join(paquet, {QStringLiteral("images")})));
        } else {
            EXPECT_NE(execution.code, 0);
            EXPECT_TRUE(execution.sortie.contains(QStringLiteral(" est un lien : "))) << execution.sortie.toStdString();
        }
        EXPECT_EQ(etat(dehors), dehorsAvant);
    }
}

// setup.exe is run from wherever the school is: it takes its own folder,
// whatever its name ends with and whatever CDPATH holds, never a namesake.
TEST_F(Installation, LePaquetSInstalleDepuisSonPropreDossier)
{
    // The namesake gets the next year's package, whose base differs, so the check on the base
    // shows which folder was installed.
    const QString livre = garder(livrerPaquet(), QStringLiteral("livre"));
    const QString autre = livrerAnneeSuivante();
    const struct {
        const char* cas;
        QString dossier;
        QString homonyme;
        QString cdpath;
    } cas[] = {
        {"un nom qui finit par un saut de ligne", QStringLiteral("Ecole fin\n"), QStringLiteral("Ecole fin"), {}},
        {"CDPATH vers un homonyme", QStringLiteral("Ecole fin"), QStringLiteral("ailleurs/Ecole fin"),
         sandbox_.path(QStringLiteral("ailleurs"))},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        ASSERT_TRUE(files::removeTree(ecole()));
        // The case's own folder gets the first year's package.
        garder(livre, c.dossier);
        // Made ahead so that cp -R has a parent folder for the CDPATH namesake.
        QDir().mkpath(sandbox_.path(QStringLiteral("ailleurs")));
        garder(autre, c.homonyme);
        QProcessEnvironment env = environnement();
        if (!c.cdpath.isEmpty())
            env.insert(QStringLiteral("CDPATH"), c.cdpath);
        // Run from the drive root with a relative script path. Taken through command substitution,
        // the name would lose its trailing newline. Through cd with CDPATH set, it would reach the
        // namesake instead.
        const Execution execution = lancer(sandbox_.root(), c.dossier + QStringLiteral("/setup.exe"), env);
        EXPECT_EQ(execution.code, 0) << execution.sortie.toStdString();
        EXPECT_EQ(lire(baseEcole()), lire(baseDe(livre)));
        // Both folders go, so the next case's namesakes cannot match a leftover.
        ASSERT_TRUE(files::removeTree(sandbox_.path(c.dossier)) && files::removeTree(sandbox_.path(c.homonyme)));
    }
}
