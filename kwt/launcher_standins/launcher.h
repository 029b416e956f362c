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

void addToLauncher(EventListener* listener, const string& text, IIcon* icon, unsigned int position);
// Adds the entry to the named group at a position, making the group when needed.
void addLauncherSubEntry(const string& group, LauncherEntry* entry, unsigned int position);
void removeLauncherSubEntry(const string& group, LauncherEntry* entry);
void setLauncherIcon(const string& group, IIcon* icon);

// What the stand-in holds, for its callers' tests.
vector<LauncherEntry*> getLauncherSubEntries(const string& group);
IIcon* getLauncherIcon(const string& group);
unsigned int getLauncherEntryCount();
