#include "watched_folder_fixture.h"

#include <QTimeZone>

#include <cstdio>

namespace {

using capture::WatchedFolder;
constexpr qint64 kHalf = WatchedFolder::kSecond / 2;

// Where each shot goes in the queue, whatever the tools that bring them do with their dates.
class ArriveesDuDossierSurveille : public ScrutationDossierSurveille {
protected:
    // The camera's clock: this computer's, off by `offset` seconds, in whole seconds as cameras date.
    static QDateTime cameraClock(qint64 offset)
    {
        return QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() + offset, QTimeZone::utc());
    }
    static QByteArray shotTaken(const QDateTime& taken)
    {
        return exif_jpeg::withCaptureTime(kCamera, taken.toString(u"yyyy:MM:dd HH:mm:ss").toLatin1(), "");
    }

    // A shot as a tethering tool delivers it: downloaded aside, renamed into the folder, then
    // dated with the camera's clock.
    void tethered(const QString& name, const QDateTime& taken)
    {
        const QString aside = QDir(aside_.path()).filePath(name);
        QFile file(aside);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(shotTaken(taken));
        file.close();
        ASSERT_TRUE(QFile::rename(aside, path(name)));
        setModified(name, taken);
    }

    // A file as cp -p copies it: created in the folder, written, given the camera's date.
    void copied(const QString& name, const QByteArray& bytes, const QDateTime& date)
    {
        Writer writer(path(name));
        writer.write(bytes);
        writer.keepDate(date);
    }

    QTemporaryDir aside_;
};

TEST_F(ArriveesDuDossierSurveille, UnePhotoEnConnexionDateeParLAppareilEstPriseAuPremierTopQuelQueSoitSonHorloge)
{
    const struct {
        const char* what;
        qint64 offset;
    } cases[] = {{"the camera 2 minutes behind", -120}, {"the camera an hour ahead", 3600}, {"a day behind", -86400}};
    int counter = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shoot_ = {}; // another day
        for (int shot = 0; shot < 6; ++shot) {
            const QString name = QStringLiteral("IMG_%1.JPG").arg(++counter, 4, 10, QChar(u'0'));
            tethered(name, cameraClock(c.offset));
            QStringList filed;
            shoot(filed);
            EXPECT_EQ(filed, QStringList{name}) << "filed at the first tick that finds it";
            waitFor(3); // a shot every 4 s
        }
    }
}

TEST_F(ArriveesDuDossierSurveille, UneCarteCopieeLentementPendantLaConnexionNeSeMeleJamaisAuxPhotosQuiArrivent)
{
    // Tethered shots every 3 s, the camera 2 minutes behind; from the 5th second on, a card copied
    // with cp -p at a file every 1.5 s, its shots taken an hour ago 30 s apart: by the same body
    // (its counters lower), or by another.
    const struct {
        const char* what;
        QString cardPrefix;
        std::optional<camera_order::Doubts> asked;
    } cases[] = {
        {"one body: its card shot before the shots filed", "IMG_", camera_order::Doubts{.takenBefore = true}},
        {"two bodies", "DSC_", std::nullopt},
    };
    int counter = 100;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shoot_ = {};
        QStringList before, during, card, filed;
        bool asked = false;
        for (int half = 0; half < 80 || !camera_files::list(dir_.path()).empty(); ++half) {
            ASSERT_LT(half, 400);
            if (half >= 10 && (half - 10) % 3 == 0 && card.size() < 8) {
                const QString name = QStringLiteral("%1%2.JPG").arg(c.cardPrefix).arg(card.size() + 1, 4, 10, QChar(u'0'));
                const QDateTime taken = cameraClock(-3600 + 30 * int(card.size()));
                copied(name, shotTaken(taken), taken);
                card << name;
            }
            if (half % 6 == 1 && half < 80) {
                const QString name = QStringLiteral("IMG_%1.JPG").arg(++counter, 4, 10, QChar(u'0'));
                tethered(name, cameraClock(-120));
                (card.isEmpty() ? before : during) << name;
            }
            if (half % 2 == 1) {
                wallclock::moveOn(kHalf);
                continue;
            }
            shoot(filed, kHalf);
            if (question()) {
                EXPECT_FALSE(asked) << "asked once";
                asked = true;
                EXPECT_EQ(question()->doubts, c.asked.value_or(camera_order::Doubts{}));
                QStringList named;
                for (const WatchedFolder::Candidate& file : question()->files)
                    named << file.file.name();
                EXPECT_EQ(named, card) << "the whole card, once its copy is over";
                approve();
            }
        }
        EXPECT_EQ(asked, c.asked.has_value());
        EXPECT_EQ(filed.join(' ').toStdString(), (before + card + during).join(' ').toStdString());
    }
}

