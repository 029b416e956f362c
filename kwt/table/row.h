#pragma once
// One shown row: its object (kept alive by the source), its tree group node,
// its id in the primary source, where its id sits in the row index, and its
// heights in pixels (the main part, and the category strip above it).
#include <stdint.h>

#include "kwt/model/iobject.h"

struct ParentNode;

struct Row {
    IObject* object;
    ParentNode* node;
    uint32_t id;
    uint32_t slot;
    uint16_t height;
    uint8_t header;
};
