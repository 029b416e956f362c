#pragma once
// What the device said about itself at login, and the add-ons its
// descriptor list names: the facts that device predicates test. The
// application writes them at each login; each keeps its value until the next
// login replaces it.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

extern string boardName;
extern string boardArch;
extern string boardFamily;
// Capability bit i is bit (i mod 32) of word (i div 32).
extern vector<uint32_t> boardFeatures;
extern string daughter;
extern bool hasPwd;
extern uint32_t sfCaps;

// The add-on names: descriptor file names without folder and extension.
void clearAddonNames();
void addAddonName(const string& name);
bool hasAddon(textref name);
