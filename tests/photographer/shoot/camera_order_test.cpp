/*
 * Checks the camera-order rules and the EXIF reader they depend on. The first test compares pairs
 * of shots with takenBefore, each pair in both directions. The second test gives whole lots to
 * propose and checks the order of indices it returns and the doubt flags it raises, including the
 * doubts that come from shots already filed. The last test builds JPEGs around capture-time
 * strings with exif_jpeg::withCaptureTime, writes each to a file, and reads it back with
 * exif::captureTime through the open descriptor.
 */
#include "exif_jpeg.h"
#include "photographer/shoot/camera_order.h"
#include "photographer/shoot/exif.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {

// Every time in these tests is counted in nanoseconds, so kMs is one millisecond and kSecond is
// 10^9.
constexpr qint64 kMs = 1000000;
constexpr qint64 kSecond = 1000 * kMs;
// 09/03/2026 14:30:00 UTC, an even second.
constexpr qint64 kShot = 1773066600 * kSecond;

// Splits a nanosecond count into whole seconds and the nanoseconds left over. For example, kShot +
// 250 * kMs gives {1773066600, 250000000}.
Moment at(qint64 nanoseconds)
{
    // The remainder stays below kSecond, which is 10^9, so it fits in a qint32.
    return {nanoseconds / kSecond, qint32(nanoseconds % kSecond)};
}

TEST(OrdreDeLAppareil, LHeureDePriseDeVuePuisLaDatePuisLeCompteurPuisLeNom)
{
    using camera_order::Shot;
    // none stands for a shot with no EXIF capture time. In each Shot below the capture time comes
    // first, then the file date, then the name.
    const std::optional<exif::CaptureTime> none;
    // Worked slot case: a at kShot + 1 s and b at kShot share the slot that starts on the even
    // second kShot, so their dates tie and the names decide, with IMG_0001 before IMG_0002. A date
    // of kShot + 500 ms carries a fraction, so it is not rounded into a slot.
    const struct {
        const char* what;
        Shot a;
        Shot b;
        // True when a must come strictly before b.
        bool aFirst;
    } cases[] = {
        {"the earlier date first, whatever the names", {none, at(kShot), "IMG_0002.JPG"},
         {none, at(kShot + 2 * kSecond), "IMG_0001.JPG"}, true},
        {"whole seconds in one 2-second slot are the same instant", {none, at(kShot + kSecond), "IMG_0001.JPG"},
         {none, at(kShot), "IMG_0002.JPG"}, true},
        {"the next slot is later", {none, at(kShot + 2 * kSecond), "IMG_0001.JPG"},
         {none, at(kShot + kSecond), "IMG_0002.JPG"}, false},
        {"a time with a fraction of a second stands for itself", {none, at(kShot + 500 * kMs), "IMG_0001.JPG"},
         {none, at(kShot + 400 * kMs), "IMG_0002.JPG"}, false},
        {"a slot starts on its even second", {none, at(kShot + kSecond), "B.JPG"},
         {none, at(kShot + 500 * kMs), "A.JPG"}, true},
        {"the capture time first, sub-seconds included", {at(kShot + 250 * kMs), at(kShot), "IMG_0002.JPG"},
         {at(kShot + 500 * kMs), at(kShot), "IMG_0001.JPG"}, true},
        {"the capture time before the dates a copier gave", {at(kShot + 2 * kSecond), at(kShot), "IMG_0002.JPG"},
         {at(kShot), at(kShot + 60 * kSecond), "IMG_0001.JPG"}, false},
        {"the capture time against the names of two cameras", {at(kShot + 750 * kMs), at(kShot), "DSC_0417.JPG"},
         {at(kShot + 500 * kMs), at(kShot), "IMG_9999.JPG"}, false},
        {"a capture time past 2262", {at(kShot), at(kShot), "IMG_0002.JPG"},
         {exif::CaptureTime{10413792000, 0}, at(kShot), "IMG_0001.JPG"}, true},
        {"a file date past 2262", {none, at(kShot), "IMG_0002.JPG"}, {none, Moment{10413792000, 0}, "IMG_0001.JPG"},
         true},
        {"a capture time on one side only: the counter", {at(kShot), at(kShot), "IMG_0002.JPG"},
         {none, at(kShot), "IMG_0001.JPG"}, false},
        {"a capture time on one side only: the date", {at(kShot), at(kShot + 2 * kSecond), "IMG_0001.JPG"},
         {none, at(kShot), "IMG_0002.JPG"}, false},
        {"equal capture times: the counter", {at(kShot), at(kShot), "IMG_0002.JPG"}, {at(kShot), at(kShot), "IMG_0001.JPG"}, false},
        {"the counter went round", {none, at(kShot), "IMG_9999.JPG"}, {none, at(kShot), "IMG_0001.JPG"}, true},
        {"two-digit counter went round", {none, at(kShot), "P_99.JPG"}, {none, at(kShot), "P_01.JPG"}, true},
        {"counters less than half their range apart", {none, at(kShot), "IMG_4000.JPG"},
         {none, at(kShot), "IMG_8999.JPG"}, true},
        {"counters more than half their range apart", {none, at(kShot), "IMG_9000.JPG"},
         {none, at(kShot), "IMG_3999.JPG"}, true},
        {"the prefix's case does not matter", {none, at(kShot), "img_0002.jpg"}, {none, at(kShot), "IMG_0003.JPG"}, true},
        {"other prefixes: the name", {none, at(kShot), "IMG_0001.JPG"}, {none, at(kShot), "DSC_0002.JPG"}, false},
        {"other digit counts: the name", {none, at(kShot), "IMG_10000.JPG"}, {none, at(kShot), "IMG_9999.JPG"}, true},
        {"no counter: the name", {none, at(kShot), "B.JPG"}, {none, at(kShot), "A.JPG"}, false},
        {"the same counter: the name", {none, at(kShot), "IMG_0001.jpeg"}, {none, at(kShot), "IMG_0001.JPG"}, false},
    };
    // The reversed call must give the opposite answer. So no pair in the table may compare as
    // equal, and the name is always the last tiebreak.
    for (const auto& c : cases) {
        EXPECT_EQ(camera_order::takenBefore(c.a, c.b), c.aFirst) << c.what;
        EXPECT_EQ(camera_order::takenBefore(c.b, c.a), !c.aFirst) << c.what << " (the other way round)";
    }
}

