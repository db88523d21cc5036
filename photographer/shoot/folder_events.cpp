#include "photographer/shoot/folder_events.h"

#include <cerrno>
#include <cstring>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint32_t kWatched = IN_CLOSE_WRITE | IN_CREATE | IN_MODIFY | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE
                              | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

FolderEvents::FolderEvents(const QByteArray& folder, quint64& sequence) : sequence_(sequence)
{
    struct stat info {};
    fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0)
        return;
    // The folder is looked at after the watch is placed: should it change in between, the next look
    // finds it is no longer the one watched.
    if (::inotify_add_watch(fd_, folder.constData(), kWatched) < 0 || ::stat(folder.constData(), &info) != 0) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    device_ = info.st_dev;
    inode_ = info.st_ino;
}

FolderEvents::~FolderEvents()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool FolderEvents::watches(const QByteArray& folder) const
{
    struct stat info {};
    return fd_ >= 0 && ::stat(folder.constData(), &info) == 0 && info.st_dev == device_ && info.st_ino == inode_;
}

bool FolderEvents::drain()
{
    if (fd_ < 0)
        return false;
    bool kept = true;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(fd_, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const QByteArray name(buffer + at + sizeof event, qsizetype(::strnlen(buffer + at + sizeof event, event.len)));
            at += ssize_t(sizeof event + event.len);
            if (event.mask & IN_Q_OVERFLOW) {
                // Closes and writes were lost, not the files: each keeps when it came.
                for (File& file : files_) {
                    file.origin = Origin::Unknown;
                    file.closedWritten = false;
                    file.written = false;
                    file.wroteHere = false;
                }
                moving_.clear();
                lateClose_.clear();
                kept = false;
                continue;
            }
            if (event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT)) {
                // The folder itself is gone or elsewhere: its names are no longer what is watched.
                ::close(fd_);
                fd_ = -1;
                files_.clear();
                return false;
            }
            if (name.isEmpty() || (event.mask & IN_ISDIR))
                continue;
            if (event.mask & IN_MODIFY) {
                File& file = files_[name];
                file.written = true;
                file.wroteHere = true;
                file.closedWritten = false;
                file.lastChange = ++sequence_;
            }
            if (event.mask & IN_CLOSE_WRITE) {
                File& file = files_[name];
                file.written = false;
                file.closedWritten = true;
            }
            if (event.mask & IN_CREATE) {
                // A link made here (an O_TMPFILE linked in) is told as a creation too, while its
                // writer's events come under another name: a creation tells that the writer is done
                // only once a writer's close comes under the name, and never over a late close.
                ++sequence_;
                const Origin origin = lateClose_.remove(name) ? Origin::Elsewhere : Origin::Created;
                files_.insert(name, File{origin, false, false, sequence_, sequence_, false, 0});
            }
            if (event.mask & (IN_MOVED_FROM | IN_DELETE)) {
                const File gone = files_.take(name);
                if (gone.written || (gone.origin == Origin::Created && !gone.closedWritten))
                    lateClose_.insert(name);
                if (event.mask & IN_MOVED_FROM)
                    moving_.insert(event.cookie, gone);
            }
            if (event.mask & IN_MOVED_TO) {
                // A rename within the folder keeps what was known, its writer included; what comes
                // from elsewhere was written under a name the events never told.
                const auto within = moving_.constFind(event.cookie);
                File file;
                if (within != moving_.cend()) {
                    file = *within;
                    moving_.erase(within);
                    file.lastChange = ++sequence_;
                } else {
                    file = {Origin::Elsewhere, false, false, ++sequence_, sequence_, false, 0};
                }
                if (const auto there = files_.constFind(name); there != files_.cend())
                    file.replaced = there->replaced != 0 ? there->replaced : there->born;
                lateClose_.remove(name);
                files_.insert(name, file);
            }
        }
    }
    return kept;
}

const FolderEvents::File* FolderEvents::of(const QByteArray& name) const
{
    const auto found = files_.constFind(name);
    return found == files_.cend() ? nullptr : &*found;
}
