#include "photographer/shoot/watched_folder.h"

#include "common/wallclock.h"
#include "photographer/shoot/camera_order.h"
#include "photographer/shoot/folder_events.h"
#include "photographer/shoot/open_writers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <limits>

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace capture {

namespace {

using Origin = FolderEvents::Origin;

// A date set this long before the file's last change was not written with the bytes: a copier kept
// it. Beyond a FAT drive's 2 seconds and a slow writer's pauses.
constexpr qint64 kDateKeptBefore = 5 * WatchedFolder::kSecond;

// Files that cameras, card readers, browsers and office programs leave while they write.
bool isTemporary(const QString& name)
{
    static const QStringList endings = {QStringLiteral(".tmp"), QStringLiteral("~"), QStringLiteral(".part"),
                                        QStringLiteral(".crdownload")};
    for (const QString& ending : endings) {
        if (name.endsWith(ending, Qt::CaseInsensitive))
            return true;
    }
    return name.startsWith(u"~$");
}

QByteArray nameOf(const QByteArray& rawPath)
{
    return rawPath.mid(rawPath.lastIndexOf('/') + 1);
}

bool isCameraFile(const QString& name)
{
    return !name.startsWith(u'.') && !isTemporary(name)
        && (name.endsWith(u".jpg", Qt::CaseInsensitive) || name.endsWith(u".jpeg", Qt::CaseInsensitive));
}

// What the file at rawPath declares and holds, read now; nothing whole when it cannot be read.
Wholeness wholenessOf(const QByteArray& rawPath)
{
    const int fd = ::open(rawPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {};
    struct stat info {};
    const Wholeness found = ::fstat(fd, &info) == 0 ? wholeness(fd, qint64(info.st_size)) : Wholeness{};
    ::close(fd);
    return found;
}

} // namespace

struct WatchedFolder::Seen {
    qint64 size = 0;
    Moment modified;
    quint64 lastChange = 0; // FolderEvents::File::lastChange
    quint64 landed = 0;     // FolderEvents::File::born, kept when the events are lost
    qint64 since = 0;       // wallclock::steady() when it was first seen with this size, date and change
    qint64 lastWritten = 0; // the last call that found a writer at it
    // Standing still counts from when its writer let it go.
    qint64 stillSince() const { return std::max(since, lastWritten); }
    int unchangedCalls = 0;
    // For camera files, looked at again whenever its size or date change.
    bool holes = false;
    bool keptDate = false;   // its date was set well before its last change: a copy that keeps dates
    qint64 changedAgo = 0;   // how long ago its last change was, by the clock, when first seen
    bool busy = false;       // it cannot be opened without waiting for its writer
    bool unreadable = false; // its permissions forbid reading it
    exif::Camera camera;
    // Read only when it matters, once for each version.
    std::optional<Wholeness> wholeness;
    qint64 judged = 0; // wallclock::steady() when wholeness was read
    qint64 holding = 0; // since when it holds the queue; 0 while it does not
};

struct WatchedFolder::File {
    const camera_files::Entry* entry;
    std::shared_ptr<Seen> seen;
    QByteArray name;
    bool written = false;    // the events show a write after the last close of a writer
    bool seenClosed = false; // the events show its writer finished with it
    bool changing = false;   // a writer is at it, or it changed since the previous call
    Batch* batch = nullptr;  // the batch it came in, if any
    bool copied() const { return seen->landed == 0 || seen->keptDate; }
    Candidate candidate() const
    {
        return {*entry, seen->unchangedCalls, false, seen->holes, seen->camera.captured, seen->camera.body,
                seen->landed};
    }
    camera_order::Shot shot() const { return {seen->camera.captured, seen->modified, name, seen->camera.body}; }
    QByteArray key() const { return keyOf(entry->rawPath, seen->landed); }
};

struct WatchedFolder::Batch {
    QSet<QByteArray> members; // keyOf its files
    qint64 since = 0;        // wallclock::steady() when its first file was seen
    qint64 lastActivity = 0;
    bool released = false; // the copy ended: its order is fixed
    std::optional<camera_order::Doubt> doubt; // once released
};

// One call of nextCandidate: what the folder holds now, and what may go.
class WatchedFolder::Look {
public:
    Look(WatchedFolder& folder, const Filed& filed, qint64 now) : folder_(folder), filed_(filed), now_(now) {}

    std::optional<Candidate> run(const std::vector<camera_files::Entry>& entries);

private:
    // One unit of the queue: a file that landed on its own, or a batch.
    struct Unit {
        quint64 landed = 0;
        std::vector<File*> files; // in the order they go
        Batch* batch = nullptr;
    };

    void update(const std::vector<camera_files::Entry>& entries);
    static void look(const QByteArray& rawPath, Seen& file);
    void gather();
    bool copyUnderWay(const Batch& batch) const;
    std::vector<Unit> units();
    void release(Batch& batch, const std::vector<File*>& ordered);
    // Why file may not be answered now; nullopt when it may.
    std::optional<Wait> heldBack(File& file);
    bool writerSeen(const File& file);
    std::optional<Candidate> answer(std::vector<Unit>& units);
    void holds(File* file, Wait why, int behind, qint64 since = 0);

    WatchedFolder& folder_;
    const Filed& filed_;
    const qint64 now_;
    std::vector<File> files_; // the camera files
    bool othersChanging_ = false; // a file of the folder that is no camera file is being written
    std::optional<QSet<QByteArray>> writers_; // /proc, read once when needed
};

void WatchedFolder::Look::look(const QByteArray& rawPath, Seen& file)
{
    // Never waits: a writer's lease makes the open fail at once rather than hold up the tick.
    const int fd = ::open(rawPath.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    file.busy = fd < 0 && errno == EWOULDBLOCK;
    file.unreadable = fd < 0 && (errno == EACCES || errno == EPERM);
    if (fd < 0)
        return;
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
        // A copier that keeps dates sets the camera's date once the bytes are in (whatever that
        // camera's clock said, in the past or not); the change it makes is dated now. A writer of its
        // own dates its bytes as it writes them.
        const Moment modified = momentOf(info.st_mtim);
        const Moment changed = momentOf(info.st_ctim);
        file.keptDate = Moment{modified.seconds + kDateKeptBefore / kSecond, modified.nanoseconds} < changed
                     || Moment{changed.seconds + kDateKeptBefore / kSecond, changed.nanoseconds} < modified;
        // Measured on the clock the kernel dated the change by; a clock set back makes it new.
        timespec clock {};
        ::clock_gettime(CLOCK_REALTIME, &clock);
        file.changedAgo = std::max<qint64>(0, (qint64(clock.tv_sec) - changed.seconds) * kSecond);
        const off_t hole = ::lseek(fd, 0, SEEK_HOLE);
        file.holes = hole >= 0 && hole < info.st_size;
    }
    file.camera = exif::cameraOf(fd);
    ::close(fd);
}

void WatchedFolder::Look::update(const std::vector<camera_files::Entry>& entries)
{
    QHash<QByteArray, std::shared_ptr<Seen>> seen;
    for (const camera_files::Entry& entry : entries) {
        const QByteArray name = nameOf(entry.rawPath);
        const FolderEvents::File* told = folder_.events_ ? folder_.events_->of(name) : nullptr;
        const quint64 lastChange = told ? told->lastChange : 0;
        const std::shared_ptr<Seen> before = folder_.seen_.value(entry.rawPath);
        const bool same = before && before->size == entry.size && before->modified == entry.modified
                       && before->lastChange == lastChange;
        std::shared_ptr<Seen> file = before;
        if (same) {
            ++file->unchangedCalls;
        } else {
            file = std::make_shared<Seen>();
            file->size = entry.size;
            file->modified = entry.modified;
            file->lastChange = lastChange;
            file->since = now_;
            file->landed = told ? told->born : before ? before->landed : 0;
            // The same file written on keeps its place in the queue; a new one under its name does not.
            if (before && before->landed == file->landed)
                file->holding = before->holding;
        }
        const bool camera = isCameraFile(entry.name());
        if (camera && (!same || file->busy || file->unreadable))
            look(entry.rawPath, *file);
        seen.insert(entry.rawPath, file);
        const bool changing = told ? told->written : !same;
        if (camera)
            files_.push_back({&entry, file, name, told && told->written, told && told->seenClosed(), changing});
        else
            othersChanging_ = othersChanging_ || changing;
    }
    // Files that left the folder are dropped: a file written again under the same name must be
    // seen afresh.
    folder_.seen_ = std::move(seen);
}

// Every copied file belongs to a batch: the one it joined, else the batch still forming.
void WatchedFolder::Look::gather()
{
    std::list<Batch>& batches = folder_.batches_;
    QSet<QByteArray> present;
    for (const File& file : files_)
        present.insert(file.key());
    for (Batch& batch : batches)
        batch.members.intersect(present);
    std::erase_if(batches, [](const Batch& batch) { return batch.members.isEmpty(); });
    for (File& file : files_) {
        const QByteArray key = file.key();
        const auto joined =
            std::find_if(batches.begin(), batches.end(), [&](const Batch& b) { return b.members.contains(key); });
        if (joined != batches.end()) {
            if (!joined->released && file.seen->unchangedCalls == 0)
                joined->lastActivity = now_;
            file.batch = &*joined;
            continue;
        }
        if (!file.copied())
            continue;
        if (batches.empty() || batches.back().released)
            batches.push_back({{}, now_, 0, false, std::nullopt});
        Batch& forming = batches.back();
        forming.members.insert(key);
        file.batch = &forming;
        // Seen for the first time, a file tells by its change time how long the copy has been quiet.
        const qint64 changed = file.seen->unchangedCalls == 0 && file.seen->landed == 0
            ? now_ - file.seen->changedAgo : now_;
        forming.lastActivity = std::max(forming.lastActivity, changed);
    }
}

// A file of the folder still written that may be one more file of the copy: any file a writer is
// at, but a shot that landed whole on its own.
bool WatchedFolder::Look::copyUnderWay(const Batch& batch) const
{
    if (now_ - batch.lastActivity < kQuietBeforeCopies || othersChanging_)
        return true;
    return std::any_of(files_.begin(), files_.end(), [&](const File& file) {
        return file.changing && file.batch != &batch && !file.seenClosed;
    });
}

void WatchedFolder::Look::release(Batch& batch, const std::vector<File*>& ordered)
{
    batch.released = true;
    const auto doubtOf = [&](bool resentToo) {
        std::vector<camera_order::Shot> shots;
        for (File* file : ordered) {
            if (!resentToo && filed_.resent && filed_.resent(file->candidate()))
                continue;
            shots.push_back(file->shot());
        }
        return shots.empty() ? camera_order::Doubt::None : camera_order::doubt(shots, filed_.latest);
    };
    // A shot sent again goes to the student it went to: it casts no doubt on the others' order.
    batch.doubt = doubtOf(true);
    if (*batch.doubt != camera_order::Doubt::None)
        batch.doubt = doubtOf(false);
}

std::vector<WatchedFolder::Look::Unit> WatchedFolder::Look::units()
{
    std::vector<Unit> units;
    QHash<const Batch*, size_t> unitOf;
    for (File& file : files_) {
        if (!file.batch) {
            units.push_back({file.seen->landed, {&file}, nullptr});
            continue;
        }
        const auto found = unitOf.constFind(file.batch);
        Unit& unit = found != unitOf.cend() ? units[*found] : units.emplace_back(Unit{file.seen->landed, {}, file.batch});
        if (found == unitOf.cend())
            unitOf.insert(file.batch, units.size() - 1);
        unit.files.push_back(&file);
        unit.landed = std::min(unit.landed, file.seen->landed);
    }
    for (Unit& unit : units) {
        if (!unit.batch)
            continue;
        std::vector<camera_order::Shot> shots;
        for (const File* file : unit.files)
            shots.push_back(file->shot());
        std::vector<File*> ordered;
        for (const size_t index : camera_order::batchOrder(shots))
            ordered.push_back(unit.files[index]);
        unit.files = std::move(ordered);
    }
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.landed < b.landed; });
    return units;
}

