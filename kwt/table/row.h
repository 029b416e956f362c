#pragma once
// One shown row: its object (kept alive by the source), its tree group node,
// its id in the primary source and its heights in pixels (the main part, and
// the category strip above it). A reload writes one per shown row, so it
// stays at 24 bytes: the row index finds its own entries by id.
#include <stdint.h>

#include "kwt/model/iobject.h"

struct ParentNode;

struct Row {
    IObject* object;
    ParentNode* node;
    uint32_t id;
    uint16_t height;
    uint8_t header;
};
