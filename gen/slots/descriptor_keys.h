#pragma once
// Reading the keys of a descriptor node. Keys are compared in full, children
// are read in order so a later duplicate wins, and a value of the wrong kind
// takes the key's default.
#include <stdint.h>

#include "foundation/jsnode.h"

// The first child of an object or array node; null for the other kinds.
JSNode const* firstChild(JSNode const* node);
bool isKey(JSNode const* child, char const* key);
// Flags: the lowest bit of a number (1 and 3 true, 2 false), or any nonzero
// number; false for every other kind.
bool lowBitFlag(JSNode const* child);
bool nonZeroFlag(JSNode const* child);
// A malloc'd copy of a C text (null for null): texts that slots and
// conditions own, whoever gave them.
char* copyText(char const* text);
// A malloc'd copy of a text node's text; null for every other kind.
char* textCopy(JSNode const* child);
// Replaces an owned text (freed with free) by a copy of a text node.
void replaceText(char const*& owned, JSNode const* child);
