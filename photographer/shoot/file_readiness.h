#pragma once

#include "photographer/shoot/exif.h"
#include "photographer/shoot/jpeg_whole.h"
#include "photographer/shoot/open_writers.h"

#include <QByteArray>

#include <optional>

// Whether one camera file may be taken now, from what the kernel says of it: whether anyone writes
// it (a read lease, the folder's events, /proc), whether it is whole, and how long it has stood
// still. Nothing here waits for a writer.
namespace file_readiness {

constexpr qint64 kSecond = 1000000000;
// A writer on a network share or a camera's Wi-Fi may stall for a minute and then go on: a file is
// given up on only when it has not changed for much longer, and nobody writes it.
constexpr qint64 kStillBeforeCutShort = 3 * 60 * kSecond;
// How long a whole file must stand unchanged when nobody can tell that its writer is done with it,
// or when it holds a block of zeros a writer may yet fill in: longer than a network writer's usual
// pause, short of the moment a wait is said.
constexpr qint64 kSettling = 3 * kSecond;
// How long a file must stand unchanged when its writer cannot be seen at all (another user's or a
// share's file, brought in under another name or there before the watch) and it gave a writer
// reason to come back: it was not whole when first seen, it changed since, or it holds blocks of
// zeros. A transfer that moves its file in and pauses before writing the rest stalls for seconds.
constexpr qint64 kUnseenWriterStill = 30 * kSecond;
// Larger than any camera writes: such a file is never read, and set aside once given up on.
constexpr qint64 kLargestCameraFile = qint64(512) * 1024 * 1024;
// A date set this long before (or after) the file's last change was not written with the bytes: a
// copier or a tethering tool kept the camera's. Beyond a FAT drive's 2 seconds and a slow writer's
// pauses.
constexpr qint64 kDateKeptBefore = 5 * kSecond;

// Why a file may not be taken yet.
enum class Wait {
    Written,      // a program writes it still
    NotWhole,     // not a whole picture yet
    Unreadable,   // it cannot be read (its permissions)
    UnseenWriter, // its writer cannot be seen: it must stand still kUnseenWriterStill
};

// What one open of a camera file tells, read without waiting for its writer.
struct Sighting {
    qint64 device = 0, inode = 0;
    bool busy = false;       // it cannot be opened without waiting for its writer (a lease held on it)
    bool unreadable = false; // its permissions forbid reading it
    bool holes = false;      // bytes never written that read as zeros
    // Its date kept by whoever brought it: how far its last change came after its date, in
    // milliseconds (a camera whose clock is ahead gives a negative lag); nullopt when its writer
    // dated it.
    std::optional<qint64> lag;
    qint64 changedAgo = 0; // how long ago its last change was, by the clock, in nanoseconds
    exif::Camera camera;
};
Sighting sight(const QByteArray& rawPath);

// What the file's markers declare and hold, read now; nothing whole when it cannot be read.
capture::Wholeness wholenessOf(const QByteArray& rawPath);

// Everything the judgement of one file rests on. The costly facts (/proc, the bytes) are read only
// when judge asks for them.
struct Facts {
    open_writers::Lease lease = open_writers::Lease::Unknown; // Unknown where the kernel does not answer for certain
    bool busy = false;
    bool eventsWritten = false; // the events show a write after the last close of a writer
    bool closeSeen = false;     // the events show its writer's close after every write, under its name
    bool createdHere = false;   // created and written in the folder while watched: its writer's close is told under its name
    std::optional<bool> procWriter; // /proc shows a process holding it open for writing
    bool unreadable = false;
    bool holes = false;
    qint64 size = 0;
    std::optional<capture::Wholeness> wholeness;
    // Read whole, without a block of zeros, at its first sighting, and unchanged since.
    bool wholeAtFirstSight = false;
    qint64 still = 0; // how long it has stood unchanged since its writer let it go, in nanoseconds
};

struct Verdict {
    std::optional<Wait> wait; // nullopt: it may be taken (whole, or given up on)
    bool givenUp = false;     // unchanged for kStillBeforeCutShort with nobody writing it
    bool needsProc = false;   // judge again with procWriter
    bool needsWholeness = false; // judge again with wholeness
    bool writing = false;     // a writer is at it
};
Verdict judge(const Facts& facts);

} // namespace file_readiness
