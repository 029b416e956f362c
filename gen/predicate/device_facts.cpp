/*
 * Holds the device facts as plain globals that predicates read when tested. Add-on names match on
 * equal length and bytes, so case counts and duplicates change no answer.
 */
#include "gen/predicate/device_facts.h"

#include <string.h>

string boardName;
string boardArch;
string boardFamily;
vector<uint32_t> boardFeatures;
string daughter;
bool hasPwd = false;
uint32_t sfCaps = 0;

namespace {
vector<string> addonNames;
}

void clearAddonNames() { addonNames.clear(); }

void addAddonName(const string& name) { addonNames.add(name); }

bool hasAddon(textref name)
{
    for (uint32_t i = 0; i < addonNames.size(); ++i)
        if (addonNames[i].length() == name.length() && memcmp(addonNames[i].data(), name.data(), name.length()) == 0)
            return true;
    return false;
}
