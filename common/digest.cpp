#include "common/digest.h"

#include <QCryptographicHash>

#include <openssl/evp.h>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace digest {

struct Running::Context {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> evp{EVP_MD_CTX_new(), &EVP_MD_CTX_free};
};

Running::Running() : context_(std::make_unique<Context>())
{
    failed_ = !context_->evp || EVP_DigestInit_ex(context_->evp.get(), EVP_sha256(), nullptr) != 1;
}

Running::~Running() = default;

void Running::add(QByteArrayView bytes)
{
    size_ += bytes.size();
    if (!failed_ && !bytes.isEmpty())
        failed_ = EVP_DigestUpdate(context_->evp.get(), bytes.data(), size_t(bytes.size())) != 1;
}

Fingerprint Running::result()
{
    unsigned char bytes[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (failed_ || EVP_DigestFinal_ex(context_->evp.get(), bytes, &length) != 1)
        return {};
    failed_ = true; // a context is finished once
    return {size_, QByteArray(reinterpret_cast<const char*>(bytes), length).toHex()};
}

namespace {

// Feeds `add` the file open as fd from its start, at most `limit` bytes when limit >= 0. The
// number of bytes read, -1 when a read fails.
template <class Add>
qint64 readFrom(int fd, qint64 limit, Add add)
{
    // Large enough for few system calls, small enough to stay in the processor's cache.
    static constexpr qint64 kChunk = 1 << 20;
    QByteArray chunk(static_cast<qsizetype>(kChunk), Qt::Uninitialized);
    qint64 size = 0;
    while (limit < 0 || size < limit) {
        const qint64 wanted = limit < 0 ? kChunk : std::min(kChunk, limit - size);
        const ssize_t got = ::pread(fd, chunk.data(), static_cast<size_t>(wanted), size);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        add(QByteArrayView(chunk.constData(), got));
        size += got;
    }
    return size;
}

// The digest both programs stored before they shared this one, which rows of their databases
// may still hold.
QByteArray earlierDigest(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Blake2b_256).toHex();
}

Fingerprint earlierFingerprintOf(int fd, qint64 limit)
{
    QCryptographicHash hash(QCryptographicHash::Blake2b_256);
    const qint64 size = readFrom(fd, limit, [&hash](QByteArrayView bytes) { hash.addData(bytes); });
    return size < 0 ? Fingerprint{} : Fingerprint{size, hash.result().toHex()};
}

} // namespace

Fingerprint fingerprint(QByteArrayView bytes)
{
    Running running;
    running.add(bytes);
    return running.result();
}

Fingerprint fingerprintOf(int fd, qint64 limit)
{
    Running running;
    return readFrom(fd, limit, [&running](QByteArrayView bytes) { running.add(bytes); }) < 0 ? Fingerprint{}
                                                                                               : running.result();
}

Fingerprint fingerprintOf(const QByteArray& rawPath)
{
    const int fd = ::open(rawPath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    const Fingerprint found = fingerprintOf(fd);
    ::close(fd);
    return found;
}

bool matches(QByteArrayView bytes, const Fingerprint& stored)
{
    return stored.known() && bytes.size() == stored.size
        && (fingerprint(bytes) == stored || earlierDigest(bytes) == stored.digest);
}

QByteArrayList storedDigestsOf(QByteArrayView bytes)
{
    return {fingerprint(bytes).digest, earlierDigest(bytes)};
}

bool begins(int fd, const Fingerprint& stored)
{
    // The earlier digest is taken only for a row that the current one does not match.
    return stored.known()
        && (fingerprintOf(fd, stored.size) == stored || earlierFingerprintOf(fd, stored.size) == stored);
}

bool holds(const QByteArray& rawPath, const Fingerprint& stored)
{
    struct stat info {};
    if (!stored.known() || ::stat(rawPath.constData(), &info) != 0 || info.st_size != stored.size)
        return false;
    const int fd = ::open(rawPath.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = begins(fd, stored);
    ::close(fd);
    return held;
}

} // namespace digest
