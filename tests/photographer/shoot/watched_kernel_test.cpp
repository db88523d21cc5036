/*
 * Tests how the watched folder uses the kernel's answer on who holds a file open for writing. A
 * lease query answers Held, Free or Unknown, and the folder's looks wait while a writer holds a
 * file, take it once that writer closes it, and fall back on settling times when the kernel gives
 * no answer. Tests that call look themselves move the clock by kSecond before each call, so a
 * count of calls is a count of seconds. Files carrying a 4-KiB block of zeros stand for photos
 * that are whole by their markers while their writer is still busy, and they must never be taken
 * before that block is filled.
 */
#include "watched_folder_fixture.h"

#include "tests/support/exfat_disk.h"

#include <QProcess>

#include <csignal>

#include <sys/mount.h>

namespace {

// The span a folder stays quiet to learn whether a copy starts; the last test checks that no later
// shot is taken before this much time has passed since its start.
constexpr qint64 kQuiet = capture::WatchedFolder::kQuietBeforeCopies;

// Locally the lease is Held while the Writer keeps the file open and Free once its scope closes
// it; on a FUSE mount the answer is Unknown even with no writer, so the folder cannot rely on it
// there.
TEST(BauxDuNoyau, SeulUnSystemeDeFichiersLocalQuiLesTientRepondDesEcrivains)
{
    QTemporaryDir local;
    const QByteArray file = QFile::encodeName(QDir(local.path()).filePath("IMG_0001.JPG"));
    {
        Writer writer(QFile::decodeName(file));
        writer.write(kCamera);
        EXPECT_EQ(open_writers::lease(file), open_writers::Lease::Held);
    }
    EXPECT_EQ(open_writers::lease(file), open_writers::Lease::Free);

    // A FUSE file system answers as its daemon pleases: nobody writes the file, and still the
    // kernel's word is not taken.
    QTemporaryDir mount;
    ExfatDisk fuse(QDir(mount.path()).filePath("disk"), QDir(mount.path()).filePath("disk.img"));
    // Without FUSE, or without root, no disk mounts and only the FUSE half is skipped, the local
    // half having run already.
    if (!fuse.active())
        GTEST_SKIP() << "no FUSE file system here (it needs root)";
    const QByteArray onFuse = QFile::encodeName(QDir(mount.path()).filePath("disk/IMG_0001.JPG"));
    QFile written(QFile::decodeName(onFuse));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(kCamera);
    written.close();
    EXPECT_EQ(open_writers::lease(onFuse), open_writers::Lease::Unknown);
}

// Lease breaks come as SIGIO, whose default action ends the process, so a handler must be
// installed; an ignored disposition would also pass unchanged into every program started, which
// the child shell checks.
TEST(BauxDuNoyau, LeSignalDUnBailRompuEstAttrapeEtLesProgrammesLancesNeLIgnorentPas)
{
    QTemporaryDir local;
    const QByteArray file = QFile::encodeName(QDir(local.path()).filePath("IMG_0001.JPG"));
    QFile written(QFile::decodeName(file));
    ASSERT_TRUE(written.open(QIODevice::WriteOnly));
    written.close();
    ASSERT_EQ(open_writers::lease(file), open_writers::Lease::Free);
    struct sigaction current {};
    ASSERT_EQ(::sigaction(SIGIO, nullptr, &current), 0);
    EXPECT_NE(current.sa_handler, SIG_DFL) << "its default ends the program";
    EXPECT_NE(current.sa_handler, SIG_IGN) << "an ignored signal stays ignored in the programs it starts";
    QProcess child;
    // The child reads its own SigIgn line, a hex mask of the signals it ignores, in which bit
    // SIGIO - 1 stands for SIGIO.
    child.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("grep SigIgn /proc/self/status")});
    ASSERT_TRUE(child.waitForFinished(10000));
    const QByteArray ignored = child.readAllStandardOutput().split(':').value(1).trimmed();
    ASSERT_FALSE(ignored.isEmpty());
    // For example, with SIGIO at 29 the mask is shifted right by 28 and its lowest bit must be 0.
    EXPECT_EQ((ignored.toULongLong(nullptr, 16) >> (SIGIO - 1)) & 1, 0u) << ignored.toStdString();
}