bool WatchedFolder::Look::writerSeen(const File& file)
{
    if (file.written)
        return true;
    if (file.seenClosed)
        return false;
    if (!writers_)
        writers_ = open_writers::inFolder(QFile::encodeName(folder_.folder_));
    return writers_->contains(file.name);
}

std::optional<WatchedFolder::Wait> WatchedFolder::Look::heldBack(File& file)
{
    Seen& seen = *file.seen;
    const open_writers::Lease lease = seen.busy ? open_writers::Lease::Held : folder_.lease_(file.entry->rawPath);
    // The kernel's answer is exact; where it gives none, the events and /proc tell what they saw.
    const bool unknown = lease == open_writers::Lease::Unknown;
    if (lease == open_writers::Lease::Held || (unknown && writerSeen(file))) {
        seen.lastWritten = now_;
        return Wait::Written;
    }
    const qint64 still = seen.stillSince();
    if (now_ - still >= kStillBeforeCutShort)
        return std::nullopt;
    if (seen.unreadable)
        return Wait::Unreadable;
    if (seen.holes || seen.size > kLargestCameraFile)
        return Wait::NotWhole;
    const bool settled = now_ - still >= kSettling;
    // A block of zeros found before the file had settled is looked for again once it has: an
    // unseen writer may have filled it in without changing the file's size or date.
    if (!seen.wholeness || (seen.wholeness->zeroBlock && settled && seen.judged - still < kSettling)) {
        seen.wholeness = wholenessOf(file.entry->rawPath);
        seen.judged = now_;
    }
    if (!seen.wholeness->whole())
        return Wait::NotWhole;
    if ((seen.wholeness->zeroBlock || (unknown && !file.seenClosed)) && !settled)
        return Wait::NotWhole;
    return std::nullopt;
}

