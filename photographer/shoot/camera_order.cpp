/*
 * Orders a batch of camera files into the order they were shot. propose splits the shots by bodyOf
 * and orders each body with bodySequence: by counter through counterOrder when every shot carries
 * a counter of the same width and the times agree, otherwise by time, with the reason recorded as
 * a doubt. It then merges the bodies one shot at a time using takenBefore. counterOf is the one
 * parser behind body grouping, counter comparison, run detection and counterText.
 */
#include "photographer/shoot/camera_order.h"

#include <algorithm>
#include <numeric>

namespace camera_order {

namespace {

constexpr qint64 kSlot = 2; // seconds
// Eighteen digits keep rangeOf at 10^18 at most, below the qint64 limit of about 9.2×10^18. In a
// longer run of digits only the last 18 count, and the rest join the prefix.
constexpr qsizetype kMostDigits = 18; // what a qint64 holds

// The counter that ends a name's base (IMG_0042.JPG: prefix "IMG_", 4 digits, 42).
struct Counter {
    // prefix views into the QByteArray given to counterOf, so it is valid only while that array
    // lives unchanged.
    QByteArrayView prefix;
    qsizetype digits = 0;
    qint64 value = 0;
};

std::optional<Counter> counterOf(const QByteArray& name)
{
    const qsizetype dot = name.lastIndexOf('.');
    // With no dot the whole name is the base. A name whose only dot is its first byte has an empty
    // base and so no counter.
    const QByteArrayView base = QByteArrayView(name).first(dot < 0 ? name.size() : dot);
    qsizetype start = base.size();
    while (start > 0 && base.size() - start < kMostDigits && base[start - 1] >= '0' && base[start - 1] <= '9')
        --start;
    if (start == base.size())
        return std::nullopt;
    Counter counter{base.first(start), base.size() - start, 0};
    for (const char digit : base.sliced(start))
        counter.value = counter.value * 10 + (digit - '0');
    return counter;
}

qint64 rangeOf(qsizetype digits)
{
    qint64 range = 1;
    for (qsizetype digit = 0; digit < digits; ++digit)
        range *= 10;
    return range;
}

// -1 when a comes first by the camera's counter, 1 when b does, 0 when the counters cannot tell.
int byCounter(const QByteArray& a, const QByteArray& b)
{
    const std::optional<Counter> first = counterOf(a);
    const std::optional<Counter> second = counterOf(b);
    if (!first || !second || first->digits != second->digits
        || first->prefix.compare(second->prefix, Qt::CaseInsensitive) != 0 || first->value == second->value)
        return 0;
    // With 4 digits, 9999 and 0001 differ by 9998, which is more than 5000. The counter went
    // round, the comparison flips, and 9999 comes first (-1).
    const bool wentRound = qAbs(first->value - second->value) > rangeOf(first->digits) / 2;
    return (first->value < second->value) != wentRound ? -1 : 1;
}

// Where b stands from a in the counter's sequence, counted round its range: 1 for the very next.
qint64 stepsFrom(const Counter& a, const Counter& b, qint64 range)
{
    // C++ % keeps the sign of the dividend, hence the + range before the second %. For a=9999, b=1
    // and range 10000: -9998 % 10000 is -9998, plus 10000 gives 2. The result always lies in [0,
    // range).
    return ((b.value - a.value) % range + range) % range;
}

// One body's shots in the order of its counter, which every one of them carries with as many digits:
// the sequence starts after the largest gap, counted round the counter's range.
std::vector<size_t> counterOrder(const std::vector<Shot>& shots, const std::vector<size_t>& indices,
                                 const std::vector<Counter>& counters)
{
    // These are positions into indices, and into counters, which runs parallel to it here. They
    // are not shot indices.
    std::vector<size_t> byValue(indices.size());
    std::iota(byValue.begin(), byValue.end(), size_t(0));
    std::stable_sort(byValue.begin(), byValue.end(), [&](size_t a, size_t b) {
        return counters[a].value != counters[b].value ? counters[a].value < counters[b].value
                                                       : shots[indices[a]].name < shots[indices[b]].name;
    });
    // counters is never empty, since each body group holds at least one shot.
    const qint64 range = rangeOf(counters.front().digits);
    size_t start = 0;
    qint64 largest = -1;
    for (size_t at = 0; at < byValue.size(); ++at) {
        // This is the gap into position at from the one before it, wrapping so that position 0 is
        // measured from the last. For values 1, 2, 9998, 9999 with range 10000, the gaps are 2, 1,
        // 9996, 1, so the sequence is 9998, 9999, 1, 2. Strict > keeps the first of equal gaps. A
        // single shot, or all-equal values, gives gaps of 0 and a start of 0.
        const qint64 gap = stepsFrom(counters[byValue[(at + byValue.size() - 1) % byValue.size()]], counters[byValue[at]], range);
        if (gap > largest) {
            largest = gap;
            start = at;
        }
    }
    std::vector<size_t> ordered;
    for (size_t at = 0; at < byValue.size(); ++at)
        ordered.push_back(byValue[(start + at) % byValue.size()]);
    return ordered;
}

// One body's shots in its order, as positions into indices, and what makes that order doubtful.
struct Sequence {
    std::vector<size_t> order;
    Doubts doubts;
};

Sequence bodySequence(const std::vector<Shot>& shots, const std::vector<size_t>& indices)
{
    // The capture times where every shot carries one, else the dates the copy kept: one clock for all.
    const bool captured = std::all_of(indices.begin(), indices.end(), [&](size_t i) { return shots[i].captured.has_value(); });
    std::vector<Moment> times;
    std::vector<Counter> counters;
    bool counted = true;
    for (const size_t index : indices) {
        times.push_back(captured ? *shots[index].captured : instant(shots[index].modified));
        const std::optional<Counter> counter = counterOf(shots[index].name);
        // counters gains an entry per shot only while counted holds. Otherwise it is not parallel
        // to indices, so only the counted branch indexes it.
        counted = counted && counter && (counters.empty() || counter->digits == counters.front().digits);
        if (counter)
            counters.push_back(*counter);
    }
    std::vector<size_t> byTime(indices.size());
    std::iota(byTime.begin(), byTime.end(), size_t(0));
    if (!counted) {
        std::stable_sort(byTime.begin(), byTime.end(), [&](size_t a, size_t b) {
            if (times[a] != times[b])
                return times[a] < times[b];
            // byCounter gives 0 when the names cannot tell, and then the plain name decides.
            if (const int counter = byCounter(shots[indices[a]].name, shots[indices[b]].name))
                return counter < 0;
            return shots[indices[a]].name < shots[indices[b]].name;
        });
        return {byTime, {}};
    }
    const std::vector<size_t> byCount = counterOrder(shots, indices, counters);
    const qint64 range = rangeOf(counters.front().digits);
    bool agree = true;
    bool clock = false;
    // Any pair in counter order whose times go back breaks agreement. If such a pair is exactly
    // one step apart (41 then 42), the clock is taken to have changed, and the counter order is
    // kept instead of falling back to time.
    for (size_t at = 1; at < byCount.size(); ++at) {
        const size_t a = byCount[at - 1], b = byCount[at];
        if (times[b] < times[a]) {
            agree = false;
            clock = clock || stepsFrom(counters[a], counters[b], range) == 1;
        }
    }
    if (agree)
        return {byCount, {}};
    if (clock) {
        Doubts doubts;
        doubts.clockChanged = true;
        return {byCount, doubts};
    }
    // rank is each shot's place in counter order. It breaks ties between equal times so the
    // counter's order survives the sort.
    std::vector<size_t> rank(indices.size());
    for (size_t at = 0; at < byCount.size(); ++at)
        rank[byCount[at]] = at;
    std::stable_sort(byTime.begin(), byTime.end(),
                     [&](size_t a, size_t b) { return times[a] != times[b] ? times[a] < times[b] : rank[a] < rank[b]; });
    // Where the counter goes back (further on by more than half its range), a run of it ends. Runs
    // that each start again below the others are a counter started again; runs whose numbers
    // overlap are two counters interleaved.
    std::vector<std::pair<qint64, qint64>> runs{{counters[byTime.front()].value, counters[byTime.front()].value}};
    for (size_t at = 1; at < byTime.size(); ++at) {
        const qint64 value = counters[byTime[at]].value;
        // A step forward of more than half the range is the counter going back. With range 10000
        // and time-ordered values 100, 101, 102, 5, 6, the step from 102 to 5 is 9903, giving runs
        // [100,102] and [5,6]. They do not overlap, so counterWentBack. Values 10, 500, 11, 501
        // give the overlapping runs [10,500] and [11,501], so twoBodies.
        if (stepsFrom(counters[byTime[at - 1]], counters[byTime[at]], range) > range / 2)
            runs.push_back({value, value});
        runs.back().first = std::min(runs.back().first, value);
        runs.back().second = std::max(runs.back().second, value);
    }
    bool overlap = false;
    for (size_t a = 0; a < runs.size(); ++a) {
        for (size_t b = a + 1; b < runs.size(); ++b)
            overlap = overlap || (runs[a].first <= runs[b].second && runs[b].first <= runs[a].second);
    }
    Doubts doubts;
    doubts.counterWentBack = !overlap;
    doubts.twoBodies = overlap;
    return {byTime, doubts};
}

// The shots of each body, in the order the bodies first appear.
std::vector<std::vector<size_t>> byBody(const std::vector<Shot>& shots)
{
    std::vector<QByteArray> bodies;
    std::vector<std::vector<size_t>> groups;
    for (size_t index = 0; index < shots.size(); ++index) {
        const QByteArray body = bodyOf(shots[index]);
        // A linear search over the bodies seen so far. Each group keeps its shots in ascending
        // index order.
        const auto found = std::find(bodies.begin(), bodies.end(), body);
        if (found == bodies.end()) {
            bodies.push_back(body);
            groups.push_back({index});
        } else {
            groups[size_t(found - bodies.begin())].push_back(index);
        }
    }
    return groups;
}

} // namespace

Moment instant(const Moment& modified)
{
    if (modified.nanoseconds != 0)
        return modified;
    // Floors to the even second, negatives included: 1001 becomes 1000, and -3 becomes -3 - 1 =
    // -4.
    return {modified.seconds - ((modified.seconds % kSlot) + kSlot) % kSlot, 0};
}

bool takenBefore(const Shot& a, const Shot& b)
{
    if (a.captured && b.captured && *a.captured != *b.captured)
        return *a.captured < *b.captured;
    // 1000.0 and 1001.0 both map to 1000, so the counter decides between them.
    if (const Moment first = instant(a.modified), second = instant(b.modified); first != second)
        return first < second;
    if (const int counter = byCounter(a.name, b.name))
        return counter < 0;
    return a.name < b.name;
}

QByteArray bodyOf(const Shot& shot)
{
    if (!shot.camera.isEmpty())
        return shot.camera;
    const std::optional<Counter> counter = counterOf(shot.name);
    // A name of bare digits ("0042.JPG") has an empty prefix, so it shares body "" with names that
    // have no counter.
    return counter ? counter->prefix.toByteArray().toLower() : QByteArray();
}

QByteArray counterText(const QByteArray& name)
{
    const std::optional<Counter> counter = counterOf(name);
    // The prefix starts at the start of the name, so its size is the offset of the digits.
    return counter ? name.sliced(counter->prefix.size(), counter->digits) : QByteArray();
}

Doubts& Doubts::operator|=(const Doubts& other)
{
    twoBodies = twoBodies || other.twoBodies;
    counterWentBack = counterWentBack || other.counterWentBack;
    clockChanged = clockChanged || other.clockChanged;
    takenBefore = takenBefore || other.takenBefore;
    return *this;
}

Proposal propose(const std::vector<Shot>& shots, const QHash<QByteArray, exif::CaptureTime>& latestFiled)
{
    Proposal proposal;
    std::vector<std::vector<size_t>> sequences;
    const std::vector<std::vector<size_t>> groups = byBody(shots);
    // More than one group is a doubt by itself, whatever each body's own order.
    proposal.doubts.twoBodies = groups.size() > 1;
    for (const std::vector<size_t>& group : groups) {
        const Sequence sequence = bodySequence(shots, group);
        proposal.doubts |= sequence.doubts;
        std::vector<size_t>& ordered = sequences.emplace_back();
        for (const size_t at : sequence.order)
            ordered.push_back(group[at]);
    }
    std::vector<size_t> next(sequences.size(), 0);
    // Each pass takes one shot from a body with shots left, so the loop ends after shots.size()
    // passes and pick is always set. The strict takenBefore keeps the earlier body when two tie.
    while (proposal.order.size() < shots.size()) {
        std::optional<size_t> pick;
        for (size_t body = 0; body < sequences.size(); ++body) {
            if (next[body] == sequences[body].size())
                continue;
            if (!pick || takenBefore(shots[sequences[body][next[body]]], shots[sequences[*pick][next[*pick]]]))
                pick = body;
        }
        proposal.order.push_back(sequences[*pick][next[*pick]++]);
    }
    // Shots with no capture time, or whose body has nothing filed, raise no doubt.
    for (const Shot& shot : shots) {
        const auto filed = latestFiled.constFind(bodyOf(shot));
        if (shot.captured && filed != latestFiled.cend() && *shot.captured < *filed)
            proposal.doubts.takenBefore = true;
    }
    return proposal;
}

} // namespace camera_order