TEST_F(ArriveesDuDossierSurveille, UnOutilQuiReecritUnePhotoALaPlaceDeSonNomLuiLaisseSaPlace)
{
    // The first shot still coming, the second rewritten by a tool that adds its metadata aside and
    // renames the result over the name, before it is filed.
    const QByteArray first = shotAt(0);
    {
        Writer writer(path("IMG_0001.JPG"));
        writer.write(QByteArrayView(first).first(first.size() / 2));
    }
    append("IMG_0002.JPG", shotAt(4));
    waitFor(1);
    append("IMG_0003.JPG", shotAt(8));
    waitFor(1);
    append("IMG_0002.JPG_exiftool_tmp", exif_jpeg::withCaptureTime(kCamera, "2026:03:09 14:30:04", "", 300));
    ASSERT_TRUE(QFile::remove(path("IMG_0002.JPG")));
    ASSERT_TRUE(QFile::rename(path("IMG_0002.JPG_exiftool_tmp"), path("IMG_0002.JPG")));
    waitFor(1);
    append("IMG_0001.JPG", QByteArray(first).sliced(first.size() / 2));
    EXPECT_EQ(takenInOrder().join(' ').toStdString(), "IMG_0001.JPG IMG_0002.JPG IMG_0003.JPG");
}

TEST_F(ArriveesDuDossierSurveille, UnOutilQuiReecritLesPhotosAvantQuAucunRegardNeLesVoieLeurLaisseLeurPlace)
{
    // Each shot rewritten by a tool that adds its metadata aside, dates the result now and renames
    // it over the name, before any look saw the shot: in another order than they landed, and for a
    // card, some after a look saw them with their camera's dates.
    const auto rewrite = [&](const QString& name, int seconds) {
        append(name + "_exiftool_tmp", exif_jpeg::withCaptureTime(kCamera, kShot.addSecs(seconds).toString(u"yyyy:MM:dd HH:mm:ss").toLatin1(), "", 300));
        ASSERT_EQ(std::rename(file(name + "_exiftool_tmp").c_str(), file(name).c_str()), 0);
    };
    const struct {
        const char* what;
        bool card;          // copied with the camera's dates, shots an hour before the tethered ones
        QList<int> seen;    // the shots a look sees before they are rewritten
    } cases[] = {{"tethered, 20 ms apart", false, {}}, {"a card", true, {}}, {"a card, some seen first", true, {0, 3}}};
    int counter = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList order;
        for (int shot = 0; shot < 4; ++shot) {
            const QString name = QStringLiteral("IMG_%1.JPG").arg(++counter, 4, 10, QChar(u'0'));
            const int seconds = (c.card ? -3600 : 0) + 4 * counter;
            order << name;
            Writer writer(path(name));
            writer.write(shotAt(seconds));
            if (c.card)
                writer.keepDate(kShot.addSecs(seconds));
            writer.close();
            if (c.seen.contains(shot))
                next();
        }
        // Rewritten last to first.
        for (qsizetype shot = order.size() - 1; shot >= 0; --shot)
            rewrite(order[shot], (c.card ? -3600 : 0) + 4 * (counter - 3 + int(shot)));
        EXPECT_EQ(takenInOrder().join(' ').toStdString(), order.join(' ').toStdString());
    }
}

