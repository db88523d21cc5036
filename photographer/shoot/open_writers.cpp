#include "photographer/shoot/open_writers.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace open_writers {

namespace {

struct DirClose {
    void operator()(DIR* dir) const { ::closedir(dir); }
};
using Dir = std::unique_ptr<DIR, DirClose>;

Dir openDir(int at, const char* path)
{
    const int fd = ::openat(at, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    DIR* dir = ::fdopendir(fd);
    if (!dir)
        ::close(fd);
    return Dir(dir);
}

bool isNumber(const char* name)
{
    if (!*name)
        return false;
    for (; *name; ++name) {
        if (*name < '0' || *name > '9')
            return false;
    }
    return true;
}

// Whether the descriptor named fd of the process whose /proc folder is at process was opened for
// writing: the access mode in the "flags:" line of its fdinfo (octal).
bool openForWriting(int process, const char* fd)
{
    const QByteArray path = QByteArray("fdinfo/") + fd;
    const int info = ::openat(process, path.constData(), O_RDONLY | O_CLOEXEC);
    if (info < 0)
        return false;
    char text[256];
    const ssize_t got = ::read(info, text, sizeof text - 1);
    ::close(info);
    if (got <= 0)
        return false;
    text[got] = '\0';
    const char* flags = std::strstr(text, "flags:");
    if (!flags)
        return false;
    const long mode = std::strtol(flags + 6, nullptr, 8) & O_ACCMODE;
    return mode == O_WRONLY || mode == O_RDWR;
}

// The folder as /proc names the files in it: its real path, links resolved, with a trailing '/'.
QByteArray realFolder(const QByteArray& folder)
{
    char* real = ::realpath(folder.constData(), nullptr);
    if (!real)
        return {};
    QByteArray path(real);
    std::free(real);
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

void leaseBroken(int) {}

// A lease broken while it is held is told by SIGIO, whose default ends the process: nothing here
// waits for that signal, so a handler that does nothing takes it, unless the program has a use of
// its own for it. Not SIG_IGN: an ignored signal stays ignored in every program this one starts,
// where a handler goes back to the default.
void catchLeaseBreaks()
{
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (::sigaction(SIGIO, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction caught {};
            caught.sa_handler = &leaseBroken;
            caught.sa_flags = SA_RESTART;
            ::sigemptyset(&caught.sa_mask);
            ::sigaction(SIGIO, &caught, nullptr);
        }
    });
}

// Whether the file system of fd answers a lease for certain: a local one whose refusal means a
// writer. A network file system refuses a lease whenever its client holds no delegation or oplock,
// and a FUSE one answers as its daemon pleases.
bool answersLeases(int fd)
{
    struct statfs system {};
    if (::fstatfs(fd, &system) != 0)
        return false;
    switch (system.f_type) {
    case EXT4_SUPER_MAGIC: // ext2 and ext3 too
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
        return true;
    default:
        return false;
    }
}

} // namespace

Lease lease(int fd)
{
    if (!answersLeases(fd))
        return Lease::Unknown;
    catchLeaseBreaks();
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        return Lease::Free;
    }
    return errno == EAGAIN ? Lease::Held : Lease::Unknown;
}

Lease lease(const QByteArray& rawPath)
{
    // Never waits: a file under another program's lease answers at once that it is busy.
    const int fd = ::open(rawPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return errno == EWOULDBLOCK ? Lease::Held : Lease::Unknown;
    const Lease answer = lease(fd);
    ::close(fd);
    return answer;
}

QSet<QByteArray> inFolder(const QByteArray& folder)
{
    QSet<QByteArray> names;
    const QByteArray prefix = realFolder(folder);
    const Dir proc = prefix.isEmpty() ? nullptr : openDir(AT_FDCWD, "/proc");
    if (!proc)
        return names;
    char target[4096];
    while (const dirent* pid = ::readdir(proc.get())) {
        if (!isNumber(pid->d_name))
            continue;
        const int process = ::openat(dirfd(proc.get()), pid->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (process < 0)
            continue;
        // Another user's processes cannot be opened: they are passed over.
        if (const Dir fds = openDir(process, "fd")) {
            while (const dirent* fd = ::readdir(fds.get())) {
                const ssize_t length = ::readlinkat(dirfd(fds.get()), fd->d_name, target, sizeof target);
                if (length <= prefix.size() || length == ssize_t(sizeof target)
                    || std::memcmp(target, prefix.constData(), size_t(prefix.size())) != 0)
                    continue;
                const QByteArray name(target + prefix.size(), qsizetype(length) - prefix.size());
                if (!name.contains('/') && openForWriting(process, fd->d_name))
                    names.insert(name);
            }
        }
        ::close(process);
    }
    return names;
}

} // namespace open_writers
