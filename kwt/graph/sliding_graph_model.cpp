// Values the program pushes, indexed by seconds, in a bounded window.
#include "kwt/graph/graph_labels.h"
#include "kwt/graph/graph_model.h"
#include "views/calendar.h"
#include "views/composite_convertors.h"
#include "views/number_convertors.h"
#include "views/rate_convertors.h"

#include "foundation/vector.h"

namespace {

// However small the viewer, this many indexes are kept.
const uint32_t LEAST_KEPT = 300;

// Invariants: the samples live in one ring of `room` rows of one value per
// series, `end` = room * count values; the kept indexes are first .. first +
// length - 1, index first in the row that starts at value `head` (a multiple
// of count below end, so that a slide is an add and a compare); length <=
// room. An add writes its row and drops at most the oldest rows, so its cost
// does not grow with the number of indexes kept.
// The maximum is cached with `maximumAt`, an index that holds a value equal
// to it (the latest one seen), so that a slide tells whether it drops the
// maximum by one compare instead of reading the row it overwrites. The cache
// is marked stale when that index leaves or a value equal to the maximum is
// overwritten by a smaller one; the next paint rescans.
class SlidingGraphModel : public IGraphModel {
public:
    SlidingGraphModel(unsigned int count, IConvertor* convertor)
        : count(count), first(0), head(0), length(0), room(LEAST_KEPT), end(LEAST_KEPT * count), keep(LEAST_KEPT),
          maximum(0), maximumAt(0), maximumKnown(true), convertor(convertor)
    {
        rows.resize(end, GRAPH_NO_VALUE);
    }

    unsigned int getSeriesCount() override { return count; }

    Rect getRange() override { return Rect(static_cast<int32_t>(first), 0, static_cast<int32_t>(first + length), 0); }

    uint64_t getMaximum() override
    {
        if (!maximumKnown) {
            // Without any value the maximum is 0 and nothing holds it: the
            // newest index stands in, so that slides rescan at most once
            // per window.
            maximum = 0;
            maximumAt = first + length - 1;
            for (uint32_t k = 0; k < length; ++k) {
                const uint64_t* row = rowOf(k);
                for (uint32_t s = 0; s < count; ++s)
                    if (row[s] != GRAPH_NO_VALUE && row[s] >= maximum) {
                        maximum = row[s];
                        maximumAt = first + k;
                    }
            }
            maximumKnown = true;
        }
        return maximum;
    }

    void setCapacity(unsigned int n) override
    {
        keep = n > LEAST_KEPT ? n : LEAST_KEPT;
        if (keep > room)
            grow(keep);
        // The first index follows the dropped values, so that every kept
        // value stays at its own index.
        if (length > keep)
            dropOldest(length - keep);
    }

    uint64_t getValue(unsigned int s, unsigned int index) override
    {
        // Outside the range there is nothing to read; the caller is meant to
        // stay inside, but a miss must not read stray memory.
        uint32_t k = index - first;
        if (s >= count || k >= length)
            return GRAPH_NO_VALUE;
        return rowOf(k)[s];
    }

    string format(uint64_t value) override { return convertor ? convertor->format(&value) : string(); }

    string getIndexLabel(unsigned int index) override { return clockText(graphWallClock(index) % 86400); }

    void setValue(unsigned int s, unsigned int index, uint64_t value) override
    {
        if (s >= count)
            return;
        // A live graph's loads take the first two ways: the index just past
        // the last for the first curve, the same index for the others. The
        // rest stays out of line so that these two stay short.
        uint32_t k = index - first;
        if (k < length)
            put(rowOf(k)[s], index, value);
        else if (k == length && length != 0)
            append(s, index, value);
        else
            setElsewhere(s, index, value);
    }

    void setValues(unsigned int index, const uint64_t* values, unsigned int n) override
    {
        if (index - first == length && n >= count) {
            if (length == room) {
                // A full ring (keep == room): the new row takes the oldest
                // one's place, which is written, not read.
                uint64_t* row = rows.data() + head;
                head += count;
                if (head == end)
                    head = 0;
                if (first == maximumAt)
                    maximumKnown = false;
                ++first;
                for (uint32_t i = 0; i < count; ++i) {
                    uint64_t value = values[i];
                    row[i] = value;
                    raiseMaximum(index, value);
                }
                return;
            }
            if (length == 0) {
                setValuesElsewhere(index, values, n);
                return;
            }
            uint64_t* row = nextRow();
            for (uint32_t i = 0; i < count; ++i) {
                row[i] = values[i];
                raiseMaximum(index, values[i]);
            }
            return;
        }
        setValuesElsewhere(index, values, n);
    }

private:
    // The row of the k-th kept index (k < room).
    uint64_t* rowOf(uint32_t k)
    {
        uint32_t at = head + k * count;
        return rows.data() + (at >= end ? at - end : at);
    }