TEST_F(ArriveesDuDossierSurveille, QuandLeNoyauPerdLesEvenementsLOrdreDArriveeTient)
{
    int limit = 0;
    {
        QFile queued(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
        if (!queued.open(QIODevice::ReadOnly) || (limit = queued.readAll().trimmed().toInt()) <= 0 || limit > 1000000)
            GTEST_SKIP() << "the kernel's event queue is not known";
    }
    // The first shot waits for its writer, the second behind it.
    const QByteArray first = shotAt(0);
    {
        Writer writer(path("IMG_0001.JPG"));
        writer.write(QByteArrayView(first).first(first.size() / 2));
    }
    append("IMG_0002.JPG", shotAt(4));
    waitFor(2);
    // More events than the kernel keeps between two ticks (two files written in turn are never
    // merged), and two shots whose arrival is lost with them.
    {
        Writer a(path("a.txt")), b(path("b.txt"));
        for (int write = 0; write < limit / 2 + 100; ++write) {
            a.write("x");
            b.write("y");
        }
    }
    append("IMG_0004.JPG", shotAt(12));
    append("IMG_0003.JPG", shotAt(8));
    waitFor(1);
    // The second shot written again once the events flow: it keeps its place.
    {
        QFile again(path("IMG_0002.JPG"));
        ASSERT_TRUE(again.open(QIODevice::ReadWrite));
        again.write(shotAt(4));
    }
    waitFor(1);
    ASSERT_TRUE(waiting());
    EXPECT_EQ(waiting()->file.name(), "IMG_0001.JPG");
    EXPECT_EQ(waiting()->behind, 3);
    append("IMG_0001.JPG", QByteArray(first).sliced(first.size() / 2));
    QStringList filed;
    shoot(filed);
    shoot(filed);
    EXPECT_EQ(filed.join(' ').toStdString(), "IMG_0001.JPG IMG_0002.JPG");
    // Those whose arrival was lost are never put first: they wait, and it is said.
    shoot(filed);
    ASSERT_TRUE(waiting());
    EXPECT_EQ(waiting()->why, WatchedFolder::Wait::ArrivalLost);
    filed << takenInOrder();
    EXPECT_EQ(filed.join(' ').toStdString(), "IMG_0001.JPG IMG_0002.JPG IMG_0003.JPG IMG_0004.JPG");
}

TEST_F(ArriveesDuDossierSurveille, UnDossierRemplaceEntreDeuxRegardsEstDit)
{
    const struct {
        const char* what;
        bool fromWindow; // found by the window's activation, between two ticks
    } cases[] = {{"found by a tick", false}, {"found by the window", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        waitFor(1);
        EXPECT_FALSE(last_.replaced);
        ASSERT_TRUE(QDir(dir_.path()).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(dir_.path()));
        if (c.fromWindow)
            folder_.watchFrom(dir_.path());
        append("IMG_0001.JPG", kCamera);
        next();
        EXPECT_TRUE(last_.replaced) << "said once";
        next();
        EXPECT_FALSE(last_.replaced);
        ASSERT_TRUE(QFile::remove(path("IMG_0001.JPG")));
    }
}

TEST_F(ArriveesDuDossierSurveille, LesPhotosTrouveesAuDepartSontDemandeesUneFoisLaCopieFinieEtDansLOrdreMontre)
{
    // A copy with its dates kept under way when the capture starts, its files named without a
    // counter: their capture times order them. Its earliest shot is still to come.
    QTemporaryDir folder;
    const auto put = [&](const QString& name, int seconds) {
        Writer writer(QDir(folder.path()).filePath(name));
        writer.write(shotAt(seconds));
        writer.keepDate(kShot.addSecs(seconds));
    };
    put("anne.jpg", 10);
    put("bob.jpg", 20);
    WatchedFolder watched;
    WatchedFolder::Filed filed;
    filed.startedAt = watched.watchFrom(folder.path());
    WatchedFolder::Result look;
    const auto tick = [&] {
        look = watched.look(folder.path(), filed);
        wallclock::moveOn(WatchedFolder::kSecond);
    };
    for (int second = 0; second < 3; ++second) {
        tick();
        EXPECT_FALSE(look.question) << "not while the copy goes on";
        ASSERT_TRUE(look.waiting);
        EXPECT_EQ(look.waiting->why, WatchedFolder::Wait::FoundAtStart);
    }
    put("zoe.jpg", 0);
    for (int second = 0; second < 20 && !look.question; ++second)
        tick();
    ASSERT_TRUE(look.question);
    EXPECT_EQ(look.question->why, WatchedFolder::Question::Why::FoundAtStart);
    const auto names = [&] {
        QStringList names;
        for (const WatchedFolder::Candidate& file : look.question->files)
            names << file.file.name();
        return names.join(' ').toStdString();
    };
    EXPECT_EQ(names(), "zoe.jpg anne.jpg bob.jpg");
    QByteArrayList shown;
    for (const WatchedFolder::Candidate& file : look.question->files)
        shown << WatchedFolder::keyOf(file);
    filed.approved.push_back(shown);
    // Rewritten meanwhile, its shot now the earliest: the order shown no longer holds, and is
    // asked again before any is filed.
    put("bob.jpg", -10);
    tick();
    EXPECT_FALSE(look.candidate);
    ASSERT_TRUE(look.question) << "asked again";
    EXPECT_EQ(names(), "bob.jpg zoe.jpg anne.jpg");
    shown.clear();
    for (const WatchedFolder::Candidate& file : look.question->files)
        shown << WatchedFolder::keyOf(file);
    filed.approved.push_back(shown);
    tick();
    ASSERT_TRUE(look.candidate);
    EXPECT_EQ(look.candidate->file.name(), "bob.jpg");
    ASSERT_TRUE(QFile::remove(look.candidate->file.path()));
    tick();
    ASSERT_TRUE(look.candidate) << "the others still as shown";
    EXPECT_EQ(look.candidate->file.name(), "zoe.jpg");
}

TEST_F(ArriveesDuDossierSurveille, UnFichierTenuOuvertEnEcritureAuDepartEstNommeCommeCeQuiRetientLesAutres)
{
    QTemporaryDir folder;
    for (const QString& name : {QStringLiteral("IMG_0001.JPG"), QStringLiteral("IMG_0002.JPG")}) {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kCamera);
    }
    // A stray picture some program keeps open for writing.
    Writer stray(QDir(folder.path()).filePath("fond.jpg"));
    stray.write(kCamera.left(2000));
    WatchedFolder watched;
    WatchedFolder::Filed filed;
    filed.startedAt = watched.watchFrom(folder.path());
    for (int second = 0; second < 60; ++second) {
        const WatchedFolder::Result look = watched.look(folder.path(), filed);
        wallclock::moveOn(WatchedFolder::kSecond);
        ASSERT_FALSE(look.candidate);
        ASSERT_FALSE(look.question);
        ASSERT_TRUE(look.waiting);
        EXPECT_EQ(look.waiting->file.name(), "fond.jpg") << "second " << second;
        EXPECT_EQ(look.waiting->why, WatchedFolder::Wait::Written);
        EXPECT_EQ(look.waiting->behind, 2);
    }
    stray.close();
    ASSERT_TRUE(QFile::remove(QDir(folder.path()).filePath("fond.jpg")));
    const WatchedFolder::Result look = watched.look(folder.path(), filed);
    ASSERT_TRUE(look.question) << "taken out, the others are asked about";
    EXPECT_EQ(look.question->files.size(), 2u);
}

// Another user's file, or a file system without leases: the kernel will not say.
open_writers::Lease unanswered(const QByteArray&)
{
    return open_writers::Lease::Unknown;
}

TEST_F(ArriveesDuDossierSurveille, UnEcrivainQuePersonneNeVoitNEstJamaisCruSurUneCourtePause)
{
    // A transfer that writes elsewhere with the file sized as zeros, moves it in, pauses, and
    // writes the rest: nobody answers for it, and its own process is not this one.
    const QByteArray bytes = exif_jpeg::noise({900, 600});
    const qsizetype half = bytes.size() / 2 / 4096 * 4096;
    QTemporaryDir folder, elsewhere;
    WatchedFolder watched(&unanswered);
    ASSERT_FALSE(watched.look(folder.path()).candidate);
    const QByteArray sized = bytes.left(half) + QByteArray(bytes.size() - half - 4096, '\0') + bytes.right(4096);
    const struct {
        const char* what;
        int pause; // seconds
        bool returns;
        bool linked; // an O_TMPFILE linked in; else moved in
    } cases[] = {{"moved in, back after 20 s", 20, true, false},
                 {"moved in, never back", 0, false, false},
                 {"linked in, back after 20 s", 20, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString aside = QDir(elsewhere.path()).filePath("IMG_0001.JPG");
        const QString target = QDir(folder.path()).filePath("IMG_0001.JPG");
        if (c.linked) {
            const int fd = ::open(QFile::encodeName(folder.path()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0644);
            if (fd < 0)
                GTEST_SKIP() << "this file system makes no O_TMPFILE";
            ASSERT_EQ(::write(fd, sized.constData(), size_t(sized.size())), ssize_t(sized.size()));
            const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
            ASSERT_EQ(::linkat(AT_FDCWD, proc.constData(), AT_FDCWD, QFile::encodeName(target).constData(), AT_SYMLINK_FOLLOW), 0);
            ::close(fd);
        } else {
            QFile file(aside);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(sized);
            file.close();
            ASSERT_TRUE(QFile::rename(aside, target));
        }
        const qint64 still = WatchedFolder::kUnseenWriterStill / WatchedFolder::kSecond;
        for (int second = 0; second < (c.returns ? c.pause : still); ++second) {
            const WatchedFolder::Result look = watched.look(folder.path());
            wallclock::moveOn(WatchedFolder::kSecond);
            ASSERT_FALSE(look.candidate) << "second " << second;
            if (second >= 4) {
                ASSERT_TRUE(look.waiting);
                EXPECT_EQ(look.waiting->why, WatchedFolder::Wait::UnseenWriter);
            }
        }
        if (c.returns) {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            file.seek(half);
            file.write(bytes.sliced(half));
        }
        const auto taken = watched.look(folder.path()).candidate;
        wallclock::moveOn(WatchedFolder::kSecond);
        ASSERT_TRUE(taken) << "its writer seen closing it, or standing still long enough";
        QByteArray read;
        ASSERT_TRUE(camera_files::read(taken->file.rawPath, read));
        if (c.returns) {
            EXPECT_EQ(read, bytes);
        }
        ASSERT_TRUE(QFile::remove(target));
    }
}

TEST_F(ArriveesDuDossierSurveille, UneCarteSansExifNEstRangeeParSonCompteurQueLaOuSesDatesLeDisent)
{
    using camera_order::Doubts;
    const struct {
        const char* what;
        std::vector<std::pair<QString, int>> files; // in the order they would go: name, seconds of its kept date
        Doubts doubts;
    } cases[] = {
        {"dates that agree with the counter", {{"IMG_0001.JPG", 0}, {"IMG_0002.JPG", 10}, {"IMG_0003.JPG", 20}}, {}},
        {"two bodies of one prefix, interleaved",
         {{"IMG_0101.JPG", 0}, {"IMG_0601.JPG", 10}, {"IMG_0102.JPG", 20}, {"IMG_0602.JPG", 30}},
         {.twoBodies = true}},
        {"a counter reset in the middle",
         {{"IMG_0417.JPG", 0}, {"IMG_0418.JPG", 10}, {"IMG_0001.JPG", 20}, {"IMG_0002.JPG", 30}},
         {.counterWentBack = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList order;
        for (auto file = c.files.rbegin(); file != c.files.rend(); ++file) {
            append(file->first, kCamera);
            setModified(file->first, kShot.addSecs(file->second));
            order.prepend(file->first);
        }
        if (c.doubts.any()) {
            EXPECT_EQ(asked(), order);
            EXPECT_EQ(question()->doubts, c.doubts);
            approve();
        }
        EXPECT_EQ(takenInOrder(), order);
    }
}

} // namespace
