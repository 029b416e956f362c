// Values the program pushes, indexed by seconds, in a bounded window.
#include "kwt/graph/graph_labels.h"
#include "kwt/graph/sliding_graph_model.h"
#include "views/calendar.h"
#include "views/composite_convertors.h"
#include "views/number_convertors.h"
#include "views/rate_convertors.h"

#include "foundation/vector.h"

namespace {

// However small the viewer, this many indexes are kept.
const uint32_t LEAST_KEPT = 300;
// The ring never holds more values than this (32 MiB), however large a
// capacity is asked for: a capacity is a viewer's width, and a descriptor
// may give many curves.
const uint32_t MOST_VALUES = 1u << 22;

// The smallest power of two at or above n (n <= 2^31).
uint32_t roundUpToPowerOfTwo(uint32_t n)
{
    uint32_t p = 1;
    while (p < n)
        p <<= 1;
    return p;
}

// Invariants: the samples live in a ring of `room` rows of one value per
// series, room a power of two; index i lives in the row that starts at value
// (i & mask) * count, so that no add reads or writes a position kept between
// calls. The kept indexes are next - length .. next - 1 with length <= keep
// <= room, so no two of them share a row. `slide` holds next, whether length
// is below keep and the count, and is put right by `settle` after every
// change of the three; only a wrap of the index to 0 leaves its not-full bit
// set on a full window, which sends one add the long way. A full window's
// add (`addRow`, inline in the caller) stores its own index + 1: no add waits
// for the previous add's stores, and its cost does not grow with the number
// of indexes kept.
// The maximum is cached with `maximumAt`, an index that holds a value equal
// to it (the latest one seen). Whether that index has left the window is
// asked when the maximum is read, not on each slide; while the cache is not
// marked stale every kept value was compared with the maximum, so a new
// value at or above it is the window's maximum even after the old one left.
// The cache is marked stale when a value equal to the maximum is
// overwritten by a smaller one; the next read rescans.
class SlidingGraphModel final : public ISlidingGraphModel {
public:
    SlidingGraphModel(unsigned int count, IConvertor* convertor)
        : count(count), length(0), keep(LEAST_KEPT), maximumAt(0), maximumKnown(true), convertor(convertor)
    {
        uint32_t room = roundUpToPowerOfTwo(LEAST_KEPT);
        rows.resize(room * count, GRAPH_NO_VALUE);
        ring = rows.data();
        mask = room - 1;
        settle(0);
    }

    unsigned int getSeriesCount() override { return count; }

    Rect getRange() override { return Rect(static_cast<int32_t>(first()), 0, static_cast<int32_t>(next()), 0); }

    uint64_t getMaximum() override
    {
        if (!maximumKnown || maximumAt - first() >= length) {
            // Without any value the maximum is 0 and nothing holds it: the
            // newest index stands in, so that slides rescan at most once
            // per window.
            maximum = 0;
            maximumAt = next() - 1;
            for (uint32_t index = first(); index != next(); ++index) {
                const uint64_t* row = rowOf(index);
                for (uint32_t s = 0; s < count; ++s)
                    if (row[s] != GRAPH_NO_VALUE && row[s] >= maximum) {
                        maximum = row[s];
                        maximumAt = index;
                    }
            }
            maximumKnown = true;
        }
        return maximum;
    }

    void setCapacity(unsigned int n) override
    {
        uint32_t most = mostKept();
        keep = n < LEAST_KEPT ? LEAST_KEPT : n > most ? most : n;
        if (keep > mask + 1)
            grow(roundUpToPowerOfTwo(keep));
        // The first index follows the dropped values, so that every kept
        // value stays at its own index.
        if (length > keep)
            length = keep;
        settle(next());
    }

    uint64_t getValue(unsigned int s, unsigned int index) override
    {
        // Outside the range there is nothing to read; the caller is meant to
        // stay inside, but a miss must not read stray memory.
        if (s >= count || index - first() >= length)
            return GRAPH_NO_VALUE;
        return rowOf(index)[s];
    }

    string format(uint64_t value) override { return convertor ? convertor->format(&value) : string(); }

    string getIndexLabel(unsigned int index) override { return clockText(graphWallClock(index) % 86400); }

    void setValue(unsigned int s, unsigned int index, uint64_t value) override
    {
        if (s >= count)
            return;
        if (index - first() < length)
            put(rowOf(index)[s], index, value);
        else if (index == next() && length != 0)
            append(s, index, value);
        else
            setElsewhere(s, index, value);
    }

    void setValues(unsigned int index, const uint64_t* values, unsigned int n) override { addRow(index, values, n); }

protected:
    // A row at the index just past the last of a window not yet full (or
    // of a full one whose key waits to be put right), else value by value.
    void addRowElsewhere(uint32_t index, const uint64_t* values, uint32_t n) override
    {
        if (index == next() && n >= count && length != 0) {
            if (length != keep)
                ++length;
            settle(index + 1);
            uint64_t* row = rowOf(index);
            for (uint32_t i = 0; i < count; ++i) {
                row[i] = values[i];
                raiseTo(index, values[i]);
            }
            return;
        }
        for (uint32_t s = 0; s < n && s < count; ++s)
            setValue(s, index, values[s]);
    }