// What the kernel answers for certain decides: who writes a file, never who reads it.
class NoyauDuDossierSurveille : public ScrutationDossierSurveille {
protected:
    // A file whose writer keeps it open with a 4-KiB block of zeros in the middle, every marker in
    // place: whole as far as its markers tell, long before its writer is done.
    static QByteArray withZeros(const QByteArray& bytes, qsizetype* block)
    {
        *block = bytes.size() / 2 / 4096 * 4096;
        // The block sits at half the size rounded down to a multiple of 4096: 100000 bytes give
        // 50000 / 4096 = 12, so offset 49152. Only the copy is zeroed there, and callers later
        // write the real 4096 bytes back at that offset.
        QByteArray zeros = bytes;
        zeros.replace(*block, 4096, QByteArray(4096, '\0'));
        return zeros;
    }
};

// A file opened only for reading never holds a photo back, whether one reader still has it open at
// the tick or two readers have closed it back to back before it.
TEST_F(NoyauDuDossierSurveille, UnLecteurNeRetientJamaisUnePhoto)
{
    const struct {
        const char* what;
        int readers;
        bool closed; // the readers closed it, back to back, before the tick
    } cases[] = {
        {"a viewer that keeps it open to check the focus", 1, false},
        {"two readers whose closes come back to back", 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        append("IMG_0001.JPG", shotAt(0));
        std::vector<int> readers;
        for (int reader = 0; reader < c.readers; ++reader)
            readers.push_back(::open(QFile::encodeName(path("IMG_0001.JPG")).constData(), O_RDONLY | O_CLOEXEC));
        if (c.closed) {
            for (const int fd : readers)
                ::close(fd);
        }
        EXPECT_EQ(tick(), file("IMG_0001.JPG"));
        if (!c.closed) {
            for (const int fd : readers)
                ::close(fd);
        }
        // Each case removes the file, so the next case starts with an empty folder.
        ASSERT_TRUE(QFile::remove(path("IMG_0001.JPG")));
    }
}

// Here the writer opened the file before the watch began, so only the kernel knows of it. A reader
// closing the file meanwhile must not count as that writer's close: thirty looks still wait as
// Written, and the first look after the writer closes takes the file.
TEST_F(NoyauDuDossierSurveille, UnLecteurQuiFermeSousUnEcrivainOuvertAvantLaSurveillanceNeLeLiberePas)
{
    QTemporaryDir folder;
    const QString held = QDir(folder.path()).filePath("IMG_0001.JPG");
    Writer writer(held);
    writer.write(kCamera);
    capture::WatchedFolder watched;
    // The first look starts the watch; the file is held, so nothing is offered yet.
    ASSERT_FALSE(watched.look(folder.path()).candidate);
    // A thumbnailer reads it and closes it while its writer still holds it.
    QFile reader(held);
    ASSERT_TRUE(reader.open(QIODevice::ReadOnly));
    reader.readAll();
    reader.close();
    for (int call = 0; call < 30; ++call) {
        wallclock::moveOn(capture::WatchedFolder::kSecond);
        const capture::WatchedFolder::Result look = watched.look(folder.path());
        ASSERT_FALSE(look.candidate) << "call " << call;
        ASSERT_TRUE(look.waiting);
        EXPECT_EQ(look.waiting->why, capture::WatchedFolder::Wait::Written);
    }
    writer.close();
    wallclock::moveOn(capture::WatchedFolder::kSecond);
    const auto taken = watched.look(folder.path()).candidate;
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->file.path(), held);
}

