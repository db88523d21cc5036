#include "photographer/shoot/arrivals.h"

#include <algorithm>
#include <numeric>

namespace {

bool agree(qint64 a, qint64 b)
{
    return qAbs(a - b) <= Arrivals::kLagTolerance;
}

} // namespace

Arrivals::Arrival Arrivals::arrival(const Identity& file, const Identity* before, const Identity* sameInode,
                                    bool firstLook, quint64 after)
{
    using How = Arrival::How;
    if (before && before->inode == file.inode && before->device == file.device
        && (file.born == 0 || file.born == before->born))
        return {How::Kept, before->landed, before->group, before->born};
    // A tool that rewrote the shot aside and renamed it over the name (its metadata changed): the
    // same shot keeps the name's place.
    if (before && file.captured && file.captured == before->captured && file.camera == before->camera)
        return {How::Kept, before->landed, before->group, file.born};
    // A tool rewrote a file aside and renamed it over the name before any look saw it: it keeps the
    // name's place.
    if (!before && file.replaced != 0)
        return {How::Told, 2 * file.replaced, 0, file.born, true};
    if (file.born != 0 && (!before || file.born != before->born))
        return {How::Told, 2 * file.born, 0, file.born};
    // The events did not tell when it came: the same file under another name keeps its place.
    if (sameInode && file.inode != 0)
        return {How::Kept, sameInode->landed, sameInode->group, file.born};
    if (firstLook)
        return {How::Told, 0, 0, file.born};
    return {How::Listed, 2 * after + 1, 0, file.born};
}

Arrivals::Batch* Arrivals::batchOf(const QByteArray& key)
{
    for (Batch& batch : batches_) {
        if (batch.members.contains(key))
            return &batch;
    }
    return nullptr;
}

const Arrivals::Batch* Arrivals::batchOf(const QByteArray& key) const
{
    for (const Batch& batch : batches_) {
        if (batch.members.contains(key))
            return &batch;
    }
    return nullptr;
}

bool Arrivals::open(const QByteArray& key) const
{
    const Batch* batch = batchOf(key);
    return batch ? !batch->released : !judged_.contains(key);
}

Arrivals::Batch* Arrivals::forming()
{
    return batches_.empty() || batches_.back().released ? nullptr : &batches_.back();
}

Arrivals::Batch& Arrivals::form(Kind kind, quint64 place, qint64 now)
{
    Batch& batch = batches_.emplace_back();
    batch.kind = kind;
    batch.place = place;
    batch.since = now;
    batch.lastActivity = now;
    return batch;
}

