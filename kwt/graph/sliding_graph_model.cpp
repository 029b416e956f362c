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

class SlidingGraphModel : public IGraphModel {
public:
    SlidingGraphModel(unsigned int count, IConvertor* convertor)
        : series(count), first(0), capacity(LEAST_KEPT), convertor(convertor)
    {
    }

    unsigned int getSeriesCount() override { return series.size(); }

    Rect getRange() override
    {
        uint32_t length = length_();
        return Rect(static_cast<int32_t>(first), 0, static_cast<int32_t>(first + length), 0);
    }

    uint64_t getMaximum() override
    {
        uint64_t m = 0;
        for (const vector<uint64_t>& values : series)
            for (uint64_t v : values)
                if (v != GRAPH_NO_VALUE && v > m)
                    m = v;
        return m;
    }

    void setCapacity(unsigned int n) override
    {
        capacity = n;
        uint32_t keep = n > LEAST_KEPT ? n : LEAST_KEPT;
        uint32_t length = length_();
        // The first index follows the dropped values, so that every kept
        // value stays at its own index.
        if (length > keep) {
            first += length - keep;
            dropOldest(length - keep);
        }
    }

    uint64_t getValue(unsigned int s, unsigned int index) override
    {
        // Outside the range there is nothing to read; the caller is meant to
        // stay inside, but a miss must not read stray memory.
        uint32_t k = index - first;
        if (s >= series.size() || k >= series[s].size())
            return GRAPH_NO_VALUE;
        return series[s][k];
    }

    string format(uint64_t value) override { return convertor ? convertor->format(&value) : string(); }

    string getIndexLabel(unsigned int index) override { return clockText(graphWallClock(index) % 86400); }

    void setValue(unsigned int s, unsigned int index, uint64_t value) override
    {
        makeRoom(index);
        uint32_t k = index - first;
        if (s < series.size() && k < series[s].size())
            series[s][k] = value;
    }

private:
    uint32_t length_() const { return series.empty() ? 0 : series[0].size(); }

    void dropOldest(uint32_t n)
    {
        for (vector<uint64_t>& values : series)
            values.erase(values.begin(), values.begin() + (n < values.size() ? n : values.size()));
    }

    void makeRoom(uint32_t index)
    {
        if (series.empty() || series[0].empty())
            first = index;
        uint32_t d = index - first;
        uint32_t cap = capacity > LEAST_KEPT ? capacity : LEAST_KEPT;
        uint32_t length = length_();
        if (d >= cap) {
            // 64-bit so that an index far ahead cannot wrap into "close".
            uint64_t ahead = uint64_t(d) + 1 - length;
            if (length <= uint64_t(d) + 1 && ahead < cap) {
                uint32_t shift = d + 1 - cap;
                first += shift;
                dropOldest(shift);
                d = cap - 1;
            } else {
                first = index;
                for (vector<uint64_t>& values : series)
                    values.clear();
                d = 0;
            }
        }
        length = length_();
        if (d >= length)
            for (vector<uint64_t>& values : series)
                values.insert(values.end(), d - length + 1, GRAPH_NO_VALUE);
        setCapacity(capacity);
    }

    vector<vector<uint64_t>> series;
    uint32_t first;
    uint32_t capacity;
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
