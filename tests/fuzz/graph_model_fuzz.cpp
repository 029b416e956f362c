// History arrays from anywhere: both layouts read only inside the array, and
// the packed model's cached answers equal a walk from the start.
#include "kwt/graph/graph_model.h"
#include "kwt/graph/packed_records.h"
#include "kwt/graph/sliding_graph_model.h"

#include "foundation/vector.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 16))
        return 0;
    unsigned int series = data[0] % 5;
    // The words live in a vector of exactly their size, so that the address
    // sanitizer sees any read past the end.
    vector<uint32_t> words(static_cast<uint32_t>((size - 1) / 4));
    if (!words.empty())
        memcpy(words.data(), data + 1, words.size() * 4);
    for (int packed = 0; packed < 2; ++packed) {
        Reference<IGraphModel> m = createArrayGraphModel(&words, series, nullptr, 1, 0, packed != 0);
        Rect range = m->getRange();
        uint64_t maximum = m->getMaximum();
        for (int32_t i = 0; i <= range.right; ++i) {
            m->getIndexLabel(static_cast<unsigned int>(i));
            for (unsigned int s = 0; s < series; ++s)
                if (m->getValue(s, static_cast<unsigned int>(i)) > maximum)
                    abort();
        }
    }
    // The cached positions against a fresh walk, reading backwards.
    PackedRecords cached(series);
    cached.sync(words, true);
    uint64_t p = 1;
    for (uint32_t r = 0; r < cached.count(); ++r) {
        uint64_t extent = PackedRecords::extentAt(words, p, series);
        if (extent == 0 || cached.position(r) != p)
            abort();
        p += extent;
    }
    if (PackedRecords::extentAt(words, p, series) != 0)
        abort();
    // A sliding model fed the words as indexes and values.
    Reference<IGraphModel> sliding = createSlidingGraphModel(series + 1, string(""));
    for (uint32_t k = 0; k + 1 < words.size() && k < 64; k += 2) {
        sliding->setValue(words[k] % (series + 1), words[k + 1] % 4096, words[k]);
        Rect r = sliding->getRange();
        if (r.width() > 4096)
            abort();
        if (sliding->getValue(words[k] % (series + 1), words[k + 1] % 4096) != words[k])
            abort();
    }
    return 0;
}
