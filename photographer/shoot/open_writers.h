#pragma once

#include <QByteArray>
#include <QSet>

// Who is still writing into a folder, as this machine can tell. The kernel knows exactly whether a
// file is open for writing, but says so only to the file's owner (and root): by granting a read
// lease. For other files, the open files listed under /proc tell of the writers this user may see;
// a writer on another machine (a network share, a camera's Wi-Fi) is never seen.
namespace open_writers {

enum class Lease {
    Free,    // no process of this machine holds the file open for writing
    Held,    // some process does
    Unknown, // the kernel would not say for certain: another user's file, a file system that is not a
             // local one known to answer leases (a network share, FUSE), gone
};

// Asks the kernel by taking a read lease on the file and giving it back at once: it is granted only
// while nobody holds the file open for writing. A writer that opens it meanwhile waits those
// microseconds, and the signal that tells the lease's holder never ends the program.
Lease lease(const QByteArray& rawPath);
// The same for a file open read-only at fd.
Lease lease(int fd);

// The names of the files directly inside folder that a process holds open for writing; empty when
// /proc cannot be read. Only the links under /proc are read, never the files themselves, so that a
// stalled network file system cannot hold it up.
QSet<QByteArray> inFolder(const QByteArray& folder);

} // namespace open_writers
