#pragma once

#include "photographer/shoot/camera_files.h"
#include "photographer/shoot/camera_order.h"

#include <QByteArray>
#include <QHash>
#include <QSet>

#include <list>
#include <optional>
#include <vector>

// Where each camera file of the watched folder goes in the queue, from how it came:
// - a shot that lands on its own goes in the order it landed, whatever its date says: a tethering
//   tool that dates each file with the camera's clock, whatever that clock's offset, delivers one
//   shot at a time; its body's shots land with one lag from their camera's date, each taken after
//   the one before, and are known by it even while a copy forms or files found at the start wait;
// - files that land together with the camera's dates kept (a card copied in) form a batch that
//   keeps the place of its first file until its last is filed; the shots that landed during the
//   copy wait behind the whole card; the batch goes once its copy has ended, in the order
//   camera_order proposes;
// - files there before the watch began, and files the events lost track of (their arrival among
//   each other unknown), form batches the same way;
// - a file a tool rewrote aside and renamed over the name before any look saw it keeps the name's
//   place, and goes with a copy forming since then, its camera's date being lost.
// Each file's arrival and whether it came with a copy are judged once, but a file taken with a
// batch still forming leaves it once a later shot proves it tethered. Fed with facts, never files.
class Arrivals {
public:
    static constexpr qint64 kSecond = 1000000000;
    // A copy that keeps the camera's dates (a card, an archive) brings a batch, each file written in
    // whatever order the copier picks: the batch waits until no file of it has come or changed for
    // this long, so that every shot is there before the first is filed. A slow card reader pauses
    // for seconds between files. A shot that lands alone with the camera's date is as long in doubt:
    // the files landed after it wait until it is known whether a copy began with it.
    static constexpr qint64 kQuietBeforeCopies = 10 * kSecond;
    // How far apart, in milliseconds, the lags of two shots of one body may be for a tethering tool
    // that stamps the camera's date: its download's time varies, and the camera's dates are whole
    // seconds. A card's files, copied one after the other, drift apart by the time between two
    // copies less the time between two shots.
    static constexpr qint64 kLagTolerance = 3000;

    // What tells one camera file from another, and when it came, as a look sees it.
    struct Identity {
        qint64 device = 0, inode = 0;
        quint64 born = 0; // the event that created it or moved it in; 0 when none told
        quint64 replaced = 0; // FolderEvents::File::replaced
        std::optional<exif::CaptureTime> captured;
        QByteArray camera;
        quint64 landed = 0, group = 0; // for a file seen before: when it came
    };
    // When a file came, fixed once (File::landed, File::group), and how that is known.
    struct Arrival {
        enum class How {
            Kept,   // the file seen before, written on, renamed, or rewritten as the same shot: it stays
            Told,   // new, its arrival told by the events (or there before the watch)
            Listed, // new, its arrival told by the listing alone
        };
        How how = How::Told;
        quint64 landed = 0;
        quint64 group = 0;
        quint64 born = 0;
        // Renamed over a file no look saw, it took that file's place: whether that one came with a
        // copy is not known.
        bool tookName = false;
    };
    // file: a camera file new or changed since the previous look; before: what that look saw under
    // its name; sameInode: what it saw of the same file under any name. The events' numbers are
    // doubled: a file the events did not tell of came after every file listed before it (after: the
    // number the previous look ended at), and before any the events tell of later; only the watch's
    // first look finds files that were there before the watch (0).
    static Arrival arrival(const Identity& file, const Identity* before, const Identity* sameInode, bool firstLook,
                           quint64 after);

    // One camera file as one look finds it.
    struct File {
        camera_files::Entry entry;
        QByteArray key;     // the same file, look after look
        quint64 landed = 0; // its arrival, fixed: 0 for those there before the watch
        // Nonzero for the files a look found whose arrival among each other the events did not
        // tell: the same number for all of them.
        quint64 group = 0;
        camera_order::Shot shot;
        bool tookName = false; // Arrival::tookName
        // Its date kept from the camera's clock (a copier, a tethering tool): the time from that date
        // to its last change, in milliseconds; nullopt when its writer dated it.
        std::optional<qint64> lag;
        bool done = false;    // its writer is done with it as far as this look tells: its dates are final
        bool active = false;  // it came or changed since the previous look
        bool writing = false; // a writer is known to be at it
        // It changed since the previous look and no event tells that its writer is done with it: more
        // of a copy, maybe.
        bool unsettled = false;
        qint64 changedAt = 0; // wallclock::steady() of its last change
    };

