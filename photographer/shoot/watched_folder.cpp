#include "photographer/shoot/watched_folder.h"

#include "common/wallclock.h"
#include "photographer/shoot/folder_events.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <algorithm>

namespace capture {

namespace {

using file_readiness::Verdict;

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

WatchedFolder::Wait waitOf(file_readiness::Wait why)
{
    switch (why) {
    case file_readiness::Wait::Written:
        return WatchedFolder::Wait::Written;
    case file_readiness::Wait::NotWhole:
        return WatchedFolder::Wait::NotWhole;
    case file_readiness::Wait::Unreadable:
        return WatchedFolder::Wait::Unreadable;
    case file_readiness::Wait::UnseenWriter:
        return WatchedFolder::Wait::UnseenWriter;
    }
    return WatchedFolder::Wait::NotWhole;
}

bool isCameraFile(const QString& name)
{
    return !name.startsWith(u'.') && !isTemporary(name)
        && (name.endsWith(u".jpg", Qt::CaseInsensitive) || name.endsWith(u".jpeg", Qt::CaseInsensitive));
}

// Whether b holds the items of a in a's order, others between them.
bool within(const QByteArrayList& a, const QByteArrayList& b)
{
    qsizetype at = 0;
    for (const QByteArray& item : a) {
        at = b.indexOf(item, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

} // namespace

struct WatchedFolder::Seen {
    qint64 size = 0;
    Moment modified;
    quint64 lastChange = 0; // FolderEvents::File::lastChange
    quint64 born = 0;       // FolderEvents::File::born when it was first seen
    quint64 replaced = 0;   // FolderEvents::File::replaced when it was first seen
    // Its arrival (Candidate::landed), fixed once: events' numbers doubled, odd for a file whose
    // arrival only the listing told (after every file listed before it).
    quint64 landed = 0;
    quint64 group = 0;      // Arrivals::File::group
    bool tookName = false;  // Arrivals::Arrival::tookName
    qint64 since = 0;       // wallclock::steady() when it was first seen with this size, date and change
    qint64 lastWritten = 0; // the last look that found a writer at it
    // Standing still counts from when its writer let it go.
    qint64 stillSince() const { return std::max(since, lastWritten); }
    int unchangedCalls = 0;
    bool changedSinceFirstSight = false;
    file_readiness::Sighting sighting; // for camera files, looked at again whenever they change
    // Read only when it matters, once for each version.
    std::optional<Wholeness> wholeness;
    qint64 judged = 0; // wallclock::steady() when wholeness was read
    qint64 holding = 0; // since when it holds the queue; 0 while it does not
};

struct WatchedFolder::File {
    const camera_files::Entry* entry;
    std::shared_ptr<Seen> seen;
    QByteArray name;
    bool written = false;     // the events show a write after the last close of a writer
    bool seenClosed = false;  // the events show its writer finished with it
    // Created here while watched and written under its name: its writer's close is told. A file
    // linked in is told as created too, its bytes written before.
    bool createdHere = false;
    bool changing = false;    // a writer is at it, or it changed since the previous look
    std::optional<open_writers::Lease> lease; // the kernel's answer, asked once a look
    std::optional<Verdict> verdict; // judged once a look
    Candidate candidate() const
    {
        return {*entry, seen->unchangedCalls, false, seen->sighting.holes, seen->sighting.camera.captured,
                seen->sighting.camera.body, seen->landed};
    }
    camera_order::Shot shot() const
    {
        return {seen->sighting.camera.captured, seen->modified, name, seen->sighting.camera.body};
    }
    QByteArray key() const { return keyOf(entry->rawPath, seen->landed); }
};

// One look: what the folder holds now, and what may go.
class WatchedFolder::Look {
public:
    Look(WatchedFolder& folder, const Filed& filed, qint64 now) : folder_(folder), filed_(filed), now_(now) {}

    Result run(const std::vector<camera_files::Entry>& entries);

private:
    using Unit = Arrivals::Unit;

    void update(const std::vector<camera_files::Entry>& entries);
    // Fixes when file came, from what the events told, the file seen under its name before, and
    // the files of the previous look.
    static Arrivals::Identity identity(const Seen& file);
    std::vector<Unit> arrange();
    void judgeDoubts(Unit& unit);
    // Whether file may be taken now; writerOnly: only whether a writer is at it, its bytes unread.
    Verdict heldBack(File& file, bool writerOnly = false);
    QByteArrayList keysOf(const std::vector<const Unit*>& units) const;
    // Asks about the files of units once every one of them may go; else says what holds them.
    void ask(Question::Why why, const std::vector<const Unit*>& units);
    // Whether unit may go as far as its copy and the lone files before it tell; else says why not.
    bool mayGo(const Unit& unit);
    void holds(const camera_files::Entry& file, Wait why, qint64 since, int batch = 0);
    void holds(File& file, Wait why);
    void take(File& file);

    WatchedFolder& folder_;
    const Filed& filed_;
    const qint64 now_;
    std::vector<File> files_; // the camera files
    std::optional<camera_files::Entry> otherWritten_; // a file of the folder that is no camera file, being written
    std::optional<QSet<QByteArray>> writers_;         // /proc, read once when needed
    Result result_;
};

// What tells the file from another and when it came.
Arrivals::Identity WatchedFolder::Look::identity(const Seen& file)
{
    return {file.sighting.device, file.sighting.inode,  file.born, file.replaced, file.sighting.camera.captured,
            file.sighting.camera.body, file.landed, file.group};
}

void WatchedFolder::Look::update(const std::vector<camera_files::Entry>& entries)
{
    QHash<QPair<qint64, qint64>, std::shared_ptr<Seen>> byInode;
    for (const std::shared_ptr<Seen>& seen : std::as_const(folder_.seen_)) {
        if (seen->sighting.inode != 0)
            byInode.insert({seen->sighting.device, seen->sighting.inode}, seen);
    }
    QHash<QByteArray, std::shared_ptr<Seen>> seen;
    std::vector<Seen*> arrived; // new in this look
    bool listed = false;        // one of them at least with no event to tell when it came
    for (const camera_files::Entry& entry : entries) {
        const QByteArray name = nameOf(entry.rawPath);
        const bool camera = isCameraFile(entry.name());
        const FolderEvents::File* told = folder_.events_ ? folder_.events_->of(name) : nullptr;
        const quint64 lastChange = told ? told->lastChange : 0;
        const std::shared_ptr<Seen> before = folder_.seen_.value(entry.rawPath);
        const bool same = before && before->size == entry.size && before->modified == entry.modified
                       && before->lastChange == lastChange;
        std::shared_ptr<Seen> file = before;
        if (same) {
            ++file->unchangedCalls;
            if (camera && (file->sighting.busy || file->sighting.unreadable)) {
                const file_readiness::Sighting again = file_readiness::sight(entry.rawPath);
                file->sighting.busy = again.busy;
                file->sighting.unreadable = again.unreadable;
                if (!again.busy && !again.unreadable)
                    file->sighting = again;
            }
        } else {
            file = std::make_shared<Seen>();
            file->size = entry.size;
            file->modified = entry.modified;
            file->lastChange = lastChange;
            file->since = now_;
            if (camera) {
                file->sighting = file_readiness::sight(entry.rawPath);
                file->born = told ? told->born : 0;
                file->replaced = told ? told->replaced : 0;
                const auto sameInode = byInode.constFind({file->sighting.device, file->sighting.inode});
                const Arrivals::Identity earlier = before ? identity(*before) : Arrivals::Identity{};
                const Arrivals::Identity moved = sameInode != byInode.cend() ? identity(**sameInode) : Arrivals::Identity{};
                const Arrivals::Arrival arrival = Arrivals::arrival(
                    identity(*file), before ? &earlier : nullptr, sameInode != byInode.cend() ? &moved : nullptr,
                    folder_.looks_ == 1, folder_.lookedUpTo_);
                file->landed = arrival.landed;
                file->group = arrival.group;
                file->born = arrival.born;
                file->tookName = arrival.tookName;
                if (arrival.how == Arrivals::Arrival::How::Kept) {
                    // The same file written on keeps its place in the queue, and holds it since then,
                    // and whether it came dated by its camera, whatever its date now.
                    file->changedSinceFirstSight = true;
                    if (before && before->landed == file->landed) {
                        file->tookName = before->tookName;
                        if (!file->sighting.lag)
                            file->sighting.lag = before->sighting.lag;
                        file->holding = before->holding;
                    }
                } else {
                    arrived.push_back(file.get());
                }
                listed = listed || arrival.how == Arrivals::Arrival::How::Listed;
            }
        }
        seen.insert(entry.rawPath, file);
        const bool changing = told ? told->written : !same;
        if (camera) {
            files_.push_back({&entry, file, name, told && told->written, told && told->seenClosed(),
                              told && told->origin == FolderEvents::Origin::Created && told->wroteHere, changing,
                              std::nullopt, std::nullopt});
        } else if (changing && !otherWritten_) {
            otherWritten_ = entry;
        }
    }
    // Files that left the folder are dropped: a file written again under the same name must be
    // seen afresh.
    folder_.seen_ = std::move(seen);
    // Several files new to this look, one of them at least with no event to tell when it came:
    // their order among each other is not known.
    if (listed && arrived.size() > 1) {
        for (Seen* file : arrived)
            file->group = folder_.looks_;
    }
}

std::vector<WatchedFolder::Look::Unit> WatchedFolder::Look::arrange()
{
    std::vector<Arrivals::File> facts;
    for (File& file : files_) {
        Arrivals::File fact;
        fact.entry = *file.entry;
        fact.key = file.key();
        fact.landed = file.seen->landed;
        fact.group = file.seen->group;
        fact.shot = file.shot();
        fact.tookName = file.seen->tookName;
        fact.lag = file.seen->sighting.lag;
        fact.active = file.seen->unchangedCalls == 0;
        fact.writing = file.written;
        fact.unsettled = file.changing && !file.seenClosed && !file.written;
        fact.changedAt = now_ - file.seen->sighting.changedAgo;
        // What it came with is known once its writer is done with it (its dates are final then), as
        // far as the kernel answers, else its close, else a look that found it unchanged: asked as
        // long as that is not known.
        if (!fact.writing && folder_.arrivals_.open(fact.key))
            fact.writing = heldBack(file, true).writing;
        fact.done = !fact.writing && file.seen->size > 0
                 && (file.lease == open_writers::Lease::Free || file.seenClosed || file.seen->unchangedCalls > 0);
        facts.push_back(std::move(fact));
    }
    return folder_.arrivals_.arrange(facts, now_, otherWritten_, filed_.latest);
}

void WatchedFolder::Look::judgeDoubts(Unit& unit)
{
    if (!unit.batch || !unit.batch->released || unit.batch->doubts)
        return;
    std::vector<camera_order::Shot> shots;
    for (const size_t index : unit.files)
        shots.push_back(files_[index].shot());
    camera_order::Doubts doubts = camera_order::propose(shots, filed_.latest).doubts;
    if (doubts.any()) {
        // A shot sent again goes to the student it went to: it casts no doubt on the others' order.
        shots.clear();
        for (const size_t index : unit.files) {
            File& file = files_[index];
            if (!filed_.sentAgain(file.candidate()))
                shots.push_back(file.shot());
        }
        doubts = shots.empty() ? camera_order::Doubts{} : camera_order::propose(shots, filed_.latest).doubts;
    }
    unit.batch->doubts = doubts;
}

Verdict WatchedFolder::Look::heldBack(File& file, bool writerOnly)
{
    if (file.verdict)
        return *file.verdict;
    Seen& seen = *file.seen;
    file_readiness::Facts facts;
    facts.busy = seen.sighting.busy;
    if (!file.lease)
        file.lease = seen.sighting.busy ? open_writers::Lease::Held : folder_.lease_(file.entry->rawPath);
    facts.lease = *file.lease;
    facts.eventsWritten = file.written;
    facts.closeSeen = file.seenClosed;
    facts.createdHere = file.createdHere;
    facts.unreadable = seen.sighting.unreadable;
    facts.holes = seen.sighting.holes;
    facts.size = seen.size;
    facts.still = now_ - seen.stillSince();
    // A block of zeros found before the file had settled is looked for again once it has: an
    // unseen writer may have filled it in without changing the file's size or date.
    if (seen.wholeness && seen.wholeness->zeroBlock && facts.still >= kSettling && seen.judged - seen.stillSince() < kSettling)
        seen.wholeness.reset();
    Verdict verdict;
    for (;;) {
        facts.wholeness = seen.wholeness;
        facts.wholeAtFirstSight =
            !seen.changedSinceFirstSight && seen.wholeness && seen.wholeness->whole() && !seen.wholeness->zeroBlock;
        verdict = file_readiness::judge(facts);
        if (verdict.needsProc) {
            if (!writers_)
                writers_ = open_writers::inFolder(QFile::encodeName(folder_.folder_));
            facts.procWriter = writers_->contains(file.name);
        } else if (verdict.needsWholeness && writerOnly) {
            return verdict;
        } else if (verdict.needsWholeness) {
            seen.wholeness = file_readiness::wholenessOf(file.entry->rawPath);
            seen.judged = now_;
        } else {
            break;
        }
    }
    if (verdict.writing)
        seen.lastWritten = now_;
    file.verdict = verdict;
    return verdict;
}

void WatchedFolder::Look::holds(const camera_files::Entry& file, Wait why, qint64 since, int batch)
{
    for (File& other : files_) {
        if (other.entry->rawPath != file.rawPath)
            other.seen->holding = 0;
    }
    const bool queued = std::any_of(result_.queue.begin(), result_.queue.end(),
                                    [&](const Candidate& c) { return c.file.rawPath == file.rawPath; });
    result_.waiting = Waiting{file, why, since, int(result_.queue.size()) - (queued ? 1 : 0), batch};
}

void WatchedFolder::Look::holds(File& file, Wait why)
{
    if (file.seen->holding == 0)
        file.seen->holding = now_;
    holds(*file.entry, why, file.seen->holding);
}

void WatchedFolder::Look::take(File& file)
{
    for (File& other : files_)
        other.seen->holding = 0;
    Candidate candidate = file.candidate();
    const Verdict verdict = heldBack(file);
    candidate.stoodStill = verdict.givenUp;
    candidate.holes = file.seen->sighting.holes && !(file.seen->wholeness && file.seen->wholeness->whole());
    result_.candidate = candidate;
}

bool WatchedFolder::Look::mayGo(const Unit& unit)
{
    if (unit.batch && !unit.batch->released) {
        const Arrivals::Batch& batch = *unit.batch;
        const int count = int(unit.files.size());
        const Arrivals::Batch::CopyGoesOn& goesOn = *batch.goesOn;
        const auto member = std::find_if(unit.files.begin(), unit.files.end(), [&](size_t index) {
            return files_[index].entry->rawPath == goesOn.file.rawPath;
        });
        if (goesOn.written && member != unit.files.end())
            holds(files_[*member], Wait::Written);
        else if (goesOn.written)
            holds(goesOn.file, Wait::CopyWritten, batch.since, count);
        else
            holds(goesOn.file,
                  batch.kind == Arrivals::Kind::LostArrival    ? Wait::ArrivalLost
                  : batch.kind == Arrivals::Kind::FoundAtStart ? Wait::FoundAtStart
                                                               : Wait::Copying,
                  batch.since, count);
        return false;
    }
    if (unit.heldBy) {
        holds(unit.heldBy->entry, Wait::MaybeCopy, unit.heldBy->at);
        return false;
    }
    return true;
}

QByteArrayList WatchedFolder::Look::keysOf(const std::vector<const Unit*>& units) const
{
    QByteArrayList keys;
    for (const Unit* unit : units) {
        for (const size_t index : unit->files)
            keys << files_[index].key();
    }
    return keys;
}

void WatchedFolder::Look::ask(Question::Why why, const std::vector<const Unit*>& units)
{
    Question question;
    question.why = why;
    for (const Unit* unit : units) {
        if (!mayGo(*unit))
            return;
    }
    // Named with the students they go to, every one of them must reach its student: each is whole
    // and let go by its writer first. One given up on goes first: it is set aside, and takes nobody's turn.
    for (const Unit* unit : units) {
        for (const size_t index : unit->files) {
            File& file = files_[index];
            const Verdict verdict = heldBack(file);
            if (verdict.givenUp) {
                take(file);
                return;
            }
            if (verdict.wait) {
                holds(file, waitOf(*verdict.wait));
                return;
            }
        }
    }
    for (const Unit* unit : units) {
        if (unit->batch && unit->batch->doubts)
            question.doubts |= *unit->batch->doubts;
        for (const size_t index : unit->files) {
            question.files.push_back(files_[index].candidate());
        }
    }
    for (File& file : files_)
        file.seen->holding = 0;
    result_.question = std::move(question);
}

WatchedFolder::Result WatchedFolder::Look::run(const std::vector<camera_files::Entry>& entries)
{
    update(entries);
    std::vector<Unit> units = arrange();
    for (Unit& unit : units) {
        judgeDoubts(unit);
        for (const size_t index : unit.files)
            result_.queue.push_back(files_[index].candidate());
    }
    if (units.empty())
        return std::move(result_);
    // The files that landed before the capture started are named together before any is filed.
    if (filed_.startedAt) {
        std::vector<const Unit*> found;
        for (const Unit& unit : units) {
            if (unit.place <= *filed_.startedAt)
                found.push_back(&unit);
        }
        if (!found.empty() && !filed_.approvedAsShown(keysOf(found))) {
            ask(Question::Why::FoundAtStart, found);
            return std::move(result_);
        }
    }
    Unit& head = units.front();
    if (!mayGo(head))
        return std::move(result_);
    if (head.batch && head.batch->doubts->any() && !filed_.approvedAsShown(keysOf({&head}))) {
        ask(Question::Why::Batch, {&head});
        return std::move(result_);
    }
    File& first = files_[head.files.front()];
    const Verdict verdict = heldBack(first);
    if (verdict.wait)
        holds(first, waitOf(*verdict.wait));
    else
        take(first);
    return std::move(result_);
}

WatchedFolder::WatchedFolder(LeaseProbe lease) : lease_(lease) {}
WatchedFolder::~WatchedFolder() = default;

bool WatchedFolder::Filed::sentAgain(const Candidate& file) const
{
    return resent && resent(file);
}

void WatchedFolder::Filed::noteFiled(const QByteArray& body, const exif::CaptureTime& captured)
{
    const auto known = latest.constFind(body);
    if (known == latest.cend() || *known < captured)
        latest.insert(body, captured);
}

bool WatchedFolder::Filed::approvedAsShown(const QByteArrayList& files) const
{
    return std::any_of(approved.begin(), approved.end(), [&](const QByteArrayList& shown) { return within(files, shown); });
}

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
    // The folder watched went away, or something else took its name: files written meanwhile have
    // no history, each judged as one whose writer is not known, and that is said once watched again.
    watchLost_ = watchLost_ || events_;
    events_ = std::make_unique<FolderEvents>(folder, sequence_);
    if (!events_->watching()) {
        events_.reset();
        return;
    }
    replaced_ = replaced_ || std::exchange(watchLost_, false);
}

quint64 WatchedFolder::watchFrom(const QString& folder)
{
    const std::lock_guard lock(busy_);
    if (folder != folder_)
        forget();
    folder_ = folder;
    watch(QFile::encodeName(folder));
    lookedUpTo_ = ++sequence_;
    return 2 * lookedUpTo_;
}

WatchedFolder::Result WatchedFolder::look(const QString& folder, const Filed& filed)
{
    const std::lock_guard lock(busy_);
    if (folder != folder_)
        forget();
    folder_ = folder;
    ++looks_;
    // Listed before the events are read: a writer that comes back after the listing is told.
    const std::vector<camera_files::Entry> entries = camera_files::list(folder);
    watch(QFile::encodeName(folder));
    Result result = Look(*this, filed, wallclock::steady()).run(entries);
    lookedUpTo_ = sequence_;
    result.replaced = std::exchange(replaced_, false);
    return result;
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
    arrivals_.forget();
    looks_ = 0;
    watchLost_ = false;
    replaced_ = false;
}

} // namespace capture
