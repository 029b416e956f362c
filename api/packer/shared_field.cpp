#include "api/packer/shared_field.h"

#include <stddef.h>

namespace {

// A cache more than a table: one row per hash, no probes. A shape whose row
// holds another live packer gets a packer of its own and takes the row, so
// a collision costs only sharing, never a wrong packer. A set's few hundred
// shapes spread over the rows, and a lookup is one hash and one compare.
struct Row {
    FieldShape shape;
    IField* field; // not counted: the packer empties its row when it goes
};
const uint32_t ROWS = 1024;
Row rows[ROWS];
uint32_t filled = 0;

Row& rowOf(const FieldShape& shape)
{
    uint64_t h = (uint64_t(shape.kind) << 32 | shape.id) * 0x9E3779B97F4A7C15ull;
    h ^= (uint64_t(shape.offset) << 32 | shape.extra) * 0xC2B2AE3D27D4EB4Full;
    h ^= uint64_t(reinterpret_cast<uintptr_t>(shape.type)) * 0x165667B19E3779F9ull;
    h ^= h >> 29;
    return rows[(h >> 20) & (ROWS - 1)];
}

bool sameShape(const FieldShape& a, const FieldShape& b)
{
    return a.kind == b.kind && a.id == b.id && a.offset == b.offset && a.extra == b.extra && a.type == b.type;
}

} // namespace

IField* findSharedField(const FieldShape& shape)
{
    const Row& row = rowOf(shape);
    return row.field && sameShape(row.shape, shape) ? row.field : nullptr;
}

void keepSharedField(const FieldShape& shape, IField* field)
{
    Row& row = rowOf(shape);
    if (!row.field)
        ++filled;
    row.shape = shape;
    row.field = field;
}

void forgetSharedField(const FieldShape& shape, const IField* field)
{
    Row& row = rowOf(shape);
    if (row.field == field) {
        row.field = nullptr;
        --filled;
    }
}

uint32_t sharedFieldsDistinct() { return filled; }
