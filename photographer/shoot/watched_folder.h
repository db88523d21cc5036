#pragma once

#include "photographer/shoot/arrivals.h"
#include "photographer/shoot/camera_files.h"
#include "photographer/shoot/camera_order.h"
#include "photographer/shoot/exif.h"
#include "photographer/shoot/file_readiness.h"
#include "photographer/shoot/open_writers.h"

#include <QByteArrayList>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class FolderEvents;

namespace capture {

// The folders inside folder, at any depth (links not followed), that hold camera files: the
// capture takes only the files of folder itself, so these are never filed.
QStringList foldersWithPictures(const QString& folder);

// The watched folder, looked at once a tick from the moment the shooting screen opens. Each look
// lists the folder, reads its events, and answers in one value what may be filed next, what holds
// the queue and why, or what the photographer must be asked first. The decisions have classes of
// their own: whether a file may be taken (file_readiness: what the kernel says of its writer, its
// wholeness, how long it stood still), where it goes in the queue (Arrivals: when and how it came),
// and the order of a batch and its doubts (camera_order).
class WatchedFolder {
public:
    static constexpr qint64 kSecond = file_readiness::kSecond;
    static constexpr qint64 kStillBeforeCutShort = file_readiness::kStillBeforeCutShort;
    static constexpr qint64 kQuietBeforeCopies = Arrivals::kQuietBeforeCopies;
    static constexpr qint64 kSettling = file_readiness::kSettling;
    static constexpr qint64 kUnseenWriterStill = file_readiness::kUnseenWriterStill;
    static constexpr qint64 kLargestCameraFile = file_readiness::kLargestCameraFile;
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
        // The order in which files landed, fixed once; 0 for those there before the watch.
        quint64 landed = 0;
    };

    // Why a camera file holds the queue.
    enum class Wait {
        Written,      // a program writes it still
        NotWhole,     // not a whole picture yet
        Unreadable,   // it cannot be read (its permissions)
        UnseenWriter, // nobody can see its writer: it must stand still kUnseenWriterStill
        Copying,      // the copy that brought its batch is not quiet yet: the file is the copy's latest
        CopyWritten,  // a file a program still writes keeps the copy that brought a batch going
        MaybeCopy,    // it landed alone with its camera's date: those after it wait to know whether a copy began with it
        ArrivalLost,  // its batch landed while the folder's events were lost: it waits for them all
        FoundAtStart, // it landed just before the watch began, with others named together once none changes
    };
    struct Waiting {
        camera_files::Entry file; // the file that holds the queue
        Wait why = Wait::NotWhole;
        qint64 since = 0; // wallclock::steady() when it began to hold the queue
        int behind = 0;   // the camera files that wait behind it
        int batch = 0;    // for a copy: the camera files it brought so far
    };

    // What the shoot did so far, as the shooting screen keeps it.
    struct Filed {
        // Whether a camera file is a shot filed already (a card copied in again, a shot rewritten).
        // Called off the window's thread; none is when empty.
        std::function<bool(const Candidate& file)> resent;
        QHash<QByteArray, exif::CaptureTime> latest; // by camera_order::bodyOf, the latest capture time filed
        // The lists of files the photographer let go, each by keyOf in the order it was shown.
        std::vector<QByteArrayList> approved;
        // The capture started when files had landed up to this (watchFrom): those are named together,
        // with the students they go to, before any is filed.
        std::optional<quint64> startedAt;

        // Whether file is a shot filed already, sent again: it goes to its own student, and casts
        // no doubt on the order of the others.
        bool sentAgain(const Candidate& file) const;
        // Notes a shot of body taken at captured as filed, the latest of its body if it is.
        void noteFiled(const QByteArray& body, const exif::CaptureTime& captured);
        // Whether files, in this order, are what the photographer let go: all of one list shown,
        // in its order, those filed or set aside since left out.
        bool approvedAsShown(const QByteArrayList& files) const;
    };

    // Files the photographer must accept before any of them is filed, in the order they would go.
    struct Question {
        enum class Why {
            FoundAtStart, // they landed before the capture started
            Batch,        // a batch whose order is in doubt
        };
        Why why = Why::Batch;
        camera_order::Doubts doubts; // what makes their order doubtful; none for files found at the start
        std::vector<Candidate> files;
    };

    // What one look found, made in one piece under the look's lock.
    struct Result {
        // The camera file to file next, whole or given up on; nullopt when none may be filed yet.
        std::optional<Candidate> candidate;
        std::vector<Candidate> queue;     // every camera file of the folder, in the order they go
        std::optional<Waiting> waiting;   // without a candidate: the file that holds the queue, and why
        std::optional<Question> question; // without a candidate: what to ask before any is filed
        // The folder had stopped being the one watched (a file system mounted over it, the folder
        // replaced, or removed and made again) since the last result, and is watched again from now.
        bool replaced = false;
    };

    // Looks at folder. A file someone is still writing is never answered; a file is answered whole
    // (wholeness) or given up on (unchanged for kStillBeforeCutShort, nobody writing it). Hidden
    // files and temporary files are skipped; the extension test ignores case (.jpg, .jpeg). Reads the
    // files it must judge, never waits for a writer: to be called off the window's thread.
    Result look(const QString& folder, const Filed& filed = {});

    // What identifies one file of the folder in Filed::approved.
    static QByteArray keyOf(const Candidate& file);
    static QByteArray keyOf(const QByteArray& rawPath, quint64 landed);

    // Starts watching folder (from the window's thread) and answers how far the files landed so
    // far go: a Candidate::landed at most this landed before this call.
    quint64 watchFrom(const QString& folder);

    // lease: how the kernel is asked whether anyone writes a file (open_writers::lease; a file system
    // or a user the kernel would not answer can be played with another).
    using LeaseProbe = open_writers::Lease (*)(const QByteArray& rawPath);
    explicit WatchedFolder(LeaseProbe lease = &open_writers::lease);
    ~WatchedFolder();
    WatchedFolder(const WatchedFolder&) = delete;
    WatchedFolder& operator=(const WatchedFolder&) = delete;

private:
    struct Seen;   // what earlier looks saw of one file of the folder
    struct File;   // one camera file as this look sees it
    class Look;    // one look
    void forget(); // when another folder is watched
    // Starts the watch on folder, or again when it was lost or no longer watches folder.
    void watch(const QByteArray& folder);

    const LeaseProbe lease_;
    std::mutex busy_; // one look at a time, wherever it comes from
    QString folder_;
    std::unique_ptr<FolderEvents> events_;
    quint64 sequence_ = 0;   // numbers the events, across watches
    quint64 lookedUpTo_ = 0; // sequence_ when the latest look or watchFrom ended
    quint64 looks_ = 0;      // the looks at folder_ so far
    bool watchLost_ = false; // the watch ended with the folder it watched
    bool replaced_ = false;  // found, and not yet carried by a result
    QHash<QByteArray, std::shared_ptr<Seen>> seen_; // raw path -> what earlier looks saw
    Arrivals arrivals_;
};

} // namespace capture
