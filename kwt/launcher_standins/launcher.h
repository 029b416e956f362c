#pragma once
// Stand-in for the object layer's launcher, until the object layer replaces
// launcher.cpp behind these names: entries and named groups of entries,
// kept in memory so that what is listed can be read back.
#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"

class EventListener;
class IIcon;

// An entry of a launcher group: its text, and what choosing it does.
class LauncherEntry : public virtual IBase {
public:
    virtual string getText() = 0;
    virtual void choose() = 0;
};

void addToLauncher(EventListener* listener, string const& text, IIcon* icon, unsigned int position);
// Adds the entry to the named group at a position, making the group when needed.
void addLauncherSubEntry(string const& group, LauncherEntry* entry, unsigned int position);
void removeLauncherSubEntry(string const& group, LauncherEntry* entry);
void setLauncherIcon(string const& group, IIcon* icon);

// What the stand-in holds, for its callers' tests.
vector<LauncherEntry*> getLauncherSubEntries(string const& group);
IIcon* getLauncherIcon(string const& group);
unsigned int getLauncherEntryCount();
