#pragma once

#include "photographer/shoot/exif.h"

#include <QByteArray>
#include <QHash>

#include <optional>
#include <vector>

// The order in which camera files that landed together (a card copied in with its dates kept, or
// files there before the shoot watched the folder) are filed: the order the pictures were shot in,
// so that each one reaches the student it was taken for. Shots that land one by one as they are
// taken need none of this: they go in the order they landed.
namespace camera_order {

// What tells one camera file's place from another's.
struct Shot {
    std::optional<exif::CaptureTime> captured; // when the camera took it, by the camera's clock
    Moment modified;                           // its modification time once whole
    QByteArray name;                           // its name as the file system holds it
    QByteArray camera = {};                    // the body that took it, by its EXIF data (exif::Camera::body)
};

// The instant a modification time stands for, as far as its file system can tell. A time in whole
// seconds comes from a FAT drive (2 seconds apart) or from a tool that keeps the camera's date
// (whole seconds): it stands for its whole 2-second slot, which starts on the even second at or
// before it, so that files written in the same slot by either come out equal (two files a second
// apart then go in the camera's order, the order they were shot in anyway). A time with a fraction
// of a second is this computer's own and stands for itself.
Moment instant(const Moment& modified);

// Whether a is filed before b: the camera's capture time where both files carry it, as it tells
// the order of the shots whatever the copier did to the files' dates; then the earlier instant;
// then the counter that ends the name (IMG_0042: same prefix and as many digits) allowing for it
// going round (IMG_9999 before IMG_0001: counters further apart than half their range went round,
// so the smaller comes after); then the name. The order holds pair by pair: among files of which
// only some carry a capture time it need not be transitive, so it serves to pick the next file,
// never to sort.
bool takenBefore(const Shot& a, const Shot& b);

// The body that took a shot: what its EXIF data names (make, model, serial), else the prefix of the
// counter its name ends with, whatever its case ("img_"), else "".
QByteArray bodyOf(const Shot& shot);

// The counter that ends a name's base, as written (IMG_0042.JPG: "0042"); "" when none does.
QByteArray counterText(const QByteArray& name);

// Why the order proposed for a batch is not certain, so that the photographer must say before any
// is filed. Each is what was found, not a guess at its cause.
struct Doubts {
    bool twoBodies = false;       // shots of two bodies, or two counters interleaved under one body's name
    bool counterWentBack = false; // a body's counter started again (reset, a new card) while its clock went on
    bool clockChanged = false;    // a body's clock went back or forward between two shots its counter puts in a row
    bool takenBefore = false;     // a body took one before a shot of it already filed
    bool any() const { return twoBodies || counterWentBack || clockChanged || takenBefore; }
    Doubts& operator|=(const Doubts& other);
    bool operator==(const Doubts&) const = default;
};

// The order proposed for a batch, as indices into its shots, and what makes it doubtful.
struct Proposal {
    std::vector<size_t> order;
    Doubts doubts;
};

// Each body's shots go in the order of its counter, which only the camera sets (where it went round,
// the sequence starts after the largest gap), as long as their times (the capture times where every
// shot of the body has one, else the dates the copy kept) agree with it. Where they disagree:
// - two shots the counter puts in a row have times that go back: the clock changed, and the counter
//   tells the order;
// - otherwise the times tell it: the counter started again once (a reset, a new card), or went back
//   again and again (two bodies the files do not tell apart, their counters interleaved).
// Shots without a counter go by their times, then their names. The bodies' sequences are merged by
// takenBefore of their next shots (their clocks, which may disagree: two bodies are a doubt).
// latestFiled: by bodyOf, the latest capture time filed in this shoot.
Proposal propose(const std::vector<Shot>& shots, const QHash<QByteArray, exif::CaptureTime>& latestFiled = {});

} // namespace camera_order
