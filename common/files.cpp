/*
 * Writes a file so that its target holds either the whole new bytes or the old content, never a
 * partial file. PendingFile writes to a hidden temporary beside the target, created by mkostemp
 * and held under flock. It writes or copies the bytes, checks their size on disk in finish(), and
 * commit() renames the temporary over the target; without commit, discard() removes it. In
 * Sync::InBuiltFolder mode it writes the target directly instead. removeLeftoverTemporaries and
 * takeOverTemporary touch a temporary only after taking its lock without waiting and checking that
 * the name still leads to the same file, so they never act on one a writer still holds. Failures
 * go to report::detail in technical terms, and a French message for the user is kept in error_.
 */
#include "common/files.h"
#include "common/files_internal.h"

#include "common/report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace files {

namespace internal {

QByteArray encoded(const QString& path)
{
    return QFile::encodeName(path);
}

QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

void logFailure(const QString& path, const QString& step, int error)
{
    report::detail(shown(path) + QStringLiteral(" : ") + step + QStringLiteral(" : ")
                   + QString::fromLocal8Bit(std::strerror(error)));
}

// The sentence starts with a space so it can be appended to a message; an errno not listed gives
// an empty string and the message stands alone. For example, EDQUOT appends " Le disque est
// plein.".
QString reason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral(" Le disque est plein.");
    case EFBIG:
        return QStringLiteral(" Le fichier dépasse la taille permise.");
    case EACCES:
    case EPERM:
    case EROFS:
        return QStringLiteral(" Le dossier est en lecture seule.");
    default:
        return {};
    }
}

} // namespace internal

using namespace internal;

namespace {

// A file-size limit would otherwise end the program with SIGXFSZ instead of
// failing the write that crossed it.
void ignoreFileSizeSignal()
{
    // A function-local static is initialised once, so the handler is set on the first open() only,
    // even when several threads open files.
    static const bool ignored = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)ignored;
}

