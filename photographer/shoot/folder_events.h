#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <sys/types.h>

// What the kernel tells of the files of one folder (inotify), kept as flags, never as counts: the
// kernel merges an event identical to the one queued before it, reports a reader's open like a
// writer's, and reports the last close of a removed file under the name it had. What it tells for
// certain is the order of the events: a write after the last close of a writer means a writer is
// still at it. A writer on another machine (a share mounted from it) leaves no trace here. Holds no
// Qt object tied to a thread: it is drained by whoever asks, one call at a time.
class FolderEvents {
public:
    // How a name came to be in the folder, as far as the events tell.
    enum class Origin {
        Unknown, // there before the watch, or its events were lost
        Created, // created here since the watch began: its writer's close is told under its name
        Elsewhere, // moved or linked in from elsewhere, or taking the name of a removed file whose
                   // writer was not seen to finish: its writer may write under another name
    };
    // What the events told of one name of the folder.
    struct File {
        Origin origin = Origin::Unknown;
        bool closedWritten = false; // a writer closed it, and nothing wrote into it since
        bool written = false;       // something wrote into it since the last close of a writer
        quint64 lastChange = 0;     // the event that last wrote, created or moved it in: equal, not changed since
        quint64 born = 0;           // the event that created it or moved it in: equal, the same file
        // Renamed over a file of the folder (a tool that rewrites a file aside and renames it over
        // the name): the event that brought the file it took the place of; 0 for none.
        quint64 replaced = 0;
        bool wroteHere = false;     // a write came under this name since it came
        // Its writer was seen to finish with it: the last writer's close came after every write, and
        // that writer is the one that brought it (created here), or one that wrote it under this name.
        bool seenClosed() const
        {
            return closedWritten && !written && (origin == Origin::Created || wroteHere);
        }
    };

    // Starts watching folder; watching() tells whether the kernel granted it (it may refuse over its
    // limits on watches or instances). sequence numbers the events across watches, so that the
    // order in which files came in holds when a watch starts again.
    FolderEvents(const QByteArray& folder, quint64& sequence);
    ~FolderEvents();
    FolderEvents(const FolderEvents&) = delete;
    FolderEvents& operator=(const FolderEvents&) = delete;

    bool watching() const { return fd_ >= 0; }

    // Whether folder still names the folder watched: a file system mounted over it, or the folder
    // replaced, hides from the watch everything written there.
    bool watches(const QByteArray& folder) const;

    // Reads what happened since the last call, without waiting. When the kernel's queue overflowed,
    // what was told of each name's writer no longer holds (its origin becomes Unknown), but each
    // name keeps its born: whoever reads it checks that the name still holds the same file. Answers
    // false when events were lost, or the folder itself went away (then watching() is false).
    bool drain();

    // What the events told of that name; nullptr when they told nothing.
    const File* of(const QByteArray& name) const;

private:
    int fd_ = -1;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    quint64& sequence_;
    QHash<QByteArray, File> files_;
    // A rename comes as a pair with one cookie, possibly over two drains: the name moved in keeps
    // what was known of the one moved out.
    QHash<uint32_t, File> moving_;
    // Names whose file went while a writer was still at it: its last close may yet come under the
    // name, and must not pass for the close of a new file given that name.
    QSet<QByteArray> lateClose_;
};
