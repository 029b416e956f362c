#pragma once
// A graph model of values the program pushes, indexed by seconds, in a
// window of recent indexes that slides as new ones come.
#include "kwt/graph/graph_model.h"

// A form's load adds one row, a value of every curve, at the index just
// past the last; once the window is full every such add slides it by one.
// That add runs inline in the caller (`addRow`) and reads only the state
// below, kept together; every other change goes to the model's own code.
class ISlidingGraphModel : public IGraphModel {
public:
    // The values of series 0 .. n - 1 at index, as setValues takes them.
    void addRow(uint32_t index, const uint64_t* values, uint32_t n)
    {
        // One compare asks whether index is the next one, the window is full
        // and n is the count (only bit 31 of n drops out of the key: a match
        // still means at least count values).
        uint64_t key = uint64_t(index) | uint64_t(n) << SLIDE_COUNT_SHIFT;
        if (__builtin_expect(key != slide, 0)) {
            addRowElsewhere(index, values, n);
            return;
        }
        uint32_t count = n & SLIDE_COUNT_MASK;
        uint64_t* row = ring + size_t(index & mask) * count;
        // Read before the row's stores, which the compiler cannot tell
        // apart from it.
        uint64_t before = maximum;
        // The oldest index leaves; its row is not read. An index that wraps
        // to 0 carries into the not-full bit: the next add takes the long
        // way once and puts the key right.
        slide = key + 1;
        // Most graphs have two curves (a rate in and out) or one: their
        // rows are copied without a loop, the rest with one.
        uint64_t largest = count == 2   ? copyRow<2>(row, values, 2)
                           : count == 1 ? copyRow<1>(row, values, 1)
                                        : copyRow<0>(row, values, count);
        // "No value" is the largest word: such a row takes the long way too.
        if (__builtin_expect(largest >= before, 0))
            raiseMaximum(index, row);
    }

protected:
    // Copies count values (N of them where N is not 0) and gives the
    // largest.
    template <uint32_t N>
    static __attribute__((always_inline)) uint64_t copyRow(uint64_t* row, const uint64_t* values, uint32_t count)
    {
        uint64_t largest = 0;
        for (uint32_t i = 0; i < (N ? N : count); ++i) {
            uint64_t value = values[i];
            row[i] = value;
            largest = value > largest ? value : largest;
        }
        return largest;
    }

    static constexpr uint32_t SLIDE_COUNT_SHIFT = 33;
    static constexpr uint32_t SLIDE_COUNT_MASK = 0x7FFFFFFFu;
    static constexpr uint64_t SLIDE_NOT_FULL = 1ull << 32;

    // Any add but a full window's next row, by the model's own rules.
    virtual void addRowElsewhere(uint32_t index, const uint64_t* values, uint32_t n) = 0;
    // The row at index holds a value at or above the cached maximum, or no
    // value: the cache takes the largest value, if any.
    virtual void raiseMaximum(uint32_t index, const uint64_t* row) = 0;

    // The next index in bits 0-31, SLIDE_NOT_FULL while the window is not
    // full, the count of series from bit 33; the model keeps it so.
    uint64_t slide = SLIDE_NOT_FULL;
    // The ring of rows, one value per series; index i has row i & mask.
    uint64_t* ring = nullptr;
    uint32_t mask = 0;
    // The largest value kept, or stale (the model knows which).
    uint64_t maximum = 0;
};

// Values the program pushes, in a window of at least 300 recent indexes.
ISlidingGraphModel* createSlidingGraphModel(unsigned int series, IConvertor* convertor);
// Plain 64-bit numbers followed by the unit.
ISlidingGraphModel* createSlidingGraphModel(unsigned int series, const string& unit);
// Bit rates.
ISlidingGraphModel* createDataRateGraphModel(unsigned int series);