// Loops over short writes. A write that returns 0 is reported as ENOSPC, so the caller's reason()
// tells of a full disk instead of looping forever.
bool writeAll(int fd, const char* data, qint64 size)
{
    while (size > 0) {
        const ssize_t done = ::write(fd, data, static_cast<size_t>(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (done == 0) {
            errno = ENOSPC;
            return false;
        }
        data += done;
        size -= done;
    }
    return true;
}

// Copies through this program's memory, each block added to `running` as it
// is written.
bool copyThrough(int from, int to, qint64 size, digest::Running* running)
{
    static constexpr qint64 kBlock = 1 << 20;
    // The buffer fits the copy but stays between 1 byte and 1 MiB: a 300 KB file gets a 300 KB
    // buffer, a 5 MB file gets 1 MiB.
    QByteArray buffer(static_cast<qsizetype>(std::min(std::max(size, qint64(1)), kBlock)), Qt::Uninitialized);
    for (qint64 left = size; left > 0;) {
        const ssize_t got = ::read(from, buffer.data(), static_cast<size_t>(std::min(left, qint64(buffer.size()))));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            if (got == 0)
                errno = EIO; // the source shrank while it was copied
            return false;
        }
        if (!writeAll(to, buffer.constData(), got))
            return false;
        if (running)
            running->add(QByteArrayView(buffer.constData(), got));
        left -= got;
    }
    return true;
}

// A Running digest must see every byte, so it forces the copy through memory. copy_file_range
// falling back on EXDEV, ENOSYS, EINVAL or EOPNOTSUPP leaves `left` for copyThrough. If it returns
// 0 early, the source ended, and copyThrough's read of 0 then fails with EIO.
bool copyAll(int from, int to, qint64 size, digest::Running* running)
{
    if (running)
        return copyThrough(from, to, size, running);
    // copy_file_range lets the kernel move the bytes (or share them, on file
    // systems that can); plain reads and writes serve where it cannot.
    qint64 left = size;
    while (left > 0) {
        const ssize_t done = ::copy_file_range(from, nullptr, to, nullptr, static_cast<size_t>(left), 0);
        if (done > 0) {
            left -= done;
            continue;
        }
        if (done == 0)
            break;
        if (errno == EINTR)
            continue;
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        break;
    }
    return copyThrough(from, to, left, nullptr);
}

bool syncFolderOf(const QString& path)
{
    // The absolute path guarantees the raw overload finds a slash and syncs the real folder, not
    // ".".
    return files::syncFolderOf(encoded(QFileInfo(path).absoluteFilePath()));
}

// The temporary name PendingFile gives its target: hidden, then mkostemp's six letters or digits.
QString temporaryPattern(const QString& target)
{
    // For the target /a/b/x.jpg this gives /a/b/.x.jpg.XXXXXX, which mkostemp fills in place.
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX");
}

bool isTemporaryName(const QString& name)
{
    // Matches any hidden name ending in a dot and six letters or digits, such as .x.jpg.a1B2c3.
    // The cleaners still skip such a file when they cannot lock it or it is no longer named.
    static const QRegularExpression pattern(QStringLiteral("^\\..+\\.[A-Za-z0-9]{6}$"));
    return pattern.match(name).hasMatch();
}

// Retries when a signal interrupts the call. Without wait, a lock held elsewhere makes it return
// false at once.
bool lockExclusive(int fd, bool wait)
{
    while (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
        if (errno != EINTR)
            return false;
    }
    return true;
}

// Whether path still names the file open as fd: a cleaner may have removed
// the name before the lock was taken.
bool stillNamed(const QByteArray& path, int fd)
{
    // Compares device and inode; lstat makes a symbolic link put at the name count as a different
    // file.
    struct stat named {};
    struct stat open {};
    return ::lstat(path.constData(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev
        && named.st_ino == open.st_ino;
}

} // namespace

PendingFile::PendingFile(QString target, Sync sync) : target_(std::move(target)), sync_(sync) {}

PendingFile::~PendingFile()
{
    discard();
}

// Also run by the destructor. After a successful commit temporary_ is empty, so the committed
// target is kept. In InBuiltFolder mode temporary_ is the target itself, so discarding before
// commit removes the partly written target.
void PendingFile::discard()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    // Removed before the lock goes, so that no cleaner finds it unlocked.
    if (!temporary_.isEmpty())
        ::unlink(encoded(temporary_).constData());
    temporary_.clear();
    if (lock_ >= 0)
        ::close(lock_);
    lock_ = -1;
    written_ = false;
}

// errno is taken first because report::detail may change it. Returning false lets calls chain in
// && as copyFrom does; error_ is overwritten by each failure.
bool PendingFile::fail(const QString& technical)
{
    const int error = errno;
    report::detail(shown(target_) + QStringLiteral(" : ") + technical + QStringLiteral(" : ")
                   + QString::fromLocal8Bit(std::strerror(error)));
    error_ = QStringLiteral("Le fichier %1 n'a pas pu être écrit.").arg(shown(target_)) + reason(error);
    return false;
}

bool PendingFile::open()
{
    ignoreFileSizeSignal();
    // A PendingFile writes once: a second write or copyFrom fails with EINVAL.
    if (fd_ >= 0 || written_) {
        errno = EINVAL;
        return fail(QStringLiteral("already written"));
    }
    if (sync_ == Sync::InBuiltFolder) {
        // O_NOFOLLOW refuses a symbolic link standing at the target's name.
        fd_ = ::open(encoded(target_).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd_ < 0)
            return fail(QStringLiteral("open"));
        temporary_ = target_;
        return true;
    }
    // Hidden, so that a watched folder or a listing never takes it for a picture.
    for (int attempt = 1;; ++attempt) {
        QByteArray name = encoded(temporaryPattern(target_));
        fd_ = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd_ < 0)
            return fail(QStringLiteral("mkostemp"));
        temporary_ = QFile::decodeName(name);
        // Waits only while a cleaner that listed the name decides about it. On
        // a file system without locks no cleaner can lock it either.
        if (!lockExclusive(fd_, true) || stillNamed(name, fd_))
            break;
        ::close(fd_);
        fd_ = -1;
        temporary_.clear();
        if (attempt == 3) {
            errno = EAGAIN;
            return fail(QStringLiteral("temporary file removed by a cleaner"));
        }
    }
    // The lock lives on this duplicate until the name is renamed or removed,
    // beyond the close of fd_ that finish() checks.
    lock_ = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    if (lock_ < 0)
        return fail(QStringLiteral("dup"));
    // mkostemp makes the file private; the target is an ordinary document.
    if (::fchmod(fd_, 0644) != 0)
        return fail(QStringLiteral("fchmod"));
    return true;
}

