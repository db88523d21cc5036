#pragma once

#include "photographer/shoot/moment.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// What a camera file's EXIF data tells, read with libexif.
namespace exif {

// A moment by the camera's own clock, read as UTC.
using CaptureTime = Moment;

// When the camera took the picture in the JPEG file open for reading at fd: its DateTimeOriginal
// with SubSecTimeOriginal. Only the head of the file, where the EXIF segment lies, is read, from its
// start whatever fd's offset. nullopt when the file carries none, or none yet (a file still being
// written), or cannot be read.
std::optional<CaptureTime> captureTime(int fd);

// What tells the camera that took a picture and when.
struct Camera {
    std::optional<CaptureTime> captured; // as captureTime answers
    QByteArray body; // its make, model and serial number where the file names them, else ""
};
// The same head of the file read once for both.
Camera cameraOf(int fd);
// The same from a file's bytes already read.
Camera cameraOf(QByteArrayView bytes);

} // namespace exif
