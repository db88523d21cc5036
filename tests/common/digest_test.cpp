#include "common/digest.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Bytes that differ from one chunk to the next, so that a chunk read twice or skipped shows.
QByteArray counting(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 4093) & 0xff);
    return bytes;
}

QByteArray sha256(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The digest the package's list gives its installer, and sha256sum prints: taken whole, piece by
// piece as a copy writes them, or from a file read in chunks, it is the same.
TEST(Empreinte, LEmpreinteEstLeSha256DesOctetsQuelleQueSoitLaFaconDeLesLire)
{
    EXPECT_EQ(digest::fingerprint("abc"),
              (digest::Fingerprint{3, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"}));
    const Sandbox sandbox;
    constexpr qsizetype kChunk = 1 << 20;
    for (const qsizetype size : {qsizetype(0), qsizetype(1), kChunk - 1, kChunk, kChunk + 1, 3 * kChunk + 5}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = counting(size);
        const digest::Fingerprint expected{size, sha256(bytes)};
        EXPECT_EQ(digest::fingerprint(bytes), expected);

        digest::Running running;
        for (qsizetype at = 0; at < size; at += 4093)
            running.add(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(4093, size - at)));
        EXPECT_EQ(running.result(), expected);

        const QByteArray path = QFile::encodeName(sandbox.path(QStringLiteral("photo.jpg")));
        Sandbox::writeFile(QFile::decodeName(path), bytes);
        EXPECT_EQ(digest::fingerprintOf(path), expected);
        EXPECT_TRUE(digest::holds(path, expected));
        EXPECT_FALSE(digest::holds(path, digest::fingerprint(bytes + "x")));
        // Its start only, as when a file that grew is compared with what was filed of it.
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        for (const qsizetype limit : {qsizetype(0), size / 2, size, size + 10})
            EXPECT_EQ(digest::fingerprintOf(fd, limit), digest::fingerprint(bytes.left(limit))) << limit;
        ::close(fd);
    }
}

// Rows of both programs' databases written before hold BLAKE2b-256 digests: a stored fingerprint
// is recognised under either, and by nothing else than its bytes.
TEST(Empreinte, UneEmpreinteGardeeParUneVersionDAvantEstReconnue)
{
    const Sandbox sandbox;
    const QByteArray bytes = counting(5000);
    const QByteArray path = QFile::encodeName(Sandbox::writeFile(sandbox.path(QStringLiteral("photo.jpg")), bytes + "suite"));
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (const auto algorithm : {QCryptographicHash::Sha256, QCryptographicHash::Blake2b_256}) {
        SCOPED_TRACE(algorithm);
        const auto stored = [algorithm](const QByteArray& of) {
            return digest::Fingerprint{of.size(), QCryptographicHash::hash(of, algorithm).toHex()};
        };
        EXPECT_TRUE(digest::matches(bytes, stored(bytes)));
        EXPECT_FALSE(digest::matches(bytes.left(4999) + 'x', stored(bytes)));
        EXPECT_FALSE(digest::matches(bytes, digest::Fingerprint{4000, stored(bytes).digest}));
        EXPECT_TRUE(digest::begins(fd, stored(bytes)));
        EXPECT_FALSE(digest::begins(fd, stored(bytes.left(4999) + 'x')));
        EXPECT_TRUE(digest::holds(path, stored(bytes + "suite")));
        EXPECT_FALSE(digest::holds(path, stored(bytes)));
    }
    ::close(fd);
}

TEST(Empreinte, UnFichierIllisibleOuAbsentNAPasDEmpreinte)
{
    const Sandbox sandbox;
    QStringList unreadable{sandbox.path(QStringLiteral("absente.jpg"))};
    // As an FTP server's umask leaves it; root reads it anyway.
    const QString locked = Sandbox::writeFile(sandbox.path(QStringLiteral("photo.jpg")), "octets");
    ASSERT_TRUE(QFile::setPermissions(locked, QFileDevice::WriteOwner));
    if (::access(QFile::encodeName(locked).constData(), R_OK) != 0)
        unreadable << locked;
    for (const QString& path : unreadable) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_FALSE(digest::fingerprintOf(QFile::encodeName(path)).known());
        EXPECT_FALSE(digest::holds(QFile::encodeName(path), digest::fingerprint("octets")));
    }
}

} // namespace
