/*
 * Builds JPEG byte streams for capture tests. It makes small Qt-encoded images, and copies of a
 * JPEG with one extra segment spliced in after its start-of-image marker, or after its JFIF
 * segment. withCaptureTime has libexif serialise a little-endian EXIF block into an APP1 segment.
 * cameraFile wraps a whole thumbnail JPEG in APP1, and withPreview writes an APP2 index by hand
 * and appends the preview. Each segment's two-byte big-endian length counts itself and its
 * payload, but not its marker.
 */
#include "exif_jpeg.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <libexif/exif-data.h>

#include <cstdlib>
#include <cstring>

namespace exif_jpeg {

namespace {

// Appends one entry holding value's bytes as given, so callers add the terminating NUL of ASCII
// strings themselves. components equals the byte count, which fits the one-byte ASCII and
// UNDEFINED formats used here. The content takes its own reference to the entry, so this function
// drops its own entry and allocator references before returning, and data ends up owning the
// entry.
void add(ExifData* data, ExifTag tag, ExifFormat format, const QByteArray& value, ExifIfd ifd = EXIF_IFD_EXIF)
{
    ExifEntry* entry = exif_entry_new();
    ExifMem* mem = exif_mem_new_default();
    entry->tag = tag;
    entry->format = format;
    entry->components = static_cast<unsigned long>(value.size());
    entry->size = static_cast<unsigned int>(value.size());
    entry->data = static_cast<unsigned char*>(exif_mem_alloc(mem, entry->size));
    std::memcpy(entry->data, value.constData(), size_t(value.size()));
    exif_mem_unref(mem);
    exif_content_add_entry(data->ifd[ifd], entry);
    exif_entry_unref(entry);
}

} // namespace

QByteArray withCaptureTime(const QByteArray& jpeg, const QByteArray& dateTime, const QByteArray& subSeconds,
                           qsizetype padding, bool afterJfif, const Body& body)
{
    ExifData* data = exif_data_new();
    // Intel byte order makes the saved TIFF header and every number in it little-endian.
    exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
    if (!body.make.isEmpty())
        add(data, EXIF_TAG_MAKE, EXIF_FORMAT_ASCII, body.make + '\0', EXIF_IFD_0);
    if (!body.model.isEmpty())
        add(data, EXIF_TAG_MODEL, EXIF_FORMAT_ASCII, body.model + '\0', EXIF_IFD_0);
    // The serial goes under tag 0xa431 in the default EXIF directory, while make and model go to
    // IFD 0.
    if (!body.serial.isEmpty())
        add(data, ExifTag(0xa431), EXIF_FORMAT_ASCII, body.serial + '\0');
    // The entries are saved in the order of their tags, this one before the date.
    if (padding > 0)
        add(data, EXIF_TAG_OECF, EXIF_FORMAT_UNDEFINED, QByteArray(padding, 'x'));
    add(data, EXIF_TAG_DATE_TIME_ORIGINAL, EXIF_FORMAT_ASCII, dateTime + '\0');
    if (!subSeconds.isEmpty())
        add(data, EXIF_TAG_SUB_SEC_TIME_ORIGINAL, EXIF_FORMAT_ASCII, subSeconds + '\0');
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data, &bytes, &size);
    // payload copies the saved block, so the library's buffer and data can be released right
    // after.
    const QByteArray payload(reinterpret_cast<const char*>(bytes), qsizetype(size));
    std::free(bytes);
    exif_data_unref(data);

    // For example, a 100-byte payload gives length 102, written as 0x00 0x66; the two marker bytes
    // are not counted.
    const qsizetype length = payload.size() + 2;
    const QByteArray app1 = QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
    // The JFIF segment that the JPEG writer puts first: its length follows its marker.
    const qsizetype at = afterJfif ? 4 + ((uchar(jpeg[4]) << 8) | uchar(jpeg[5])) : 2;
    return jpeg.left(at) + app1 + jpeg.mid(at);
}

namespace {

// Encodes through a QBuffer over bytes, so the JPEG stays in memory; quality is QImageWriter's 0
// to 100 scale.
QByteArray encoded(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// A flat blue image with a yellow top-left third; it compresses small at quality 85.
QByteArray plain(const QSize& size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 90, 160));
    QPainter(&image).fillRect(0, 0, size.width() / 3, size.height() / 3, Qt::yellow);
    return encoded(image, 85);
}

} // namespace

QByteArray cameraFile()
{
    // The APP1 payload is the Exif header bytes followed directly by a 160×120 JPEG rather than a
    // TIFF block. It is inserted right after the 640×480 primary's SOI, with a length counting the
    // payload plus its own two bytes.
    const QByteArray primary = plain({640, 480});
    const QByteArray payload = QByteArray("Exif\0\0", 6) + plain({160, 120});
    const int length = int(payload.size()) + 2;
    const QByteArray app1 = QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
    return primary.left(2) + app1 + primary.mid(2);
}

QByteArray noise(const QSize& size)
{
    // Each channel is computed from x and y, so neighbouring pixels differ; quality 95 keeps most
    // of that detail.
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) % 256));
    return encoded(image, 95);
}

QByteArray withPreview(const QByteArray& jpeg, const QByteArray& preview, bool little)
{
    // number writes the low `bytes` bytes of value in the chosen order: number(8, 4) gives 08 00
    // 00 00 little-endian and 00 00 00 08 otherwise.
    const auto number = [little](quint32 value, int bytes) {
        QByteArray out;
        for (int byte = 0; byte < bytes; ++byte)
            out += char((value >> (8 * (little ? byte : bytes - 1 - byte))) & 0xFF);
        return out;
    };
    // The TIFF-like header, one directory holding the MP entries, then the two entries.
    constexpr int kEntries = 8 + 2 + 12 + 4;
    // kEntries is 26, the offset of the entry data from the TIFF header (8-byte header, 2-byte
    // count, one 12-byte field, 4-byte next offset), and kSegment = 2 + 4 + 26 + 32 = 64.
    constexpr int kSegment = 2 + 4 + kEntries + 2 * 16; // its length field counts itself
    constexpr int kTiffStart = 2 + 4 + 4;               // SOI, marker and length, "MPF\0"
    // primary is the size of the result before the preview: jpeg plus 2 marker bytes plus the 64
    // the length field counts, so a 5000-byte jpeg gives 5066, which is also where the preview
    // starts.
    const qsizetype primary = jpeg.size() + 2 + kSegment;
    QByteArray tiff = little ? QByteArray("II*\0", 4) : QByteArray("MM\0*", 4);
    tiff += number(8, 4) + number(1, 2);
    // The single field has count 32, the two 16-byte entries, which are stored at offset kEntries;
    // the next-directory offset is 0.
    tiff += number(0xB002, 2) + number(7, 2) + number(32, 4) + number(kEntries, 4) + number(0, 4);
    tiff += number(0x030000, 4) + number(quint32(primary), 4) + number(0, 4) + number(0, 4);
    // Offsets count from the TIFF header, which begins kTiffStart = 10 bytes into the file, so the
    // preview's offset is primary - 10.
    tiff += number(0x010001, 4) + number(quint32(preview.size()), 4) + number(quint32(primary - kTiffStart), 4)
          + number(0, 4);
    const QByteArray segment = QByteArray("\xFF\xE2", 2) + char(kSegment >> 8) + char(kSegment & 0xFF)
                             + QByteArray("MPF\0", 4) + tiff;
    // The result's size is primary + preview.size(), as the index states.
    return jpeg.left(2) + segment + jpeg.mid(2) + preview;
}

} // namespace exif_jpeg