// A writer whose events come under another name, renamed in from elsewhere or linked in from an
// O_TMPFILE, still keeps its file waiting past twice the settling time, because the kernel says it
// writes the file. The file is taken only after its zero block is filled and the descriptor
// closed.
TEST_F(NoyauDuDossierSurveille, UnEcrivainQuiAmeneSonFichierSousUnAutreNomEstAttendu)
{
    const QByteArray bytes = exif_jpeg::noise({900, 600});
    qsizetype block = 0;
    const QByteArray zeros = withZeros(bytes, &block);
    QTemporaryDir elsewhere;
    const struct {
        const char* what;
        bool linked; // an O_TMPFILE linked in; else written elsewhere on the same disk and moved in
    } cases[] = {{"moved in from another folder", false}, {"an O_TMPFILE linked in", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int fd = -1;
        if (c.linked) {
            fd = ::open(QFile::encodeName(dir_.path()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
            // O_TMPFILE needs support from the file system under the folder; without it the case
            // cannot be built.
            if (fd < 0)
                GTEST_SKIP() << "this file system makes no O_TMPFILE";
            ASSERT_EQ(::write(fd, zeros.constData(), size_t(zeros.size())), ssize_t(zeros.size()));
            // linkat through /proc/self/fd with AT_SYMLINK_FOLLOW gives the unnamed file its name
            // in the folder while fd stays open for writing.
            const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
            ASSERT_EQ(::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, QFile::encodeName(path("IMG_0001.JPG")).constData(),
                               AT_SYMLINK_FOLLOW),
                      0);
        } else {
            const QString aside = QDir(elsewhere.path()).filePath("IMG_0001.JPG");
            fd = ::open(QFile::encodeName(aside).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::write(fd, zeros.constData(), size_t(zeros.size())), ssize_t(zeros.size()));
            ASSERT_TRUE(QFile::rename(aside, path("IMG_0001.JPG")));
        }
        // The writer pauses far longer than a file nobody writes takes to settle.
        waitFor(2 * capture::WatchedFolder::kSettling / capture::WatchedFolder::kSecond);
        ASSERT_TRUE(waiting());
        EXPECT_EQ(waiting()->why, capture::WatchedFolder::Wait::Written);
        // Puts the real bytes back over the zeros; the close after it is what lets the next tick
        // take the file.
        ASSERT_EQ(::pwrite(fd, bytes.constData() + block, 4096, off_t(block)), 4096);
        ::close(fd);
        EXPECT_EQ(tick(), file("IMG_0001.JPG"));
        QByteArray filed;
        ASSERT_TRUE(camera_files::read(QFile::encodeName(path("IMG_0001.JPG")), filed));
        // Reading the taken file back proves it was not taken while the zeros were still in it.
        EXPECT_EQ(filed, bytes) << "never taken with its zeros";
        ASSERT_TRUE(QFile::remove(path("IMG_0001.JPG")));
    }
}

// Another user's file, or a file system without leases: the kernel will not say.
open_writers::Lease unanswered(const QByteArray&)
{
    // Passed to WatchedFolder in place of the kernel's query, so every file in this test answers
    // Unknown.
    return open_writers::Lease::Unknown;
}

// With no answer from the kernel, a writer the folder saw opening the file keeps it waiting
// through 200 looks while half written, with IMG_0002 held behind it. The look after that writer
// finishes and closes takes it, not given up on. A file renamed in, whose writer nobody saw, is
// answered after kSettling / kSecond calls.
TEST_F(NoyauDuDossierSurveille, SansReponseDuNoyauUnEcrivainVuEcrireTientSaPhotoAussiLongtempsQuIlLaGarde)
{
    QTemporaryDir folder;
    capture::WatchedFolder watched(&unanswered);
    // The watch begins before the writer opens the file, so that open is seen.
    ASSERT_FALSE(watched.look(folder.path()).candidate);
    const QByteArray first = shotAt(0);
    Writer writer(QDir(folder.path()).filePath("IMG_0001.JPG"));
    writer.write(QByteArrayView(first).first(first.size() / 2));
    QFile later(QDir(folder.path()).filePath("IMG_0002.JPG"));
    ASSERT_TRUE(later.open(QIODevice::WriteOnly));
    later.write(shotAt(2));
    later.close();
    // Held open 200 s, half written: never given up on, the next shot behind it.
    for (int call = 0; call < 200; ++call) {
        wallclock::moveOn(capture::WatchedFolder::kSecond);
        const capture::WatchedFolder::Result look = watched.look(folder.path());
        ASSERT_FALSE(look.candidate) << "call " << call;
        ASSERT_TRUE(look.waiting);
        EXPECT_EQ(look.waiting->file.name(), "IMG_0001.JPG");
        EXPECT_EQ(look.waiting->why, capture::WatchedFolder::Wait::Written);
    }
    writer.write(QByteArrayView(first).sliced(first.size() / 2));
    writer.close();
    wallclock::moveOn(capture::WatchedFolder::kSecond);
    const auto taken = watched.look(folder.path()).candidate;
    ASSERT_TRUE(taken) << "its writer seen closing it after its last write";
    EXPECT_EQ(taken->file.name(), "IMG_0001.JPG");
    EXPECT_FALSE(taken->givenUp());

    // A file moved in, whose writer nobody saw, settles first.
    ASSERT_TRUE(QFile::remove(taken->file.path()));
    QTemporaryDir elsewhere;
    QFile moved(QDir(elsewhere.path()).filePath("IMG_0003.JPG"));
    ASSERT_TRUE(moved.open(QIODevice::WriteOnly));
    moved.write(shotAt(4));
    moved.close();
    // IMG_0002 goes too, so the count of calls measures IMG_0003's settling alone.
    ASSERT_TRUE(QFile::remove(later.fileName()));
    ASSERT_TRUE(moved.rename(QDir(folder.path()).filePath("IMG_0003.JPG")));
    EXPECT_EQ(callsBeforeAnswer(watched, folder.path()), int(capture::WatchedFolder::kSettling / capture::WatchedFolder::kSecond));
}

// Mounting tmpfs over the watched folder hides what it held: the first tick reports this through
// last_.replaced, and a file written on the mount with a zero block waits as Written until the
// block is filled.
TEST_F(NoyauDuDossierSurveille, UnDisqueMonteSurLeDossierEstDitEtSesFichiersNeSontPrisQuEntiers)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting needs root";
    if (::mount("none", QFile::encodeName(dir_.path()).constData(), "tmpfs", 0, "size=16m") != 0)
        GTEST_SKIP() << "this machine mounts no tmpfs here";
    // MNT_DETACH detaches the mount even if something still uses it, so the fixture finds its own
    // folder again after the test.
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(dir_.path()).constData(), MNT_DETACH); });
    const QByteArray bytes = exif_jpeg::noise({900, 600});
    qsizetype block = 0;
    const QByteArray zeros = withZeros(bytes, &block);
    {
        Writer writer(path("IMG_0001.JPG"));
        writer.write(zeros);
        EXPECT_EQ(tick(), "");
        EXPECT_TRUE(last_.replaced) << "said once";
        // replaced is set on the first tick only; 15 further seconds must clear it.
        waitFor(15);
        EXPECT_FALSE(last_.replaced);
        ASSERT_TRUE(waiting());
        EXPECT_EQ(waiting()->why, capture::WatchedFolder::Wait::Written);
        const int fd = ::open(QFile::encodeName(path("IMG_0001.JPG")).constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_EQ(::pwrite(fd, bytes.constData() + block, 4096, off_t(block)), 4096);
        ::close(fd);
    }
    // The Writer's scope has ended, closing the file, so next can take it now.
    const auto taken = next();
    ASSERT_TRUE(taken);
    QByteArray filed;
    ASSERT_TRUE(camera_files::read(taken->file.rawPath, filed));
    EXPECT_EQ(filed, bytes);
}