    enum class Kind {
        FoundAtStart, // there before the watch began
        Card,         // landed together with the camera's dates
        LostArrival,  // landed while the events were lost
    };
    struct Batch {
        Kind kind = Kind::Card;
        quint64 place = 0; // the landing of its first file, fixed until its last file is filed
        QSet<QByteArray> members;
        qint64 since = 0; // wallclock::steady() when it formed
        qint64 lastActivity = 0;
        camera_files::Entry latest; // its file that came or changed last
        bool released = false;      // its copy has ended: its files go
        // What keeps it from going: a file a writer is at (written), else its latest file while the
        // copy is not quiet yet.
        struct CopyGoesOn {
            camera_files::Entry file;
            bool written = false;
        };
        std::optional<CopyGoesOn> goesOn;
        std::optional<camera_order::Doubts> doubts; // set by whoever first judges it released
    };
    // A file that landed alone with the camera's date: a tethered shot, filed at once, unless a file
    // landing after it soon tells that a copy began with it.
    struct Lone {
        camera_files::Entry entry;
        QByteArray key, body;
        qint64 lag = 0;
        quint64 landed = 0;
        qint64 at = 0; // wallclock::steady() when it was judged
    };
    // One unit of the queue: a file on its own, or a batch.
    struct Unit {
        quint64 place = 0;
        std::vector<size_t> files; // indices into the files arranged, in the order they go
        Batch* batch = nullptr;
        std::optional<Lone> heldBy; // a lone file landed before it that may yet be a copy's first
    };

    // The queue of files, each unit in its place. otherWritten: a file of the folder that is no
    // camera file and that a writer is at (one more file of a copy, maybe). latestFiled: by
    // camera_order::bodyOf, the latest capture time filed: a shot taken before it is no fresh
    // tethered shot.
    std::vector<Unit> arrange(const std::vector<File>& files, qint64 now,
                              const std::optional<camera_files::Entry>& otherWritten,
                              const QHash<QByteArray, exif::CaptureTime>& latestFiled);

    // Whether what the file came with is still to be known: its arrival not judged yet, or its
    // batch still forming.
    bool open(const QByteArray& key) const;

    void forget();

private:
    // A file dated by its camera, as judged.
    struct Dated {
        QByteArray key;
        qint64 lag = 0;
        quint64 landed = 0;
        camera_order::Shot shot;
        qint64 at = 0; // the look that judged it
    };
    // The lag the tethered shots of one camera land with: its latest one, or a lone file's guess.
    struct Tether {
        Dated shot;
        bool confirmed = false; // two of its shots landed apart agree
    };
    // One body name may stand for several cameras (one model without a serial number): a few lags.
    static constexpr size_t kMostTethers = 4;
    Batch* batchOf(const QByteArray& key);
    const Batch* batchOf(const QByteArray& key) const;
    Batch* forming();
    Batch& form(Kind kind, quint64 place, qint64 now);
    // files: every file of the look.
    void judge(const File& file, const std::vector<File>& files, qint64 now,
               const QHash<QByteArray, exif::CaptureTime>& latestFiled);
    // A file proved a tethered shot leaves the card it went with while the card still forms.
    void leave(const Dated& tethered, const std::vector<File>& files);
    void release(Batch& batch, const std::vector<File>& files, qint64 now,
                 const std::optional<camera_files::Entry>& otherWritten);

    std::list<Batch> batches_; // not filed yet, the earliest first: a pointer to one stays valid
    QHash<QByteArray, qint64> judged_; // each file whose arrival was judged, and the look that did
    QSet<QByteArray> copied_;          // files that landed together with another of their copy
    QHash<QByteArray, std::vector<Tether>> bodies_; // by camera_order::bodyOf
    std::vector<Lone> lones_;
};
