#pragma once
// What a graph of a form reads from the object record each time the form
// loads it: one sample per curve from the current values, or every sample
// of the arrays a big-array graph keeps, and the colour of each curve.
#include <stdint.h>

#include "foundation/color.h"
#include "foundation/vector.h"

class IGraphModel;
class ISlidingGraphModel;

const uint32_t NO_RECORD_PLACE = 0xFFFFFFFFu;

// Where one curve reads in the record. For a sliding graph: the value (a
// u32, or a u64 when wide) and the u32 time. For a big-array graph: a
// vector<uint64_t> of values and a vector<uint32_t> of times.
struct CurvePlace {
    uint32_t value;
    bool wide;
    uint32_t time; // NO_RECORD_PLACE: the device's current time (sliding only)
};

// Curve i takes the colour of n = i + 1: blue from bit 0, red from bit 1,
// green from bit 2, so the colours repeat every 8 curves.
Color curveColor(uint32_t index);
// "#rrggbb" as a colour; a text without the "#" is black.
Color colorFromText(const char* text);

// Whether a curve can read the value a slot of that kind keeps
// (SLOT_FIELD_..., views/slot_ref.h): a u32 or a u64. wide is set when the
// curve asks for 64 bits ("ll") and the value has them; a u32 is read as
// such whatever the curve asks, so that no read passes the value.
bool curveReadsKind(unsigned int fieldKind, bool ll, bool& wide);

// One sample per curve, at the time slot's value or the device's time.
void addSlidingSamples(ISlidingGraphModel* model, const vector<CurvePlace>& curves, const void* record);
void addSlidingSamples(ISlidingGraphModel* model, const CurvePlace* curves, uint32_t count, const void* record);
// Every (time + x-offset, value) pair of every curve; a curve's pairs end
// with the shorter of its two arrays. A curve without times adds nothing.
void addBigArraySamples(IGraphModel* model, const vector<CurvePlace>& curves, const void* record,
                        uint32_t xOffsetPlace);
