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
// series; the kept indexes are first .. first + length - 1, index first in
// row `head`; length <= room. An add writes its row and drops at most the
// oldest rows, so its cost does not grow with the number of indexes kept.
// The maximum is cached and only marked stale when a value equal to it is
// dropped or overwritten by a smaller one; the next paint rescans.
class SlidingGraphModel : public IGraphModel {
public:
    SlidingGraphModel(unsigned int count, IConvertor* convertor)
        : count(count), first(0), head(0), length(0), room(LEAST_KEPT), capacity(LEAST_KEPT), maximum(0),
          maximumKnown(true), convertor(convertor)
    {
        rows.resize(room * count, GRAPH_NO_VALUE);
    }

    unsigned int getSeriesCount() override { return count; }

    Rect getRange() override { return Rect(static_cast<int32_t>(first), 0, static_cast<int32_t>(first + length), 0); }

    uint64_t getMaximum() override
    {
        if (!maximumKnown) {
            maximum = 0;
            for (uint32_t k = 0; k < length; ++k) {
                const uint64_t* row = rowOf(k);
                for (uint32_t s = 0; s < count; ++s)
                    if (row[s] != GRAPH_NO_VALUE && row[s] > maximum)
                        maximum = row[s];
            }
            maximumKnown = true;
        }
        return maximum;
    }

    void setCapacity(unsigned int n) override
    {
        capacity = n;
        uint32_t keep = kept();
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
        uint32_t k = index - first;
        // The other curves of the index just added land here at once.
        if (k >= length) {
            makeRoom(index);
            k = index - first;
        }
        uint64_t& slot = rowOf(k)[s];
        if (maximumKnown) {
            if (slot != GRAPH_NO_VALUE && slot == maximum && (value == GRAPH_NO_VALUE || value < slot))
                maximumKnown = false;
            else if (value != GRAPH_NO_VALUE && value > maximum)
                maximum = value;
        }
        slot = value;
    }

private:
    uint32_t kept() const { return capacity > LEAST_KEPT ? capacity : LEAST_KEPT; }

    // The row of the k-th kept index (k < room).
    uint64_t* rowOf(uint32_t k)
    {
        uint32_t at = head + k;
        return rows.data() + (at >= room ? at - room : at) * count;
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
    }

    void dropOldest(uint32_t n)
    {
        if (n > length)
            n = length;
        for (uint32_t k = 0; k < n && maximumKnown && maximum != 0; ++k) {
            const uint64_t* row = rowOf(k);
            for (uint32_t s = 0; s < count; ++s)
                if (row[s] == maximum)
                    maximumKnown = false;
        }
        uint32_t at = head + n;
        head = at >= room ? at - room : at;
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

    // Makes index one of the kept ones, sliding or restarting the window.
    void makeRoom(uint32_t index)
    {
        if (length == 0)
            restart(index);
        uint32_t d = index - first;
        uint32_t cap = kept();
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
    uint32_t head;
    uint32_t length;
    uint32_t room;
    uint32_t capacity;
    uint64_t maximum;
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
