#pragma once
// Enumerations over the caller's static tables, which must outlive them.
#include "kwt/model/ienum.h"

struct MapEntry {
    unsigned int value;
    const char* name;
};

// Values are the positions of the non-empty texts before the null pointer.
IEnum* createEnum(const char** texts);
// Values in table order up to the entry whose name is null.
IEnum* createEnum(const MapEntry* entries);
// The same over the table at the start of block (new[]), which may hold the
// texts the table points to too: the enumeration deletes the block.
IEnum* createOwnedEnum(unsigned char* block);
// createEnum(texts) over the null-ended text table at the start of block
// (new[]), which may hold the texts too: the enumeration deletes the block.
IEnum* createOwnedTextEnum(unsigned char* block);
