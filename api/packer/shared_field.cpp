#include "api/packer/shared_field.h"

#include <stddef.h>

#include "foundation/object_set.h"
#include "foundation/vector.h"

namespace {

// A cache more than a table: one row per hash, no probes. A shape whose row
// holds another live packer gets a packer of its own and takes the row, so
// a collision costs only sharing, never a wrong packer. A set's few hundred
// shapes spread over the rows, and a lookup is one hash and one compare.
struct Row {
    FieldShape shape;
    IField* field; // not counted: the packer empties its row when it goes
    // The live set that made the packer, or null, asked once when it is
    // filed: its set's end empties the row before the set can change.
    const ObjectSet* set;
};
const uint32_t ROWS = 1024;
Row rows[ROWS];
uint32_t filled = 0;

// The member type enters by its size, not its address: which shapes share
// a row, and so how many packers a set makes, is then the same in every
// build of the program (the equality below still tells types apart).
Row& rowOf(const FieldShape& shape)
{
    uint64_t h = (uint64_t(shape.kind) << 32 | shape.id) * 0x9E3779B97F4A7C15ull;
    h ^= (uint64_t(shape.offset) << 32 | shape.extra) * 0xC2B2AE3D27D4EB4Full;
    h ^= uint64_t(shape.type ? shape.type->size : 0) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    return rows[(h >> 20) & (ROWS - 1)];
}

bool sameShape(const FieldShape& a, const FieldShape& b)
{
    return a.kind == b.kind && a.id == b.id && a.offset == b.offset && a.extra == b.extra && a.type == b.type;
}

// The packer the last lookup found, or the last one made, for the open
// set: held by it, so whoever binds it next learns that without reading it
// (a miss per slot: nothing else of a load reads the packer). Forgotten
// when it goes and at its set's end.
const IField* lastHeld = nullptr;

// The packers sets hold (holdForOpenSet), a few hundred a set.
struct Held {
    IField* field;
    const void* object; // where the packer starts, for its set
    bool* held;
};
vector<Held>& heldBySets()
{
    static vector<Held>* held = new vector<Held>();
    return *held;
}

// At a set's end its packers leave the lookup, and the set gives up its
// count on each: a packer a holder outside still counts is kept for it
// (the set's drop leaves it), any other goes.
void forgetFieldsOf(const ObjectSet& set)
{
    lastHeld = nullptr;
    for (Row& row : rows)
        if (row.field && row.set == &set) {
            row.field = nullptr;
            --filled;
        }
    vector<Held>& held = heldBySets();
    uint32_t kept = 0;
    for (uint32_t i = 0; i < held.size(); ++i) {
        Held h = held[i];
        if (!set.holdsObject(h.object)) {
            held[kept++] = h;
            continue;
        }
        *h.held = false;
        if (h.field->getReferenceCount() > 1)
            h.field->keepHandedOut();
        h.field->release();
    }
    held.erase(held.begin() + kept, held.end());
}

} // namespace

IField* findSharedField(const FieldShape& shape)
{
    const Row& row = rowOf(shape);
    if (!row.field || !sameShape(row.shape, shape))
        return nullptr;
    // A packer of a set (object_set.h) serves only that set while it is
    // open; one of no set serves only outside any. The other gets a packer
    // of its own, which takes the row. No read of the packer's block: a
    // miss per slot.
    if (row.set != ObjectSet::opened())
        return nullptr;
    if (row.set)
        lastHeld = row.field;
    return row.field;
}

bool heldBySetOfLastLookup(const IField* field) { return field == lastHeld; }

static void watchSets()
{
    static const bool watching = ObjectSet::watchDrops(forgetFieldsOf);
    (void)watching;
}

void keepSharedField(const FieldShape& shape, IField* field)
{
    watchSets();
    Row& row = rowOf(shape);
    if (!row.field)
        ++filled;
    row.shape = shape;
    row.field = field;
    row.set = ObjectSet::setOf(dynamic_cast<const void*>(field));
}

void forgetSharedField(const FieldShape& shape, const IField* field)
{
    if (field == lastHeld)
        lastHeld = nullptr;
    Row& row = rowOf(shape);
    if (row.field == field) {
        row.field = nullptr;
        --filled;
    }
}

uint32_t sharedFieldsDistinct() { return filled; }

void holdForOpenSet(IField* field, bool& held)
{
    watchSets();
    field->addRef();
    held = true;
    lastHeld = field;
    heldBySets().add(Held{field, dynamic_cast<const void*>(field), &held});
}