// Notes that file holds the queue (nullptr: none does), since `since` when given.
void WatchedFolder::Look::holds(File* file, Wait why, int behind, qint64 since)
{
    for (File& other : files_) {
        if (&other != file)
            other.seen->holding = 0;
    }
    if (!file)
        return;
    if (file->seen->holding == 0)
        file->seen->holding = now_;
    folder_.waiting_ = Waiting{*file->entry, why, since ? since : file->seen->holding, behind};
}

std::optional<WatchedFolder::Candidate> WatchedFolder::Look::answer(std::vector<Unit>& units)
{
    for (const Unit& unit : units) {
        for (const File* file : unit.files)
            folder_.queue_.push_back(file->candidate());
    }
    if (units.empty())
        return std::nullopt;
    Unit& head = units.front();
    const int behind = int(folder_.queue_.size()) - 1;
    if (head.batch && !head.batch->released) {
        if (copyUnderWay(*head.batch)) {
            // A file a writer is at is said as such: the end of the copy is not all it waits for.
            File& first = *head.files.front();
            if (heldBack(first) == Wait::Written)
                holds(&first, Wait::Written, behind);
            else
                holds(&first, Wait::Copying, behind, head.batch->since);
            return std::nullopt;
        }
        release(*head.batch, head.files);
    }
    if (head.batch && *head.batch->doubt != camera_order::Doubt::None
        && !std::all_of(head.files.begin(), head.files.end(),
                        [&](const File* file) { return filed_.approved.contains(file->key()); })) {
        holds(nullptr, Wait::Copying, 0);
        Question question;
        question.why = *head.batch->doubt == camera_order::Doubt::TwoBodies ? Question::Why::TwoBodies
                     : *head.batch->doubt == camera_order::Doubt::ClockChanged ? Question::Why::ClockChanged
                                                                               : Question::Why::TakenBefore;
        for (const File* file : head.files)
            question.files.push_back(file->candidate());
        folder_.question_ = std::move(question);
        return std::nullopt;
    }
    File& first = *head.files.front();
    if (const std::optional<Wait> why = heldBack(first)) {
        holds(&first, *why, behind);
        return std::nullopt;
    }
    holds(nullptr, Wait::NotWhole, 0);
    Candidate candidate = first.candidate();
    candidate.stoodStill = now_ - first.seen->stillSince() >= kStillBeforeCutShort;
    candidate.holes = first.seen->holes && !(first.seen->wholeness && first.seen->wholeness->whole());
    return candidate;
}