TEST(OrdreDeLAppareil, UnLotVaDansLOrdreDuCompteurDeChaqueBoitierEtDitQuandCetOrdreEstDouteux)
{
    using camera_order::Doubts;
    using camera_order::Shot;
    // prise gives a capture time and date gives a file date, both as whole seconds from kShot, so
    // a negative count falls before kShot.
    const auto prise = [](qint64 secondes) { return std::optional<exif::CaptureTime>(at(kShot + secondes * kSecond)); };
    const auto date = [](qint64 secondes) { return at(kShot + secondes * kSecond); };
    const std::optional<exif::CaptureTime> sans;
    // Body identifiers made of fields joined by \x1f. canon and autre differ only in their last
    // field, which makes them two bodies. sansSerie has nothing after its last separator, so two
    // bodies of that model cannot be told apart by it.
    const QByteArray canon = "Canon\x1f" "EOS\x1f" "1";
    const QByteArray autre = "Canon\x1f" "EOS\x1f" "2";
    const QByteArray sansSerie = "Canon\x1f" "EOS\x1f";
    const struct {
        const char* what;
        std::vector<Shot> shots;
        QStringList order;
        // Only the flags named in each designated initializer are expected to be set; every other
        // flag must stay false.
        Doubts doubts;
    } cases[] = {
        {"one body: its counter, going round", {{prise(3), date(0), "IMG_0001.JPG", canon},
                                                {prise(1), date(0), "IMG_9999.JPG", canon},
                                                {prise(2), date(0), "IMG_0000.JPG", canon}},
         {"IMG_9999.JPG", "IMG_0000.JPG", "IMG_0001.JPG"}, {}},
        {"a clock set back an hour after the second shot: the counter, in doubt",
         {{prise(0), date(0), "IMG_0001.JPG", canon}, {prise(60), date(0), "IMG_0002.JPG", canon},
          {prise(120 - 3600), date(0), "IMG_0003.JPG", canon}, {prise(180 - 3600), date(0), "IMG_0004.JPG", canon}},
         {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG", "IMG_0004.JPG"}, {.clockChanged = true}},
        {"a counter reset, the clock going on: the clock, in doubt",
         {{prise(30), date(0), "IMG_0001.JPG", canon}, {prise(40), date(0), "IMG_0002.JPG", canon},
          {prise(0), date(0), "IMG_0417.JPG", canon}, {prise(10), date(0), "IMG_0418.JPG", canon}},
         {"IMG_0417.JPG", "IMG_0418.JPG", "IMG_0001.JPG", "IMG_0002.JPG"}, {.counterWentBack = true}},
        {"two bodies three minutes apart: each its counter, merged by the clocks, in doubt",
         {{prise(0), date(0), "IMG_0001.JPG", canon}, {prise(-179), date(0), "IMG_0501.JPG", autre},
          {prise(10), date(0), "IMG_0002.JPG", canon}, {prise(-169), date(0), "IMG_0502.JPG", autre}},
         {"IMG_0501.JPG", "IMG_0502.JPG", "IMG_0001.JPG", "IMG_0002.JPG"}, {.twoBodies = true}},
        {"two bodies of one model without serial, their counters interleaved: the clock, in doubt",
         {{prise(0), date(0), "IMG_0101.JPG", sansSerie}, {prise(4), date(0), "IMG_0102.JPG", sansSerie},
          {prise(2), date(0), "IMG_0601.JPG", sansSerie}, {prise(6), date(0), "IMG_0602.JPG", sansSerie}},
         {"IMG_0101.JPG", "IMG_0601.JPG", "IMG_0102.JPG", "IMG_0602.JPG"}, {.twoBodies = true}},
        {"without EXIF, the counter's prefix tells the bodies", {{sans, date(0), "IMG_0002.JPG"},
                                                                {sans, date(0), "DSC_0001.JPG"}},
         {"DSC_0001.JPG", "IMG_0002.JPG"}, {.twoBodies = true}},
        {"without EXIF, dates the copy kept that agree with the counter: the counter",
         {{sans, date(10), "IMG_0003.JPG"}, {sans, date(0), "IMG_0001.JPG"}, {sans, date(1), "IMG_0002.JPG"}},
         {"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG"}, {}},
        {"without EXIF, a counter reset: the dates, in doubt",
         {{sans, date(20), "IMG_0001.JPG"}, {sans, date(30), "IMG_0002.JPG"}, {sans, date(0), "IMG_0057.JPG"},
          {sans, date(10), "IMG_0058.JPG"}},
         {"IMG_0057.JPG", "IMG_0058.JPG", "IMG_0001.JPG", "IMG_0002.JPG"}, {.counterWentBack = true}},
        {"without EXIF, two bodies of one prefix, interleaved: the dates, in doubt",
         {{sans, date(0), "IMG_0101.JPG"}, {sans, date(8), "IMG_0102.JPG"}, {sans, date(4), "IMG_0601.JPG"},
          {sans, date(12), "IMG_0602.JPG"}},
         {"IMG_0101.JPG", "IMG_0601.JPG", "IMG_0102.JPG", "IMG_0602.JPG"}, {.twoBodies = true}},
        {"no counter: the dates, then the names", {{sans, date(2), "A.JPG"}, {sans, date(0), "C.JPG"},
                                                   {sans, date(0), "B.JPG"}},
         {"B.JPG", "C.JPG", "A.JPG"}, {}},
        {"capture times past 2262 sort as they say", {{exif::CaptureTime{253402300799, 0}, date(0), "A.JPG"},
                                                      {exif::CaptureTime{10413792000, 0}, date(0), "B.JPG"}},
         {"B.JPG", "A.JPG"}, {}},
    };
    // propose returns indices into the shots it was given. They are mapped back to file names so
    // they can be compared with the expected order.
    for (const auto& c : cases) {
        const camera_order::Proposal proposal = camera_order::propose(c.shots);
        QStringList names;
        for (const size_t index : proposal.order)
            names << QString::fromLatin1(c.shots[index].name);
        EXPECT_EQ(names, c.order) << c.what;
        EXPECT_EQ(proposal.doubts, c.doubts) << c.what;
    }
    // Shots of a body taken before one of it already filed: the students in between may have
    // the wrong pictures.
    const std::vector<Shot> card{{prise(0), date(0), "IMG_0001.JPG", canon}, {prise(5), date(0), "IMG_0002.JPG", canon}};
    // The second argument pairs a body with a capture time already filed. The card's first shot,
    // at +0 s, is earlier than the filed +3 s, so the lot is flagged.
    EXPECT_EQ(camera_order::propose(card, {{canon, *prise(3)}}).doubts, Doubts{.takenBefore = true});
    // A filed time equal to the earliest shot, +0 s, raises no doubt, so only a strictly earlier
    // shot is flagged.
    EXPECT_FALSE(camera_order::propose(card, {{canon, *prise(0)}}).doubts.any());
    EXPECT_FALSE(camera_order::propose(card, {{autre, *prise(60)}}).doubts.any()) << "another body's clock says nothing";
}

// A small JPEG written by Qt's encoder with no EXIF segment. It serves as the "no EXIF" case and
// as the base that withCaptureTime adds a capture time to.
QByteArray plainJpeg()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, "jpeg"));
    return bytes;
}

