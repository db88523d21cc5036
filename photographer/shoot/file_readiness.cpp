#include "photographer/shoot/file_readiness.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace file_readiness {

namespace {

int openQuietly(const QByteArray& rawPath)
{
    // Never waits: a writer's lease makes the open fail at once rather than hold up the look.
    return ::open(rawPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
}

// b − a in milliseconds.
qint64 millisecondsFrom(const Moment& a, const Moment& b)
{
    return (b.seconds - a.seconds) * 1000 + (qint64(b.nanoseconds) - a.nanoseconds) / 1000000;
}

} // namespace

Sighting sight(const QByteArray& rawPath)
{
    Sighting file;
    const int fd = openQuietly(rawPath);
    file.busy = fd < 0 && errno == EWOULDBLOCK;
    file.unreadable = fd < 0 && (errno == EACCES || errno == EPERM);
    if (fd < 0) {
        struct stat info {};
        if (::stat(rawPath.constData(), &info) == 0) {
            file.device = qint64(info.st_dev);
            file.inode = qint64(info.st_ino);
        }
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        file.device = qint64(info.st_dev);
        file.inode = qint64(info.st_ino);
        // A copier that keeps dates sets the camera's date once the bytes are in (whatever that
        // camera's clock said, behind or ahead); the change it makes is dated now. A writer of its
        // own dates its bytes as it writes them.
        const qint64 lag = millisecondsFrom(momentOf(info.st_mtim), momentOf(info.st_ctim));
        if (qAbs(lag) > kDateKeptBefore / 1000000)
            file.lag = lag;
        // Measured on the clock the kernel dated the change by; a clock set back makes it new.
        timespec clock {};
        ::clock_gettime(CLOCK_REALTIME, &clock);
        file.changedAgo = std::max<qint64>(0, (qint64(clock.tv_sec) - qint64(info.st_ctim.tv_sec)) * kSecond);
        const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
        file.holes = hole >= 0 && hole < info.st_size;
    }
    file.camera = exif::cameraOf(fd);
    ::close(fd);
    return file;
}

capture::Wholeness wholenessOf(const QByteArray& rawPath)
{
    const int fd = openQuietly(rawPath);
    if (fd < 0)
        return {};
    struct stat info {};
    const capture::Wholeness found = ::fstat(fd, &info) == 0 ? capture::wholeness(fd, qint64(info.st_size)) : capture::Wholeness{};
    ::close(fd);
    return found;
}

Verdict judge(const Facts& facts)
{
    Verdict verdict;
    // The kernel's answer is exact; where it gives none, the events and /proc tell what they saw.
    const bool unknown = facts.lease == open_writers::Lease::Unknown;
    const auto written = [&verdict] {
        verdict.writing = true;
        verdict.wait = Wait::Written;
        return verdict;
    };
    if (facts.busy || facts.lease == open_writers::Lease::Held || (unknown && facts.eventsWritten))
        return written();
    if (unknown && !facts.closeSeen) {
        if (!facts.procWriter) {
            verdict.needsProc = true;
            return verdict;
        }
        if (*facts.procWriter)
            return written();
    }
    if (facts.still >= kStillBeforeCutShort) {
        verdict.givenUp = true;
        return verdict;
    }
    if (facts.unreadable) {
        verdict.wait = Wait::Unreadable;
        return verdict;
    }
    if (facts.holes || facts.size > kLargestCameraFile) {
        verdict.wait = Wait::NotWhole;
        return verdict;
    }
    if (!facts.wholeness) {
        verdict.needsWholeness = true;
        return verdict;
    }
    if (!facts.wholeness->whole()) {
        verdict.wait = Wait::NotWhole;
        return verdict;
    }
    // Nobody answers for its writer: it must stand still, and much longer when it gave that writer
    // reason to come back.
    const bool unseen = unknown && !facts.closeSeen && !facts.createdHere;
    qint64 settling = 0;
    Wait why = Wait::NotWhole;
    if (unseen && !(facts.wholeAtFirstSight && !facts.wholeness->zeroBlock)) {
        settling = kUnseenWriterStill;
        why = Wait::UnseenWriter;
    } else if (facts.wholeness->zeroBlock || (unknown && !facts.closeSeen)) {
        settling = kSettling;
    }
    if (facts.still < settling)
        verdict.wait = why;
    return verdict;
}

} // namespace file_readiness
