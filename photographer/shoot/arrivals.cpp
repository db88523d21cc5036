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
void Arrivals::judge(const File& file, qint64 now, const QSet<QByteArray>& present,
                     const QHash<QByteArray, exif::CaptureTime>& latestFiled)
{
    const QByteArray body = camera_order::bodyOf(file.shot);
    const qint64 lag = *file.lag;
    const auto learned = lags_.constFind(body);
    if (learned != lags_.cend() && learned->confirmed && agree(learned->lag, lag))
        return;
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
    // tells by its lag whether both are tethered shots of one camera.
    const auto lone = std::find_if(lones_.begin(), lones_.end(), [&](const Lone& l) {
        return l.at == now || l.body == body;
    });
    if (lone != lones_.end() && lone->at != now && agree(lone->lag, lag)) {
        lags_.insert(body, {lone->lag, true});
        lones_.erase(lone);
        return;
    }
    if (lone != lones_.end()) {
        // A copy began with the lone file: the card takes its place, even when it was filed already,
        // and every file landed after it that is not known as a tethered shot goes with the card.
        Batch& card = form(Kind::Card, lone->landed, now);
        for (auto other = lones_.begin(); other != lones_.end();) {
            if (other->landed < card.place) {
                ++other;
                continue;
            }
            if (present.contains(other->key))
                card.members.insert(other->key);
            if (const auto guessed = lags_.constFind(other->body); guessed != lags_.cend() && !guessed->confirmed)
                lags_.erase(guessed);
            other = lones_.erase(other);
        }
        join(card);
        return;
    }
    // The next shot of a body whose lone one stood alone: its lag tells whether both are tethered.
    if (learned != lags_.cend() && agree(learned->lag, lag)) {
        lags_.insert(body, {learned->lag, true});
        return;
    }
    // Taken before a shot of its body filed already: no fresh shot, a copy of older ones.
    const auto filed = latestFiled.constFind(body);
    if (file.shot.captured && filed != latestFiled.cend() && *file.shot.captured < *filed) {
        join(form(Kind::Card, file.landed, now));
        return;
    }
    lones_.push_back({file.entry, file.key, body, lag, file.landed, now});
    if (learned == lags_.cend() || !learned->confirmed)
        lags_.insert(body, {lag, false});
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
    judged_.intersect(present);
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
        judged_.insert(file.key);
        if (file.lag)
            judge(file, now, present, latestFiled);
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
    lags_.clear();
    lones_.clear();
}