// A file with the camera's date kept, its writer done with it: a tethered shot, one more file of
// the copy under way, or the second file of a copy that began with a lone one.
void Arrivals::judge(const File& file, const std::vector<File>& files, qint64 now,
                     const QHash<QByteArray, exif::CaptureTime>& latestFiled)
{
    const QByteArray body = camera_order::bodyOf(file.shot);
    const qint64 lag = *file.lag;
    std::vector<Tether>& tethers = bodies_[body];
    const Dated itself{file.key, lag, file.landed, file.shot, now};
    // A tethered shot lands with the lag of a shot of its body it was taken after: one of its
    // tethered shots, or a file that stood alone or went with a batch still forming in an earlier look.
    const auto agreeing = [&](const Dated& shot, bool certain) {
        return agree(shot.lag, lag) && camera_order::takenBefore(shot.shot, file.shot) && (certain || shot.at != now);
    };
    const auto tether = std::find_if(tethers.begin(), tethers.end(),
                                     [&](const Tether& t) { return agreeing(t.shot, t.confirmed); });
    std::vector<Dated> alike;
    for (const File& other : files) {
        const auto judged = judged_.constFind(other.key);
        if (!other.lag || other.key == file.key || judged == judged_.cend() || copied_.contains(other.key)
            || camera_order::bodyOf(other.shot) != body)
            continue;
        const Dated shot{other.key, *other.lag, other.landed, other.shot, *judged};
        const Batch* with = batchOf(other.key);
        const bool open = with ? !with->released
                               : std::any_of(lones_.begin(), lones_.end(), [&](const Lone& l) { return l.key == other.key; });
        if (open && agreeing(shot, false))
            alike.push_back(shot);
    }
    if (tether != tethers.end() || !alike.empty()) {
        // A tethered shot, and so were those: each leaves the card it went with while the card forms.
        if (tether != tethers.end())
            alike.push_back(tether->shot);
        for (const Dated& shot : alike)
            leave(shot, files);
        std::erase_if(lones_, [&](const Lone& l) { return l.body == body && agree(l.lag, lag); });
        if (tether != tethers.end())
            tethers.erase(tether);
        std::erase_if(tethers, [](const Tether& t) { return !t.confirmed; });
        tethers.insert(tethers.begin(), {itself, true});
        if (tethers.size() > kMostTethers)
            tethers.pop_back();
        return;
    }
    const auto join = [&](Batch& batch) {
        batch.members.insert(file.key);
        batch.lastActivity = now;
        batch.latest = file.entry;
    };
    if (Batch* batch = forming(); batch && file.landed >= batch->place) {
        join(*batch);
        return;
    }
    // A lone file judged in this same look landed together with this one; a lone one of this body
    // whose lag this one does not share began a copy with it.
    const auto lone = std::find_if(lones_.begin(), lones_.end(), [&](const Lone& l) {
        return l.at == now || l.body == body;
    });
    if (lone != lones_.end()) {
        // The card takes the lone file's place, even when it was filed already, and every lone file
        // landed after it goes with the card, until a shot of its body proves it tethered; one
        // landed together with this one came with the copy.
        Batch& card = form(Kind::Card, lone->landed, now);
        for (auto other = lones_.begin(); other != lones_.end();) {
            if (other->landed < card.place) {
                ++other;
                continue;
            }
            if (std::any_of(files.begin(), files.end(), [&](const File& f) { return f.key == other->key; }))
                card.members.insert(other->key);
            if (other->at == now) {
                std::erase_if(bodies_[other->body], [&](const Tether& t) { return !t.confirmed && t.shot.key == other->key; });
                copied_ << other->key << file.key;
            }
            other = lones_.erase(other);
        }
        join(card);
        return;
    }
    // Taken before a shot of its body filed already: no fresh shot, a copy of older ones.
    const auto filed = latestFiled.constFind(body);
    if (file.shot.captured && filed != latestFiled.cend() && *file.shot.captured < *filed) {
        join(form(Kind::Card, file.landed, now));
        return;
    }
    lones_.push_back({file.entry, file.key, body, lag, file.landed, now});
    std::erase_if(tethers, [](const Tether& t) { return !t.confirmed; });
    tethers.push_back({itself, false});
}

void Arrivals::leave(const Dated& tethered, const std::vector<File>& files)
{
    for (Batch& batch : batches_) {
        if (batch.released || batch.kind != Kind::Card)
            continue;
        batch.members.remove(tethered.key);
        // A card that took its place, even filed already, begins with its first file of its own.
        if (batch.place != tethered.landed)
            continue;
        std::optional<quint64> first;
        for (const File& file : files) {
            if (batch.members.contains(file.key))
                first = std::min(first.value_or(file.landed), file.landed);
        }
        if (first)
            batch.place = *first;
    }
}

void Arrivals::release(Batch& batch, const std::vector<File>& files, qint64 now,
                       const std::optional<camera_files::Entry>& otherWritten)
{
    batch.goesOn.reset();
    // A file a writer is at may be one more file of the copy, as may another that changed with no
    // word of its writer: any, but a shot that landed whole on its own. Its own files' changes are
    // the copy's activity.
    const auto written = std::find_if(files.begin(), files.end(), [&](const File& file) {
        return file.writing || (file.unsettled && !batch.members.contains(file.key));
    });
    if (written != files.end())
        batch.goesOn = Batch::CopyGoesOn{written->entry, true};
    else if (otherWritten)
        batch.goesOn = Batch::CopyGoesOn{*otherWritten, true};
    else if (now - batch.lastActivity < kQuietBeforeCopies)
        batch.goesOn = Batch::CopyGoesOn{batch.latest, false};
    else
        batch.released = true;
}

