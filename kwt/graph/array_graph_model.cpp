// History the device sent: records of 32-bit words, read in place on every
// call from the caller's vector.
#include "kwt/graph/graph_labels.h"
#include "kwt/graph/graph_model.h"
#include "kwt/graph/packed_records.h"
#include "views/calendar.h"
#include "views/convertor.h"

#include "foundation/vector.h"

namespace {

// Plain records are all one length, a time word and then one word per series, so a record's place
// is a multiplication. Packed records vary in length and are found through `records`, which must
// be synced before a position is used.
class ArrayGraphModel : public IGraphModel {
public:
    ArrayGraphModel(const vector<uint32_t>* words, unsigned int series, IConvertor* convertor, unsigned int offset,
                    unsigned int maximum, bool packed)
        : words(*words), series(series), convertor(convertor), offset(offset), fixedMaximum(maximum), packed(packed),
          records(series)
    {
    }

    unsigned int getSeriesCount() override { return series; }

    // Compares the contents of packed words, so a pass that asks for the range first can then read
    // its values with the cheap check in getValue.
    Rect getRange() override { return Rect(0, 0, static_cast<int32_t>(recordCount(true)), 0); }

    uint64_t getMaximum() override
    {
        if (fixedMaximum != 0)
            return fixedMaximum;
        uint64_t m = 0;
        uint32_t count = recordCount(true);
        for (uint32_t i = 0; i < count; ++i)
            for (unsigned int s = 0; s < series; ++s) {
                uint64_t v = read(s, i);
                if (v > m)
                    m = v;
            }
        // The scale is the first power of two from 32 up that reaches the largest value: 100 gives
        // 128. Stopping after 57 doublings, at 2^62, keeps the shift from overflowing.
        uint64_t result = 32;
        for (int doublings = 0; doublings < 57 && result < m; ++doublings)
            result <<= 1;
        return result;
    }

    void setCapacity(unsigned int) override {}

    uint64_t getValue(unsigned int s, unsigned int index) override
    {
        // A miss answers what a stored 0 would read as, not GRAPH_NO_VALUE.
        if (s >= series || index >= recordCount(false))
            return offset;
        return read(s, index);
    }

    string format(uint64_t value) override
    {
        // read() added the offset; the convertor gets the number as the device stored it.
        uint64_t stored = value - offset;
        return convertor ? convertor->format(&stored) : string();
    }

    string getIndexLabel(unsigned int index) override
    {
        // An index outside the records keeps stamp 0 and is labelled as that time.
        uint32_t stamp = 0;
        if (packed) {
            if (index < recordCount(false))
                stamp = words[records.position(index) - 1];
        } else if (index < recordCount(false)) {
            stamp = words[index * (series + 1)];
        }
        return dateText(graphWallClock(stamp), true);
    }

    void setValue(unsigned int, unsigned int, uint64_t) override {}

private:
    uint32_t recordCount(bool checkContents)
    {
        // The division drops a record cut short at the end: 10 words with 2 series make 3 records.
        // In 64 bits, series + 1 cannot wrap to a zero divisor.
        if (!packed)
            return static_cast<uint32_t>(words.size() / (uint64_t(series) + 1));
        records.sync(words, checkContents);
        return records.count();
    }

    // A record inside the count of the last sync.
    uint64_t read(unsigned int s, uint32_t index)
    {
        if (packed)
            return offset + PackedRecords::valueAt(words, records.position(index), series, s);
        return offset + uint64_t(words[static_cast<uint32_t>(uint64_t(index) * (series + 1) + 1 + s)]);
    }

    const vector<uint32_t>& words;
    unsigned int series;
    Reference<IConvertor> convertor;
    // Added to every value read, in 64 bits, so the sum does not wrap at 32.
    uint32_t offset;
    uint32_t fixedMaximum;
    bool packed;
    PackedRecords records;
};

} // namespace

IGraphModel* createArrayGraphModel(void* array, unsigned int series, IConvertor* convertor, unsigned int offset,
                                   unsigned int maximum, bool packed)
{
    return new ArrayGraphModel(static_cast<const vector<uint32_t>*>(array), series, convertor, offset, maximum, packed);
}
