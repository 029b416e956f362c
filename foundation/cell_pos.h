/*
 * Names one cell by column and line; two positions are equal only when both numbers match.
 */
#pragma once
#include <stdint.h>

// A terminal cell position.
struct CellPos {
    uint32_t column;
    uint32_t line;
};

inline bool operator==(const CellPos& a, const CellPos& b) { return a.column == b.column && a.line == b.line; }

inline bool operator!=(const CellPos& a, const CellPos& b) { return a.column != b.column || a.line != b.line; }