bool PendingFile::finish(qint64 expectedSize)
{
    // Sync::Now waits for the bytes here; any other mode only starts writeback.
    if (sync_ == Sync::Now && ::fsync(fd_) != 0)
        return fail(QStringLiteral("fsync"));
    // Its bytes start for the disk now, while the batch goes on: its one sync
    // at the end then waits for little. Only a start, whose failure that sync
    // will report.
    if (sync_ != Sync::Now)
        ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    struct stat written {};
    if (::fstat(fd_, &written) != 0)
        return fail(QStringLiteral("fstat"));
    // A file shorter than the bytes handed over counts as a full disk: 3,500,000 expected and
    // 3,276,800 on disk fails with " Le disque est plein.".
    if (written.st_size != expectedSize) {
        errno = ENOSPC;
        return fail(QStringLiteral("%1 bytes on disk, %2 expected").arg(written.st_size).arg(expectedSize));
    }
    const int fd = fd_;
    // fd_ is cleared before close, so a failing close is never followed by a second close in
    // discard().
    fd_ = -1;
    if (::close(fd) != 0)
        return fail(QStringLiteral("close"));
    written_ = true;
    return true;
}

bool PendingFile::write(const QByteArray& bytes)
{
    if (!open())
        return false;
    if (!writeAll(fd_, bytes.constData(), bytes.size()))
        return fail(QStringLiteral("write"));
    return finish(bytes.size());
}

// The source must be a regular file. Its size is fixed by fstat at open, so bytes appended during
// the copy are left out, and a shrink fails with EIO.
bool PendingFile::copyFrom(const QString& source, digest::Fingerprint* written)
{
    const int from = ::open(encoded(source).constData(), O_RDONLY | O_CLOEXEC);
    struct stat read {};
    if (from < 0 || ::fstat(from, &read) != 0 || !S_ISREG(read.st_mode)) {
        const int error = errno;
        if (from >= 0)
            ::close(from);
        report::detail(shown(source) + QStringLiteral(" : ") + QString::fromLocal8Bit(std::strerror(error)));
        error_ = QStringLiteral("Le fichier %1 n'a pas pu être lu.").arg(shown(source));
        return false;
    }
    std::optional<digest::Running> running;
    if (written)
        running.emplace();
    const auto fingerprinted = [&] {
        if (!written)
            return true;
        *written = running->result();
        if (written->known())
            return true;
        errno = EIO;
        return fail(QStringLiteral("digest"));
    };
    // The fingerprint is taken after the copy and before finish, from the very bytes written; a
    // digest failure fails the copy.
    const bool copied = open()
        && (copyAll(from, fd_, read.st_size, running ? &*running : nullptr) || fail(QStringLiteral("copy from ") + source))
        && fingerprinted() && finish(read.st_size);
    ::close(from);
    return copied;
}

bool PendingFile::commit()
{
    if (!written_) {
        // An earlier failure keeps its own message; commit only explains the case where nothing
        // was attempted.
        if (error_.isEmpty()) {
            errno = EINVAL;
            fail(QStringLiteral("nothing written"));
        }
        return false;
    }
    if (sync_ == Sync::InBuiltFolder) {
        // Clearing temporary_ stops discard() from unlinking the finished target.
        temporary_.clear();
        return true;
    }
    // rename(2) replaces the target in one step; QFile::rename would refuse to.
    if (renames().plain(encoded(temporary_).constData(), encoded(target_).constData()) != 0)
        return fail(QStringLiteral("rename"));
    temporary_.clear();
    ::close(lock_);
    lock_ = -1;
    // The folder fsync makes the rename itself survive a crash, not only the bytes.
    if (sync_ == Sync::Now && !syncFolderOf(target_))
        return fail(QStringLiteral("fsync of its folder"));
    return true;
}

