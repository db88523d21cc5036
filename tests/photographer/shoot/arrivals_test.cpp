#include "photographer/shoot/arrivals.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <map>

namespace {

constexpr qint64 kMs = 1000000;
constexpr qint64 kSecond = 1000 * kMs;
// 09/03/2026 14:30:00 UTC.
constexpr qint64 kShot = 1773066600;

// A camera file landing in a simulated folder, looked at the way the shoot does: a look a second
// apart, which files the first unit's first file when nothing holds it.
class Dossier {
public:
    // A file that lands now, whole and let go by its writer: its capture time (seconds after kShot,
    // by its camera's clock) and, for a file whose date the copier or the tool kept, its lag in ms.
    void lands(const QByteArray& name, qint64 shot, std::optional<qint64> lag, const QByteArray& body = {})
    {
        Arrivals::File file;
        file.entry = {"/hot/" + name, 1000, {kShot + shot, 0}};
        file.key = name;
        file.landed = ++sequence_;
        file.shot = {Moment{kShot + shot, 0}, {kShot + shot, 0}, name, body};
        file.lag = lag;
        file.done = true;
        file.active = true;
        file.changedAt = now_;
        files_.push_back(file);
    }
    // Files that were there before the watch began.
    void wasThere(const QByteArray& name, qint64 shot)
    {
        lands(name, shot, std::nullopt);
        files_.back().landed = 0;
    }