TEST(HeureDePriseDeVue, LueDansLesDonneesExifDeLEnTete)
{
    // The segment test at the end of the table depends on the encoder's first segment being JFIF,
    // so the test stops here if it is not.
    const QByteArray plain = plainJpeg();
    ASSERT_EQ(plain.left(4), QByteArray("\xFF\xD8\xFF\xE0", 4)) << "the writer starts with a JFIF segment";
    const qint64 shotAt = kShot + 5 * kSecond; // what the camera's clock said: 09/03/2026 14:30:05
    const QByteArray shot = exif_jpeg::withCaptureTime(plain, "2026:03:09 14:30:05", "25");
    // The sub-seconds string is read as the digits of a decimal fraction. "25" gives 250 ms, "375"
    // gives 375 ms, and "5  " gives 500 ms once the blanks are dropped. Nine digits "999999999"
    // give kSecond - 1. An empty or non-digit string leaves the whole second.
    const struct {
        const char* what;
        QByteArray bytes;
        std::optional<exif::CaptureTime> captured;
    } cases[] = {
        {"hundredths", shot, at(shotAt + 250 * kMs)},
        {"thousandths", exif_jpeg::withCaptureTime(plain, "2026:03:09 14:30:05", "375"), at(shotAt + 375 * kMs)},
        {"tenths padded with blanks", exif_jpeg::withCaptureTime(plain, "2026:03:09 14:30:05", "5  "),
         at(shotAt + 500 * kMs)},
        {"no sub-seconds", exif_jpeg::withCaptureTime(plain, "2026:03:09 14:30:05", ""), at(shotAt)},
        {"sub-seconds that are not digits", exif_jpeg::withCaptureTime(plain, "2026:03:09 14:30:05", "ab"), at(shotAt)},
        {"nine digits of sub-seconds", exif_jpeg::withCaptureTime(plain, "2026:03:09 14:30:05", "999999999"),
         at(shotAt + kSecond - 1)},
        {"a clock past 2262", exif_jpeg::withCaptureTime(plain, "2300:01:01 00:00:00", "5"),
         exif::CaptureTime{10413792000, 500000000}},
        {"the last moment EXIF can write", exif_jpeg::withCaptureTime(plain, "9999:12:31 23:59:59", ""),
         exif::CaptureTime{253402300799, 0}},
        {"after a JFIF segment, its date at the end of a segment that ends past 64 KiB",
         exif_jpeg::withCaptureTime(plain, "2026:03:09 14:30:05", "25", 65420, true), at(shotAt + 250 * kMs)},
        {"a date left blank by the camera", exif_jpeg::withCaptureTime(plain, "    :  :     :  :  ", ""), {}},
        {"no EXIF data", plain, {}},
        {"still being written, cut in its EXIF segment", shot.left(60), {}},
        {"empty", QByteArray(), {}},
    };
    // One file is written and read again for each case, so the reader sees each case's bytes
    // alone.
    QTemporaryDir dir;
    for (const auto& c : cases) {
        // Truncate keeps a shorter case, such as the 60-byte cut or the empty one, from keeping
        // the tail of the case before it.
        QFile file(dir.filePath("IMG_0001.JPG"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        file.seek(file.size()); // read from its start whatever the offset
        // captureTime is given the raw descriptor rather than the QFile. A blank date, a cut
        // segment, no EXIF at all or an empty file must each give an empty optional.
        EXPECT_EQ(exif::captureTime(file.handle()), c.captured) << c.what;
        file.close();
    }
}

} // namespace