    void grow(uint32_t newRoom)
    {
        vector<uint64_t> moved(newRoom * count, GRAPH_NO_VALUE);
        for (uint32_t k = 0; k < length; ++k)
            for (uint32_t s = 0; s < count; ++s)
                moved[k * count + s] = rowOf(k)[s];
        rows = static_cast<vector<uint64_t>&&>(moved);
        head = 0;
        room = newRoom;
        end = newRoom * count;
    }

    void dropOldest(uint32_t n)
    {
        if (n > length)
            n = length;
        if (maximumAt - first < n)
            maximumKnown = false;
        uint32_t at = head + n * count;
        head = at >= end ? at - end : at;
        first += n;
        length -= n;
    }

    void restart(uint32_t index)
    {
        first = index;
        head = 0;
        length = 0;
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
                raiseMaximum(index, value);
        }
        slot = value;
    }

    // An index before the kept ones, past the next one, or the first.
    __attribute__((noinline)) void setElsewhere(uint32_t s, uint32_t index, uint64_t value)
    {
        makeRoom(index);
        put(rowOf(index - first)[s], index, value);
    }

    __attribute__((noinline)) void setValuesElsewhere(uint32_t index, const uint64_t* values, uint32_t n)
    {
        for (uint32_t s = 0; s < n && s < count; ++s)
            setValue(s, index, values[s]);
    }

    // A value at or above the maximum is the maximum, and its index the
    // latest that holds it. While the cache is stale this changes nothing:
    // the next read rescans.
    void raiseMaximum(uint32_t index, uint64_t value)
    {
        // No value is the largest word: the rare test goes second.
        if (value >= maximum && value != GRAPH_NO_VALUE) {
            maximum = value;
            maximumAt = index;
        }
    }

    // The row of the index just past the last, which every load of a live
    // graph adds (length > 0). When the window is full the oldest row
    // leaves; if it held the maximum the cache is stale.
    uint64_t* nextRow()
    {
        if (length == keep) {
            if (first == maximumAt)
                maximumKnown = false;
            head += count;
            if (head == end)
                head = 0;
            ++first;
            --length;
        }
        return rowOf(length++);
    }

    // The index just past the last with this series' value alone. The row
    // is written value by value, not cleared first: with a few series a
    // call to clear it cost more than the add.
    void append(uint32_t s, uint32_t index, uint64_t value)
    {
        uint64_t* row = nextRow();
        for (uint32_t i = 0; i < count; ++i)
            row[i] = i == s ? value : GRAPH_NO_VALUE;
        raiseMaximum(index, value);
    }

    // Makes index one of the kept ones, sliding or restarting the window.
    void makeRoom(uint32_t index)
    {
        if (length == 0)
            restart(index);
        uint32_t d = index - first;
        uint32_t cap = keep;
        if (d >= cap) {
            // 64-bit so that an index far ahead cannot wrap into "close".
            uint64_t ahead = uint64_t(d) + 1 - length;
            if (length <= uint64_t(d) + 1 && ahead < cap) {
                dropOldest(d + 1 - cap);
                d = cap - 1;
            } else {
                restart(index);
                d = 0;
            }
        }
        // New indexes start without a value; the gap is below the number
        // kept, whatever came before.
        while (length <= d) {
            uint64_t* row = rowOf(length);
            for (uint32_t s = 0; s < count; ++s)
                row[s] = GRAPH_NO_VALUE;
            ++length;
        }
    }

    vector<uint64_t> rows;
    uint32_t count;
    uint32_t first;
    uint32_t head; // in values
    uint32_t length;
    uint32_t room;
    uint32_t end;  // room * count
    uint32_t keep; // the capacity, at least LEAST_KEPT; keep <= room
    uint64_t maximum;
    uint32_t maximumAt;
    bool maximumKnown;
    Reference<IConvertor> convertor;
};

} // namespace

IGraphModel* createSlidingGraphModel(unsigned int series, IConvertor* convertor)
{
    return new SlidingGraphModel(series, convertor);
}

IGraphModel* createSlidingGraphModel(unsigned int series, const string& unit)
{
    return new SlidingGraphModel(series, postfixConvertor(bigNumberConvertor(0, -1, 0), unit));
}

IGraphModel* createDataRateGraphModel(unsigned int series)
{
    return new SlidingGraphModel(series, bigBitrateConvertor());
}