    // One look: files the head file unless something holds it; answers what it filed.
    QByteArray look()
    {
        units_ = arrivals_.arrange(files_, now_, std::nullopt, latest_);
        for (Arrivals::File& file : files_)
            file.active = false;
        QByteArray filed;
        if (!units_.empty()) {
            const Arrivals::Unit& head = units_.front();
            const bool held = head.heldBy || (head.batch && !head.batch->released);
            if (!held) {
                filed = files_[head.files.front()].key;
                latest_[files_[head.files.front()].shot.camera] = *files_[head.files.front()].shot.captured;
                files_.erase(files_.begin() + qsizetype(head.files.front()));
            }
        }
        return filed;
    }
    void moveOn(qint64 nanoseconds) { now_ += nanoseconds; }
    qint64 now() const { return now_; }
    const std::vector<Arrivals::Unit>& units() const { return units_; }
    const std::vector<Arrivals::File>& files() const { return files_; }

private:
    Arrivals arrivals_;
    std::vector<Arrivals::File> files_;
    std::vector<Arrivals::Unit> units_;
    QHash<QByteArray, exif::CaptureTime> latest_;
    quint64 sequence_ = 0;
    qint64 now_ = 1000 * kSecond;
};

// Runs the folder for `seconds`, half a second at a time, a look every second; `at` lands what comes
// at each half second. Answers the names filed, and when each was filed after it landed.
QStringList run(Dossier& dossier, int halves, const std::function<void(int half)>& at,
                std::map<QByteArray, qint64>* waited = nullptr)
{
    QStringList filed;
    std::map<QByteArray, qint64> landed;
    for (int half = 0; half < halves; ++half) {
        const size_t before = dossier.files().size();
        at(half);
        for (size_t index = before; index < dossier.files().size(); ++index)
            landed[dossier.files()[index].key] = dossier.now();
        if (half % 2 == 0) {
            const QByteArray name = dossier.look();
            if (!name.isEmpty()) {
                filed << QString::fromLatin1(name);
                if (waited)
                    (*waited)[name] = dossier.now() - landed[name];
            }
        }
        dossier.moveOn(kSecond / 2);
    }
    return filed;
}

TEST(Arrivees, LArriveeDUnFichierEstFixeeUneFoisEtSurvitAuxEvenementsPerdus)
{
    using How = Arrivals::Arrival::How;
    const exif::CaptureTime shot{kShot, 0};
    // Seen before: inode 7, told by the event 20, queued at 40.
    const Arrivals::Identity before{1, 7, 20, 0, shot, "canon", 40, 0};
    const struct {
        const char* what;
        Arrivals::Identity file;
        bool underItsName;
        bool sameInodeSeen;
        bool firstLook;
        How how;
        quint64 landed;
    } cases[] = {
        {"written on", {1, 7, 20, 0, shot, "canon"}, true, true, false, How::Kept, 40},
        {"written on after the events were lost", {1, 7, 0, 0, shot, "canon"}, true, true, false, How::Kept, 40},
        {"rewritten aside and renamed over its name, the same shot", {1, 9, 31, 0, shot, "canon"}, true, false, false,
         How::Kept, 40},
        {"another shot under its name", {1, 9, 31, 0, exif::CaptureTime{kShot + 4, 0}, "canon"}, true, false, false,
         How::Told, 62},
        {"renamed while the events were lost", {1, 7, 0, 0, shot, "canon"}, false, true, false, How::Kept, 40},
        {"made while the events were lost, in place of another", {1, 9, 20, 0, std::nullopt, {}}, true, false, false,
         How::Listed, 2 * 50 + 1},
        {"new, told", {1, 9, 51, 0, std::nullopt, {}}, false, false, false, How::Told, 102},
        {"new, nothing told: after every file listed before", {1, 9, 0, 0, std::nullopt, {}}, false, false, false,
         How::Listed, 2 * 50 + 1},
        {"there before the watch", {1, 9, 0, 0, std::nullopt, {}}, false, false, true, How::Told, 0},
        {"rewritten aside and renamed over a file no look saw, that came at 45", {1, 9, 51, 45, shot, "canon"}, false,
         false, false, How::Told, 90},
    };
    for (const auto& c : cases) {
        const Arrivals::Arrival arrival = Arrivals::arrival(c.file, c.underItsName ? &before : nullptr,
                                                            c.sameInodeSeen ? &before : nullptr, c.firstLook, 50);
        EXPECT_EQ(arrival.how, c.how) << c.what;
        EXPECT_EQ(arrival.landed, c.landed) << c.what;
    }
}

TEST(Arrivees, UnePhotoEnConnexionDateeParLAppareilPartDesQuElleArriveQuelQueSoitLeDecalage)
{
    const struct {
        const char* what;
        qint64 offset; // the camera's clock against this computer's, in seconds
        int every;     // seconds between two shots
    } cases[] = {{"120 s behind", 120, 4}, {"an hour ahead", -3600, 4}, {"right", 0, 4}, {"a day behind", 86400, 4},
                 {"shots further apart than a copy's quiet", 120, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Dossier dossier;
        std::map<QByteArray, qint64> waited;
        // Downloaded in 1 to 2.5 s, the camera's date in whole seconds; each followed a second later
        // by a file no tool dated.
        const QStringList filed = run(dossier, 20 * c.every, [&](int half) {
            const int shot = half / (2 * c.every);
            if (half % (2 * c.every) == 3)
                dossier.lands(QByteArray("IMG_") + QByteArray::number(1000 + shot) + ".JPG", c.every * shot,
                              (c.offset * 1000) + 1000 + (shot * 700) % 1500, "canon");
            if (half % (2 * c.every) == 5 && shot >= 2)
                dossier.lands(QByteArray("P_") + QByteArray::number(shot) + ".JPG", c.every * shot + 1, std::nullopt);
        }, &waited);
        ASSERT_EQ(filed.size(), 18);
        for (const auto& [name, time] : waited)
            EXPECT_LE(time, kSecond) << name.toStdString() << " filed at the first look that saw it";
    }
}

TEST(Arrivees, DeuxBoitiersQueRienNeDistingueEnConnexionPartentDansLOrdreDArrivee)
{
    // Two bodies of one model without a serial number, tethered in turn a second apart: one clock
    // 2 minutes behind, the other an hour ahead.
    Dossier dossier;
    std::map<QByteArray, qint64> waited;
    QStringList landed;
    const QStringList filed = run(dossier, 48, [&](int half) {
        if (half % 2 == 1 && half < 40) {
            const int shot = half / 2;
            const bool first = shot % 2 == 0;
            const QByteArray name = (first ? "IMG_01" : "IMG_05") + QByteArray::number(10 + shot) + ".JPG";
            dossier.lands(name, shot, first ? 121000 + (shot % 3) * 300 : -3599000 - (shot % 3) * 300, "canon");
            landed << QString::fromLatin1(name);
        }
    }, &waited);
    EXPECT_EQ(filed.join(' ').toStdString(), landed.join(' ').toStdString());
    for (const auto& [name, time] : waited)
        EXPECT_LE(time, 3 * kSecond) << name.toStdString();
}

TEST(Arrivees, UneCarteCopieePendantLaConnexionGardeLaPlaceDeSonPremierFichier)
{
    // Tethered shots of body A every 3 s, its camera 2 minutes behind; a card copied at a file every
    // 1.5 s, its shots 30 s apart: of body A itself an hour ago, or of B by a clock an hour behind
    // or half an hour ahead; from 10 s on, or right after the first tethered shot.
    const struct {
        QByteArray body;
        qint64 clock; // when its first shot was taken, by its clock, from the tethered shots' start
        int from;     // the half second its copy starts
    } cases[] = {{"A", -3600, 20}, {"B", -3600, 20}, {"B", 1800, 20}, {"A", -3600, 3}, {"B", 1800, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString() + " " + std::to_string(c.clock) + " from " + std::to_string(c.from));
        Dossier dossier;
        int tethered = 0, copied = 0;
        QStringList before, during, cardFiles;
        const QStringList filed = run(dossier, 120, [&](int half) {
            if (half >= c.from && (half - c.from) % 3 == 0 && copied < 8) {
                ++copied;
                // Landed 1.5 s apart, shot 30 s apart: its lag changes by 28.5 s from one file to the next.
                const qint64 shot = c.clock + 30 * copied;
                const qint64 lag = qint64((c.from / 2.0 + 1.5 * (copied - 1) - shot) * 1000);
                dossier.lands(c.body + "C" + QByteArray::number(copied) + ".JPG", shot, lag, c.body);
                cardFiles << QString::fromLatin1(dossier.files().back().key);
            }
            if (half % 6 == 1) {
                ++tethered;
                dossier.lands("T" + QByteArray::number(tethered) + ".JPG", 3 * tethered, 121000 + (tethered % 3) * 400, "A");
                (copied == 0 ? before : during) << QString::fromLatin1(dossier.files().back().key);
            }
        });
        // The tethered shots that landed before the card's first file, then the whole card, then
        // those landed during the copy and after.
        EXPECT_EQ(filed.join(' ').toStdString(), (before + cardFiles + during).join(' ').toStdString());
    }
}

TEST(Arrivees, LesPhotosEnConnexionApresUnRedemarrageNeRejoignentPasCellesTrouveesAuDepart)
{
    // Tethered shots landed while the program was down, its camera an hour ahead; more land every
    // 2 s after the restart.
    Dossier dossier;
    for (int shot = 0; shot < 3; ++shot) {
        dossier.lands("IMG_000" + QByteArray::number(shot) + ".JPG", 3600 + 2 * shot, -3600000 + 1200, "A");
        auto& files = const_cast<std::vector<Arrivals::File>&>(dossier.files());
        files.back().landed = 0;
        files.back().changedAt -= (3 - shot) * 2 * kSecond;
    }
    std::map<QByteArray, qint64> waited;
    int firstFiled = -1;
    const QStringList filed = run(dossier, 60, [&](int half) {
        if (firstFiled < 0 && dossier.files().size() < 3 + size_t(half) / 4)
            firstFiled = half;
        if (half % 4 == 1 && half < 40)
            dossier.lands("IMG_01" + QByteArray::number(10 + half) + ".JPG", 3606 + half, -3600000 + 1000 + (half % 3) * 300, "A");
    });
    // Found at the start, they are asked about once quiet 10 s after their last change, whatever
    // lands meanwhile; the others go after them, in the order they landed.
    EXPECT_LE(firstFiled, 20);
    ASSERT_GE(filed.size(), 3);
    EXPECT_EQ(filed.mid(0, 4).join(' ').toStdString(), "IMG_0000.JPG IMG_0001.JPG IMG_0002.JPG IMG_0111.JPG");
    EXPECT_EQ(filed.size(), 13);
}

TEST(Arrivees, DesFichiersArrivesEnsembleAvecLeursDatesFormentUneCarte)
{
    Dossier dossier;
    // Two files of one copy in the same look, their lags 2 s apart as the shots were.
    dossier.lands("IMG_0002.JPG", 2, 3600000, "canon");
    dossier.lands("IMG_0001.JPG", 0, 3602000, "canon");
    EXPECT_EQ(dossier.look(), QByteArray()) << "the copy is waited for";
    ASSERT_EQ(dossier.units().size(), 1u);
    ASSERT_TRUE(dossier.units().front().batch);
    EXPECT_EQ(dossier.units().front().batch->kind, Arrivals::Kind::Card);
    dossier.moveOn(Arrivals::kQuietBeforeCopies);
    EXPECT_EQ(dossier.look(), "IMG_0001.JPG") << "in the camera's order once the copy is quiet";
    EXPECT_EQ(dossier.look(), "IMG_0002.JPG");
}

TEST(Arrivees, UnePhotoArriveeSeulePriseAvantUnePhotoClasseeNEstPasUnePriseEnConnexion)
{
    Dossier dossier;
    dossier.lands("IMG_0010.JPG", 100, 5000, "canon");
    EXPECT_EQ(dossier.look(), "IMG_0010.JPG");
    // Shot before the one filed, dated by the camera, alone: a copy of an older shot, asked about
    // once its copy is over.
    dossier.moveOn(20 * kSecond);
    dossier.lands("IMG_0009.JPG", 90, 35000, "canon");
    EXPECT_EQ(dossier.look(), QByteArray());
    ASSERT_TRUE(dossier.units().front().batch);
    EXPECT_EQ(dossier.units().front().batch->kind, Arrivals::Kind::Card);
}

TEST(Arrivees, LesFichiersDontLesEvenementsOntEtePerdusFormentUnLotQuiAttendLaFinDeLaCopie)
{
    Dossier dossier;
    dossier.lands("IMG_0001.JPG", 0, std::nullopt);
    EXPECT_EQ(dossier.look(), "IMG_0001.JPG");
    dossier.lands("IMG_0003.JPG", 20, std::nullopt);
    dossier.lands("IMG_0002.JPG", 10, std::nullopt);
    // Their arrival among each other unknown: after every file listed before them.
    auto& files = const_cast<std::vector<Arrivals::File>&>(dossier.files());
    files[0].group = files[1].group = 7;
    files[0].landed = files[1].landed = 3;
    dossier.lands("IMG_0004.JPG", 30, std::nullopt);
    EXPECT_EQ(dossier.look(), QByteArray()) << "never put first: their copy is waited for";
    ASSERT_EQ(dossier.units().size(), 2u);
    ASSERT_TRUE(dossier.units()[0].batch);
    EXPECT_EQ(dossier.units()[0].batch->kind, Arrivals::Kind::LostArrival);
    dossier.moveOn(Arrivals::kQuietBeforeCopies);
    EXPECT_EQ(dossier.look(), "IMG_0002.JPG") << "in the camera's order";
    EXPECT_EQ(dossier.look(), "IMG_0003.JPG");
    EXPECT_EQ(dossier.look(), "IMG_0004.JPG") << "the events told it came after them";
}

} // namespace
