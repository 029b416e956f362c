/*
 * Reads curve samples out of an object record and hands them to a graph model, and works out curve
 * colours. A sliding graph gets one sample per curve at each call, a big-array graph all pairs its
 * arrays hold. The places in the record come from the caller and are used unchecked, so
 * curveReadsKind must have settled the width first.
 */
#include "gen/slots/graph_samples.h"

#include <string.h>

#include "foundation/hex_digit.h"
#include "kwt/graph/sliding_graph_model.h"
#include "views/device_clock.h"
#include "views/slot_ref.h"

namespace {

const unsigned char* at(const void* record, uint32_t offset)
{
    return static_cast<const unsigned char*>(record) + offset;
}

uint32_t u32At(const void* record, uint32_t offset)
{
    // Copied bytewise, so the place need not be aligned.
    uint32_t v;
    memcpy(&v, at(record, offset), sizeof v);
    return v;
}

uint64_t u64At(const void* record, uint32_t offset)
{
    uint64_t v;
    memcpy(&v, at(record, offset), sizeof v);
    return v;
}

} // namespace

Color curveColor(uint32_t index)
{
    // Index 0 gives n = 1, blue; index 6 gives 7, white; index 7 wraps to 0, black.
    uint32_t n = (index + 1) & 7;
    return Color(n & 2 ? 255 : 0, n & 4 ? 255 : 0, n & 1 ? 255 : 0);
}

Color colorFromText(const char* text)
{
    if (!text || text[0] != '#')
        return Color();
    // The number's low 24 bits; digits stop at the first other character.
    uint32_t number = 0;
    // Earlier digits move up: "#ff8000" gives 255, 128, 0, but "#f00" is 0x000f00 and gives 0, 15,
    // 0.
    for (const char* p = text + 1; hexDigit(*p) >= 0; ++p)
        number = (number << 4) | static_cast<uint32_t>(hexDigit(*p));
    return Color((number >> 16) & 0xFF, (number >> 8) & 0xFF, number & 0xFF);
}

bool curveReadsKind(unsigned int fieldKind, bool ll, bool& wide)
{
    if (fieldKind == SLOT_FIELD_U64) {
        wide = ll;
        return true;
    }
    if (fieldKind == SLOT_FIELD_U32) {
        wide = false;
        return true;
    }
    return false;
}

void addSlidingSamples(ISlidingGraphModel* model, const vector<CurvePlace>& curves, const void* record)
{
    addSlidingSamples(model, curves.data(), curves.size(), record);
}

void addSlidingSamples(ISlidingGraphModel* model, const CurvePlace* curves, uint32_t count, const void* record)
{
    // Curves sampled at one time (the usual graph: one time slot or the
    // device's clock for all) go to the model as one row, through its
    // inline add.
    const uint32_t ROW = 16;
    uint64_t row[ROW];
    uint32_t firstTime = 0;
    // More curves than the row holds go to the model one by one from the start.
    bool oneTime = count <= ROW;
    for (uint32_t i = 0; i < count; ++i) {
        const CurvePlace& c = curves[i];
        uint32_t time = c.time != NO_RECORD_PLACE ? u32At(record, c.time) : static_cast<uint32_t>(deviceTime());
        uint64_t value = c.wide ? u64At(record, c.value) : u32At(record, c.value);
        if (i == 0)
            firstTime = time;
        if (oneTime && time == firstTime) {
            row[i] = value;
            continue;
        }
        // Times differ: what was gathered goes first, curve by curve, so
        // that every curve still lands in order.
        if (oneTime)
            for (uint32_t j = 0; j < i; ++j)
                model->setValue(j, firstTime, row[j]);
        // With times 10, 10, 12 the third curve first sends curves 0 and 1 at 10, then itself at
        // 12; later curves go directly.
        oneTime = false;
        model->setValue(i, time, value);
    }
    if (oneTime && count != 0)
        model->addRow(firstTime, row, count);
}

void addBigArraySamples(IGraphModel* model, const vector<CurvePlace>& curves, const void* record, uint32_t xOffsetPlace)
{
    uint32_t base = xOffsetPlace != NO_RECORD_PLACE ? u32At(record, xOffsetPlace) : 0;
    for (uint32_t i = 0; i < curves.size(); ++i) {
        const CurvePlace& c = curves[i];
        // Skipped curves keep their index, so the others stay on their own.
        if (c.time == NO_RECORD_PLACE)
            continue;
        // The record must hold live vectors at both places.
        const vector<uint64_t>& values = *reinterpret_cast<const vector<uint64_t>*>(at(record, c.value));
        const vector<uint32_t>& times = *reinterpret_cast<const vector<uint32_t>*>(at(record, c.time));
        uint32_t n = values.size() < times.size() ? values.size() : times.size();
        for (uint32_t j = 0; j < n; ++j)
            model->setValue(i, times[j] + base, values[j]);
    }
}