    void raiseMaximum(uint32_t index, const uint64_t* row) override
    {
        for (uint32_t s = 0; s < count; ++s)
            raiseTo(index, row[s]);
    }

private:
    uint32_t next() const { return static_cast<uint32_t>(slide); }
    uint32_t first() const { return next() - length; }

    // Puts the add's key right after next, length or keep changed.
    void settle(uint32_t next)
    {
        slide = next | (length == keep ? 0 : SLIDE_NOT_FULL) | uint64_t(count) << SLIDE_COUNT_SHIFT;
    }

    // The row of any index; only kept indexes' rows hold their own values.
    uint64_t* rowOf(uint32_t index) { return ring + (index & mask) * count; }

    // The largest capacity whose ring stays within MOST_VALUES, never below
    // the first ring's rows.
    uint32_t mostKept() const
    {
        uint32_t most = 1u << 31;
        while (most > roundUpToPowerOfTwo(LEAST_KEPT) && uint64_t(most) * count > MOST_VALUES)
            most >>= 1;
        return most;
    }

    void grow(uint32_t newRoom)
    {
        vector<uint64_t> moved(newRoom * count, GRAPH_NO_VALUE);
        uint32_t newMask = newRoom - 1;
        for (uint32_t index = first(); index != next(); ++index) {
            const uint64_t* from = rowOf(index);
            uint64_t* to = moved.data() + (index & newMask) * count;
            for (uint32_t s = 0; s < count; ++s)
                to[s] = from[s];
        }
        rows = static_cast<vector<uint64_t>&&>(moved);
        ring = rows.data();
        mask = newMask;
    }

    void restart(uint32_t index)
    {
        length = 0;
        settle(index);
        maximum = 0;
        maximumKnown = true;
    }

    // Stores a value of a kept index, keeping the cached maximum true or
    // marking it stale.
    void put(uint64_t& slot, uint32_t index, uint64_t value)
    {
        if (maximumKnown) {
            if (slot != GRAPH_NO_VALUE && slot == maximum && (value == GRAPH_NO_VALUE || value < slot))
                maximumKnown = false;
            else
                raiseTo(index, value);
        }
        slot = value;
    }

    // An index before the kept ones, past the next one, or the first.
    ZV_NOINLINE void setElsewhere(uint32_t s, uint32_t index, uint64_t value)
    {
        makeRoom(index);
        put(rowOf(index)[s], index, value);
    }

    // A value at or above the maximum is the maximum, and its index the
    // latest that holds it. While the cache is stale this changes nothing:
    // the next read rescans. No value is the largest word.
    void raiseTo(uint32_t index, uint64_t value)
    {
        if (value >= maximum && value != GRAPH_NO_VALUE) {
            maximum = value;
            maximumAt = index;
        }
    }

    // The index just past the last with this series' value alone (length >
    // 0). When the window is full the oldest index leaves; its row is
    // written value by value, not cleared first: with a few series a call
    // to clear it cost more than the add.
    void append(uint32_t s, uint32_t index, uint64_t value)
    {
        if (length != keep)
            ++length;
        settle(index + 1);
        uint64_t* row = rowOf(index);
        for (uint32_t i = 0; i < count; ++i)
            row[i] = i == s ? value : GRAPH_NO_VALUE;
        raiseTo(index, value);
    }

    // Makes index one of the kept ones, sliding or restarting the window.
    void makeRoom(uint32_t index)
    {
        if (length == 0)
            restart(index);
        uint32_t d = index - first();
        if (d >= keep) {
            // 64-bit so that an index far ahead cannot wrap into "close".
            uint64_t ahead = uint64_t(d) + 1 - length;
            if (length <= uint64_t(d) + 1 && ahead < keep) {
                length -= d + 1 - keep;
                d = keep - 1;
            } else {
                restart(index);
                d = 0;
            }
        }
        // New indexes start without a value; the gap is below the number
        // kept, whatever came before.
        uint32_t last = next();
        while (length <= d) {
            uint64_t* row = rowOf(last);
            for (uint32_t s = 0; s < count; ++s)
                row[s] = GRAPH_NO_VALUE;
            ++length;
            ++last;
        }
        settle(last);
    }

    vector<uint64_t> rows; // the ring's storage
    const uint32_t count;
    uint32_t length; // the number of kept indexes
    uint32_t keep;   // the capacity, LEAST_KEPT .. mostKept(); keep <= mask + 1
    uint32_t maximumAt;
    bool maximumKnown;
    Reference<IConvertor> convertor;
};

} // namespace

ISlidingGraphModel* createSlidingGraphModel(unsigned int series, IConvertor* convertor)
{
    return new SlidingGraphModel(series, convertor);
}

ISlidingGraphModel* createSlidingGraphModel(unsigned int series, const string& unit)
{
    return createSlidingGraphModel(series, postfixConvertor(bigNumberConvertor(0, -1, 0), unit));
}

ISlidingGraphModel* createDataRateGraphModel(unsigned int series)
{
    return createSlidingGraphModel(series, bigBitrateConvertor());
}
