#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

#include <memory>

// The one digest of a file's bytes, for both programs: what tells one file from another whatever
// its name and dates (a camera file filed, a picture waiting for its place, a file of a school
// package). SHA-256, taken by libcrypto with the processor's own instructions where it has them:
// the fastest sound digest at hand, and the one a package's list gives its installer.
//
// Both programs store digests in their databases, and rows written before held BLAKE2b-256 ones:
// a stored fingerprint is compared by the rule of matches(), holds() and begins(), never by ==.
namespace digest {

// A file's size and the digest of its bytes, in lowercase hexadecimal.
struct Fingerprint {
    qint64 size = -1; // -1: the file could not be read
    QByteArray digest;
    bool known() const { return size >= 0; }
    bool operator==(const Fingerprint&) const = default;
};

Fingerprint fingerprint(QByteArrayView bytes);

// The file open as fd from its start, read in chunks: a file of any size takes little memory.
// At most `limit` bytes are read when limit >= 0 (the start of a file that may have grown).
// Unknown when a read fails.
Fingerprint fingerprintOf(int fd, qint64 limit = -1);

// The file at rawPath (its name as the file system holds it); unknown when it cannot be read.
Fingerprint fingerprintOf(const QByteArray& rawPath);

// The fingerprint of bytes as they go by, piece after piece: a copy takes it from the very
// bytes it writes, without reading them back.
class Running {
public:
    Running();
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    void add(QByteArrayView bytes);
    // Of every byte added; unknown when the digest could not be taken.
    Fingerprint result();

private:
    struct Context;
    std::unique_ptr<Context> context_;
    qint64 size_ = 0;
    bool failed_ = false;
};

// Whether the bytes are those a stored fingerprint was taken of, whatever digest it holds.
bool matches(QByteArrayView bytes, const Fingerprint& stored);

// Every digest that a stored fingerprint of these bytes may hold, the current one first: the keys
// under which an index of many stored fingerprints finds those of these bytes, where comparing
// each with matches() would take too long. A stored fingerprint found so is one of these bytes when
// its size is theirs.
QByteArrayList storedDigestsOf(QByteArrayView bytes);

// Whether the file open as fd begins with the bytes of a stored fingerprint (its first
// stored.size bytes; whether it holds more is its size's to say).
bool begins(int fd, const Fingerprint& stored);

// Whether the file at rawPath holds exactly the bytes of a stored fingerprint; one of another
// size is not read.
bool holds(const QByteArray& rawPath, const Fingerprint& stored);

} // namespace digest