std::vector<Arrivals::Unit> Arrivals::arrange(const std::vector<File>& files, qint64 now,
                                              const std::optional<camera_files::Entry>& otherWritten,
                                              const QHash<QByteArray, exif::CaptureTime>& latestFiled)
{
    QSet<QByteArray> present;
    for (const File& file : files)
        present.insert(file.key);
    for (Batch& batch : batches_)
        batch.members.intersect(present);
    std::erase_if(batches_, [](const Batch& batch) { return batch.members.isEmpty(); });
    judged_.removeIf([&](const QHash<QByteArray, qint64>::iterator& judged) { return !present.contains(judged.key()); });
    copied_.intersect(present);
    std::erase_if(lones_, [&](const Lone& lone) { return now - lone.at >= kQuietBeforeCopies; });

    std::vector<size_t> byLanding(files.size());
    std::iota(byLanding.begin(), byLanding.end(), size_t(0));
    std::stable_sort(byLanding.begin(), byLanding.end(),
                     [&](size_t a, size_t b) { return files[a].landed < files[b].landed; });
    for (const size_t index : byLanding) {
        const File& file = files[index];
        Batch* batch = batchOf(file.key);
        if (!batch && (file.landed == 0 || file.group != 0)) {
            // There before the watch, or lost track of: with whatever batch is still forming.
            // Seen for the first time, a file there before the watch tells by its change time how
            // long its copy has been quiet.
            const qint64 activity = file.landed == 0 ? file.changedAt : now;
            batch = forming();
            if (!batch || file.landed < batch->place) {
                batch = &form(file.landed == 0 ? Kind::FoundAtStart : Kind::LostArrival, file.landed, now);
                batch->lastActivity = activity;
            }
            batch->members.insert(file.key);
            batch->latest = file.entry;
            batch->lastActivity = std::max(batch->lastActivity, activity);
            // Its lag tells whether the shots that land after it are tethered ones.
            judged_.insert(file.key, now);
            continue;
        }
        if (batch) {
            if (file.active && !batch->released) {
                batch->lastActivity = now;
                batch->latest = file.entry;
            }
            continue;
        }
        if (judged_.contains(file.key) || !file.done)
            continue;
        judged_.insert(file.key, now);
        if (file.lag)
            judge(file, files, now, latestFiled);
    }
    // A file whose date was rewritten before it was seen may have come with the copy that forms
    // since its landing, or took the place of a lone file landed before it.
    if (Batch* batch = forming()) {
        for (const File& file : files) {
            if (file.tookName && !file.lag && file.landed >= batch->place && judged_.contains(file.key)
                && !batchOf(file.key)) {
                batch->members.insert(file.key);
                batch->lastActivity = now;
                batch->latest = file.entry;
            }
        }
    }
    for (Batch& batch : batches_) {
        if (!batch.released)
            release(batch, files, now, otherWritten);
    }

    std::vector<Unit> units;
    QHash<const Batch*, size_t> unitOf;
    for (size_t index = 0; index < files.size(); ++index) {
        Batch* batch = batchOf(files[index].key);
        if (!batch) {
            units.push_back({files[index].landed, {index}, nullptr, std::nullopt});
            continue;
        }
        const auto found = unitOf.constFind(batch);
        if (found != unitOf.cend()) {
            units[*found].files.push_back(index);
            continue;
        }
        unitOf.insert(batch, units.size());
        units.push_back({batch->place, {index}, batch, std::nullopt});
    }
    for (Unit& unit : units) {
        if (unit.batch) {
            std::vector<camera_order::Shot> shots;
            for (const size_t index : unit.files)
                shots.push_back(files[index].shot);
            std::vector<size_t> ordered;
            for (const size_t at : camera_order::propose(shots).order)
                ordered.push_back(unit.files[at]);
            unit.files = std::move(ordered);
        }
        for (const Lone& lone : lones_) {
            const bool itself = !unit.batch && files[unit.files.front()].key == lone.key;
            if (!itself && lone.landed < unit.place && (!unit.heldBy || lone.landed < unit.heldBy->landed))
                unit.heldBy = lone;
        }
    }
    std::stable_sort(units.begin(), units.end(), [](const Unit& a, const Unit& b) { return a.place < b.place; });
    return units;
}

void Arrivals::forget()
{
    batches_.clear();
    judged_.clear();
    copied_.clear();
    bodies_.clear();
    lones_.clear();
}
