#pragma once
// The data a graph window draws: series of unsigned 64-bit values indexed by
// an integer that stands for a time in seconds.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/geometry.h"
#include "foundation/string.h"
#include "foundation/type_ids.h"

class IConvertor;

// The value that marks an index without a value.
const uint64_t GRAPH_NO_VALUE = ~0ull;

class IGraphModel : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_GRAPH_MODEL };
    virtual ~IGraphModel() {}
    void* cast(unsigned int id) override { return id == TYPE_ID ? this : nullptr; }

    virtual unsigned int getSeriesCount() = 0;
    // left = first index, right = one past the last; top and bottom 0.
    virtual Rect getRange() = 0;
    // The value drawn at full height.
    virtual uint64_t getMaximum() = 0;
    // How many indexes the viewer can show.
    virtual void setCapacity(unsigned int n) = 0;
    virtual uint64_t getValue(unsigned int series, unsigned int index) = 0;
    virtual string format(uint64_t value) = 0;
    // The wall-clock time of the index on the device's clock.
    virtual string getIndexLabel(unsigned int index) = 0;
    virtual void setValue(unsigned int series, unsigned int index, uint64_t value) = 0;
    // The values of series 0 to n - 1 at one index, as a form's load adds a
    // sample of every curve at one time: one call where a model can take the
    // whole row at once. Values past the series are ignored.
    virtual void setValues(unsigned int index, const uint64_t* values, unsigned int n)
    {
        for (unsigned int s = 0; s < n; ++s)
            setValue(s, index, values[s]);
    }
};

// The model of values the program pushes is in sliding_graph_model.h.

// History records of 32-bit words the device sent; array points to the
// caller's vector<uint32_t>, read on every call: the caller keeps it alive.
// A maximum of 0 is computed from the values.
IGraphModel* createArrayGraphModel(void* array, unsigned int series, IConvertor* convertor, unsigned int offset,
                                   unsigned int maximum, bool packed);