std::optional<WatchedFolder::Candidate> WatchedFolder::Look::run(const std::vector<camera_files::Entry>& entries)
{
    update(entries);
    gather();
    std::vector<Unit> queue = units();
    return answer(queue);
}

WatchedFolder::WatchedFolder(LeaseProbe lease) : lease_(lease) {}
WatchedFolder::~WatchedFolder() = default;

QByteArray WatchedFolder::keyOf(const Candidate& file)
{
    return keyOf(file.file.rawPath, file.landed);
}

QByteArray WatchedFolder::keyOf(const QByteArray& rawPath, quint64 landed)
{
    return rawPath + '\0' + QByteArray::number(landed);
}

void WatchedFolder::watch(const QByteArray& folder)
{
    if (events_ && events_->watching() && events_->watches(folder)) {
        events_->drain();
        if (events_->watching())
            return;
    }
    // Files written while the folder was not the one watched have no history: each is judged as
    // one whose writer is not known.
    watchedAgain_ = events_ && events_->watching();
    events_ = std::make_unique<FolderEvents>(folder, sequence_);
    if (!events_->watching())
        events_.reset();
}

quint64 WatchedFolder::watchFrom(const QString& folder)
{
    const std::lock_guard lock(busy_);
    if (folder != folder_)
        forget();
    folder_ = folder;
    watch(QFile::encodeName(folder));
    return sequence_;
}

std::optional<WatchedFolder::Candidate> WatchedFolder::nextCandidate(const QString& folder, const Filed& filed)
{
    const std::lock_guard lock(busy_);
    if (folder != folder_)
        forget();
    folder_ = folder;
    waiting_.reset();
    question_.reset();
    queue_.clear();
    watchedAgain_ = false;
    // Listed before the events are read: a writer that comes back after the listing is told.
    const std::vector<camera_files::Entry> entries = camera_files::list(folder);
    watch(QFile::encodeName(folder));
    return Look(*this, filed, wallclock::steady()).run(entries);
}

QStringList foldersWithPictures(const QString& folder)
{
    QStringList found;
    QDirIterator folders(folder, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        const QString sub = folders.next();
        for (const camera_files::Entry& entry : camera_files::list(sub)) {
            if (isCameraFile(entry.name())) {
                found << sub;
                break;
            }
        }
    }
    found.sort();
    return found;
}

void WatchedFolder::forget()
{
    folder_.clear();
    events_.reset();
    seen_.clear();
    batches_.clear();
    waiting_.reset();
    question_.reset();
    queue_.clear();
}

} // namespace capture