// A shot alone with a camera date 10 minutes old is taken at once; shots added after it are each
// taken only once kQuiet has passed since the start. Meanwhile the wait is reported as MaybeCopy,
// naming the first shot and the start time.
TEST_F(NoyauDuDossierSurveille, UnePhotoArriveeSeuleAvecSaDateEstPriseEtLesSuivantesNAttendentQueDeSavoirSiUneCopieCommence)
{
    // One shot lands alone with the camera's date, 10 minutes old: a tethered shot, or a card's
    // first file. Then a shot without a kept date every 6 s.
    append("IMG_0100.JPG", shotAt(-600));
    setModified("IMG_0100.JPG", kShot.addSecs(-600));
    QStringList taken;
    const qint64 start = wallclock::steady();
    bool named = false;
    for (int second = 0; second < 30; ++second) {
        // Adds a shot at seconds 1, 7, 13, 19 and 25, numbered second / 6 + 1, so IMG_0001 to
        // IMG_0005.
        if (second % 6 == 1)
            append(QStringLiteral("IMG_%1.JPG").arg(second / 6 + 1, 4, 10, QChar(u'0')), shotAt(second));
        const auto candidate = next();
        if (candidate) {
            EXPECT_TRUE(candidate->file.name() == "IMG_0100.JPG" || wallclock::steady() - start > kQuiet)
                << candidate->file.name().toStdString() << " taken while a copy might have begun";
            taken << candidate->file.name();
            // Removing each taken file lets the next call move on to the following one.
            ASSERT_TRUE(QFile::remove(candidate->file.path()));
            continue;
        }
        if (const auto found = waiting(); found && found->why == capture::WatchedFolder::Wait::MaybeCopy) {
            EXPECT_EQ(found->file.name(), "IMG_0100.JPG");
            EXPECT_EQ(found->since, start);
            named = true;
        }
    }
    EXPECT_TRUE(named) << "the wait is said, naming the shot that landed alone";
    EXPECT_EQ(taken.join(' ').toStdString(), "IMG_0100.JPG IMG_0001.JPG IMG_0002.JPG IMG_0003.JPG IMG_0004.JPG IMG_0005.JPG");
}

} // namespace
