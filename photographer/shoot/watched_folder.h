#pragma once

#include "photographer/shoot/camera_files.h"
#include "photographer/shoot/exif.h"
#include "photographer/shoot/jpeg_whole.h"
#include "photographer/shoot/open_writers.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class FolderEvents;

namespace capture {

// The folders inside folder, at any depth (links not followed), that hold camera files: the
// capture takes only the files of folder itself, so these are never filed.
QStringList foldersWithPictures(const QString& folder);

// The watched folder, looked at once a tick from the moment the shooting screen opens. It decides
// whether a camera file may be taken from what the kernel answers for certain:
// - nobody writes a file any more when the kernel grants a read lease on it (it does for the
//   photographer's own files, whoever writes them), or, where it will not say, when the folder's
//   events show a writer's close after the last write of a file created here;
// - a writer is still at it when the lease is refused, when a write came after the last close, or
//   when /proc shows a process holding it open for writing;
// - a file whose writer is not known (moved or linked in, there before the watch, behind a lost
//   watch) and that the kernel will not answer for must also stand still for kSettling.
// A program that only reads a file never holds it. A file is taken once whole (every image it
// declares is there). Shots that land one after the other go in the order they landed; files that
// come with their dates kept (a card copied in) or that were there before the watch form a batch
// that waits for the copy to end, then goes in the camera's order, unless that order is in doubt:
// then the photographer is asked first (question()).
class WatchedFolder {
public:
    static constexpr qint64 kSecond = 1000000000;
    // A writer on a network share or a camera's Wi-Fi may stall for a minute and then go on: a file
    // is given up on only when it has not changed for much longer, and nobody writes it.
    static constexpr qint64 kStillBeforeCutShort = 3 * 60 * kSecond;
    // A copy that keeps the camera's dates (a card, an archive) brings a batch, each file written
    // in whatever order the copier picks: the batch waits until no file of it has come or changed
    // for this long, so that every shot is there before the first is filed. A slow card reader
    // pauses for seconds between files.
    static constexpr qint64 kQuietBeforeCopies = 10 * kSecond;
    // How long a whole file must stand unchanged when nobody can tell that its writer is done with
    // it, or when it holds a block of zeros a writer may yet fill in: longer than a network writer's
    // usual pause, short of kSayWaitingAfter so that the wait need not be said.
    static constexpr qint64 kSettling = 3 * kSecond;
    // Larger than any camera writes: such a file is never read, and set aside once given up on.
    static constexpr qint64 kLargestCameraFile = qint64(512) * 1024 * 1024;
    // A camera file holds the queue for this long before the shooting screen says which and why.
    static constexpr qint64 kSayWaitingAfter = 4 * kSecond;

    struct Candidate {
        camera_files::Entry file;
        int unchangedCalls = 0; // earlier calls in a row that found the same size and date
        // Unchanged for kStillBeforeCutShort with nobody writing it: when it is not whole, it was cut
        // short or is damaged, and the filing that refuses it tells the photographer.
        bool stoodStill = false;
        bool givenUp() const { return stoodStill; }
        // It has holes, bytes never written that read as zeros: not whole, whatever its markers
        // say. Such a file is answered only once given up on.
        bool holes = false;
        // When the camera took it, and which body, where its EXIF data says so.
        std::optional<exif::CaptureTime> captured = std::nullopt;
        QByteArray camera = {};
        quint64 landed = 0; // the order in which files landed; 0 for those there before the watch
    };

    // Why a camera file holds the queue.
    enum class Wait {
        Written,    // a program writes it still
        NotWhole,   // not a whole picture yet
        Unreadable, // it cannot be read (its permissions)
        Copying,    // it came in a copy with its dates kept, which is not finished
    };
    struct Waiting {
        camera_files::Entry file;
        Wait why = Wait::NotWhole;
        qint64 since = 0; // wallclock::steady() when it began to hold the queue
        int behind = 0;   // the camera files that wait behind it
    };

    // What this shoot filed already, as the shooting screen keeps it.
    struct Filed {
        // Whether a camera file is a shot filed already (a card copied in again, a shot rewritten): it
        // goes back to its own student and casts no doubt on the others' order. Called off the
        // window's thread; none is when empty.
        std::function<bool(const Candidate& file)> resent;
        QHash<QByteArray, exif::CaptureTime> latest;     // by camera_order::bodyOf, the latest capture time
        QSet<QByteArray> approved;                       // keyOf files the photographer let go in their order
    };

    // A batch whose camera order is in doubt: its files in the order they would go, for the
    // photographer to accept before any is filed.
    struct Question {
        enum class Why { TwoBodies, ClockChanged, TakenBefore };
        Why why = Why::TwoBodies;
        std::vector<Candidate> files;
    };

    // The camera file of folder to file next, whole or not, or nullopt when none may be filed yet.
    // A file someone is still writing (held open, or with holes) is never answered; a file is
    // answered whole (wholeness) or given up on (unchanged for kStillBeforeCutShort, nobody writing
    // it). Hidden files and temporary files are skipped; the extension test ignores case (.jpg,
    // .jpeg). Reads the files it must judge, never waits for a writer: to be called off the
    // window's thread.
    std::optional<Candidate> nextCandidate(const QString& folder, const Filed& filed = {});

    // After a call to nextCandidate that answered nothing: the camera file that holds the queue,
    // and why; nullopt when none does (an empty folder, a question to ask).
    std::optional<Waiting> waiting() const { return waiting_; }
    // After a call to nextCandidate that answered nothing: the batch the photographer must accept.
    const std::optional<Question>& question() const { return question_; }
    // After a call to nextCandidate: every camera file of the folder, in the order they go.
    const std::vector<Candidate>& queue() const { return queue_; }
    // After a call to nextCandidate: the folder had stopped being the one watched (a file system
    // mounted over it, the folder replaced), and is watched again from now.
    bool watchedAgain() const { return watchedAgain_; }

    // What identifies one file of the folder in Filed::approved.
    static QByteArray keyOf(const Candidate& file);
    static QByteArray keyOf(const QByteArray& rawPath, quint64 landed);

    // Starts watching folder (from the window's thread) and answers how far the files landed so
    // far go: a Candidate::landed at most this, or 0, landed before this call.
    quint64 watchFrom(const QString& folder);

    // lease: how the kernel is asked whether anyone writes a file (open_writers::lease; a file system
    // or a user the kernel would not answer can be played with another).
    using LeaseProbe = open_writers::Lease (*)(const QByteArray& rawPath);
    explicit WatchedFolder(LeaseProbe lease = &open_writers::lease);
    ~WatchedFolder();
    WatchedFolder(const WatchedFolder&) = delete;
    WatchedFolder& operator=(const WatchedFolder&) = delete;

    void forget(); // after the folder changes

private:
    struct Seen;   // what earlier calls saw of one file of the folder
    struct File;   // one camera file as this call sees it
    struct Batch;  // files that came together with their dates kept
    class Look;    // one call
    // Starts the watch on folder, or again when it was lost or no longer watches folder.
    void watch(const QByteArray& folder);

    const LeaseProbe lease_;
    std::mutex busy_; // one call at a time, wherever it comes from
    QString folder_;
    std::unique_ptr<FolderEvents> events_;
    quint64 sequence_ = 0;
    bool watchedAgain_ = false;
    QHash<QByteArray, std::shared_ptr<Seen>> seen_; // raw path -> what earlier calls saw
    std::list<Batch> batches_;                     // the batches not filed yet, the earliest first
    std::optional<Waiting> waiting_;
    std::optional<Question> question_;
    std::vector<Candidate> queue_;
};

} // namespace capture
