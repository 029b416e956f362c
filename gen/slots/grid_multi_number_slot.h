#pragma once
// "gridmultinumber": a fixed-size list of numbers ("maxsize" of them) that
// travels sparsely, as (index, value) pairs of a u32 array for the entries
// that are not 0, and is shown as a grid of one labelled editor per index
// that the slot's value list names.
#include <stdint.h>

#include "gen/slots/multi_slots.h"

class SGridMultiNumber : public AMultiOf<vector<uint32_t>> {
public:
    // The most entries a grid keeps, whatever "maxsize" says.
    static constexpr uint32_t MAX_ENTRIES = 4096;

    SGridMultiNumber() : maxsize(0), defaultElement(0) {}
    // As the plain lists; its editors take the element's convertor, so
    // making them after the load marks the grid (addView).
    bool holdsOnlySetObjects() const override { return plainListGoesWithSet(); }
    void setup(const JSNode* node);
    // A new record holds maxsize entries of the element's default, so that
    // every editor has its entry from the start.
    void ctor(void* record) override;
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;

    uint32_t maxsize;

protected:
    void reserveList(SlotMaster* master) override;

private:
    uint32_t defaultElement;
};

// The sparse grid packer over a vector<uint32_t>: pairs in one array;
// unpacking sets maxsize zeros and stores each pair whose index is below
// maxsize (an odd last word is left out).
IField* fldSparseGrid(const member& m, nv::u32_array_id id, uint32_t maxsize);