// An empty string on success, else the user message; the destructor removes any temporary left by
// a failure.
QString writeWhole(const QString& target, const QByteArray& bytes, Sync sync)
{
    PendingFile file(target, sync);
    return file.write(bytes) && file.commit() ? QString() : file.error();
}

QString copyWhole(const QString& source, const QString& target, Sync sync, digest::Fingerprint* written)
{
    PendingFile file(target, sync);
    return file.copyFrom(source, written) && file.commit() ? QString() : file.error();
}

int removeLeftoverTemporaries(const QString& folder)
{
    int removed = 0;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (!isTemporaryName(entry.fileName()))
            continue;
        const QByteArray path = encoded(entry.absoluteFilePath());
        // O_NONBLOCK keeps the open from hanging on a FIFO or device that matches the pattern;
        // S_ISREG then skips it.
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat found {};
        // Locked: its writer is at work. Renamed meanwhile: it is a finished file now.
        if (::fstat(fd, &found) == 0 && S_ISREG(found.st_mode) && lockExclusive(fd, false) && stillNamed(path, fd)) {
            if (::unlink(path.constData()) == 0)
                ++removed;
            else
                logFailure(entry.absoluteFilePath(), QStringLiteral("unlink"), errno);
        }
        ::close(fd);
    }
    return removed;
}

// Missing when the name is gone before or during the lock, Held when another process locks it, and
// Refused when it is not a regular file or `whole` judges it incomplete. Failed means putInPlace
// failed, with its message in *error. The lock stays held through `whole` and the rename until the
// close.
Leftover takeOverTemporary(const QString& temporary, const QString& target,
                           const std::function<bool(const QString& temporary)>& whole, QString* error)
{
    const QByteArray path = encoded(temporary);
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Leftover::Missing : Leftover::Refused;
    struct stat found {};
    Leftover result = Leftover::Placed;
    if (::fstat(fd, &found) != 0 || !S_ISREG(found.st_mode))
        result = Leftover::Refused;
    else if (!lockExclusive(fd, false))
        result = Leftover::Held;
    // Renamed or removed by another program while the lock was taken.
    else if (!stillNamed(path, fd))
        result = Leftover::Missing;
    else if (!whole(temporary))
        result = Leftover::Refused;
    else if (const QString placed = putInPlace(temporary, target); !placed.isEmpty()) {
        if (error)
            *error = placed;
        result = Leftover::Failed;
    }
    ::close(fd);
    return result;
}

QString putInPlace(const QString& built, const QString& target)
{
    const QByteArray from = encoded(built);
    QString step = QStringLiteral("open");
    // The built file's bytes are flushed before the rename, so the target never names a file whose
    // data is not on disk. errno is saved across close so the log tells the fsync's error.
    const int fd = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    bool done = fd >= 0;
    if (done) {
        step = QStringLiteral("fsync");
        done = ::fsync(fd) == 0;
        const int error = errno;
        ::close(fd);
        errno = error;
    }
    if (done) {
        step = QStringLiteral("rename");
        done = renames().plain(from.constData(), encoded(target).constData()) == 0;
    }
    if (done) {
        step = QStringLiteral("fsync of its folder");
        done = syncFolderOf(target);
    }
    if (done)
        return {};
    const int error = errno;
    logFailure(target, step, error);
    return QStringLiteral("Le fichier %1 n'a pas pu être mis en place.").arg(shown(target)) + reason(error);
}

bool syncFolderOf(const QByteArray& rawPath)
{
    const qsizetype slash = rawPath.lastIndexOf('/');
    // /a/b.jpg gives /a, /b.jpg gives /, and b.jpg gives the current folder.
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : rawPath.left(slash);
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// syncfs flushes every pending write of the file system that holds path, whether path is a file or
// a folder.
bool syncFileSystem(const QString& path)
{
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::syncfs(fd) == 0;
    ::close(fd);
    if (!synced)
        logFailure(path, QStringLiteral("syncfs"), errno);
    return synced;
}

} // namespace files
