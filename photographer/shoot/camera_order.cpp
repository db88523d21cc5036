#include "photographer/shoot/camera_order.h"

#include <algorithm>
#include <numeric>

namespace camera_order {

namespace {

constexpr qint64 kSlot = 2; // seconds
constexpr qsizetype kMostDigits = 18; // what a qint64 holds

// The counter that ends a name's base (IMG_0042.JPG: prefix "IMG_", 4 digits, 42).
struct Counter {
    QByteArrayView prefix;
    qsizetype digits = 0;
    qint64 value = 0;
};

std::optional<Counter> counterOf(const QByteArray& name)
{
    const qsizetype dot = name.lastIndexOf('.');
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
    const bool wentRound = qAbs(first->value - second->value) > rangeOf(first->digits) / 2;
    return (first->value < second->value) != wentRound ? -1 : 1;
}

// The index of the shot of `among` to go first by takenBefore.
size_t firstOf(const std::vector<Shot>& shots, const std::vector<size_t>& among)
{
    size_t first = among.front();
    for (const size_t index : among) {
        if (takenBefore(shots[index], shots[first]))
            first = index;
    }
    return first;
}

// One body's shots in its order: by counter when every one has a counter of the same length.
std::vector<size_t> bodyOrder(const std::vector<Shot>& shots, std::vector<size_t> indices)
{
    std::vector<std::optional<Counter>> counters;
    for (const size_t index : indices)
        counters.push_back(counterOf(shots[index].name));
    const bool counted = std::all_of(counters.begin(), counters.end(), [&](const std::optional<Counter>& counter) {
        return counter && counter->digits == counters.front()->digits;
    });
    if (!counted) {
        std::vector<size_t> ordered;
        while (!indices.empty()) {
            const size_t next = firstOf(shots, indices);
            ordered.push_back(next);
            std::erase(indices, next);
        }
        return ordered;
    }
    std::vector<size_t> byValue(indices.size());
    std::iota(byValue.begin(), byValue.end(), size_t(0));
    std::stable_sort(byValue.begin(), byValue.end(), [&](size_t a, size_t b) {
        return counters[a]->value != counters[b]->value ? counters[a]->value < counters[b]->value
                                                         : shots[indices[a]].name < shots[indices[b]].name;
    });
    // The sequence starts after the largest gap, counted round the counter's range.
    const qint64 range = rangeOf(counters.front()->digits);
    size_t start = 0;
    qint64 largest = -1;
    for (size_t at = 0; at < byValue.size(); ++at) {
        const qint64 previous = counters[byValue[(at + byValue.size() - 1) % byValue.size()]]->value;
        const qint64 gap = ((counters[byValue[at]]->value - previous) % range + range) % range;
        if (gap > largest) {
            largest = gap;
            start = at;
        }
    }
    std::vector<size_t> ordered;
    for (size_t at = 0; at < byValue.size(); ++at)
        ordered.push_back(indices[byValue[(start + at) % byValue.size()]]);
    return ordered;
}

// The shots of each body, in the order the bodies first appear.
std::vector<std::vector<size_t>> byBody(const std::vector<Shot>& shots)
{
    std::vector<QByteArray> bodies;
    std::vector<std::vector<size_t>> groups;
    for (size_t index = 0; index < shots.size(); ++index) {
        const QByteArray body = bodyOf(shots[index]);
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
    return {modified.seconds - ((modified.seconds % kSlot) + kSlot) % kSlot, 0};
}

bool takenBefore(const Shot& a, const Shot& b)
{
    if (a.captured && b.captured && *a.captured != *b.captured)
        return *a.captured < *b.captured;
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
    return counter ? counter->prefix.toByteArray().toLower() : QByteArray();
}

QByteArray counterText(const QByteArray& name)
{
    const std::optional<Counter> counter = counterOf(name);
    return counter ? name.sliced(counter->prefix.size(), counter->digits) : QByteArray();
}

std::vector<size_t> batchOrder(const std::vector<Shot>& shots)
{
    std::vector<std::vector<size_t>> sequences;
    for (std::vector<size_t>& group : byBody(shots))
        sequences.push_back(bodyOrder(shots, std::move(group)));
    std::vector<size_t> ordered;
    std::vector<size_t> next(sequences.size(), 0);
    while (ordered.size() < shots.size()) {
        std::optional<size_t> pick;
        for (size_t body = 0; body < sequences.size(); ++body) {
            if (next[body] == sequences[body].size())
                continue;
            if (!pick || takenBefore(shots[sequences[body][next[body]]], shots[sequences[*pick][next[*pick]]]))
                pick = body;
        }
        ordered.push_back(sequences[*pick][next[*pick]++]);
    }
    return ordered;
}

Doubt doubt(const std::vector<Shot>& ordered, const QHash<QByteArray, exif::CaptureTime>& latestFiled)
{
    if (byBody(ordered).size() > 1)
        return Doubt::TwoBodies;
    Doubt found = Doubt::None;
    std::optional<exif::CaptureTime> previous;
    for (const Shot& shot : ordered) {
        if (!shot.captured)
            continue;
        if (previous && *shot.captured < *previous)
            return Doubt::ClockChanged;
        if (const auto filed = latestFiled.constFind(bodyOf(shot)); filed != latestFiled.cend() && *shot.captured < *filed)
            found = Doubt::TakenBefore;
        previous = shot.captured;
    }
    return found;
}

} // namespace camera_order
