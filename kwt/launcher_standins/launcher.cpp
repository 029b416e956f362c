/*
 * Keeps launcher entries in memory, sorted into groups by name, so that what was registered can be
 * read back. All functions share one Launcher object; its find searches the groups linearly, and
 * setters let it create a missing group while lookups and removal do not. Adding at the top level
 * only raises a counter.
 */
#include "kwt/launcher_standins/launcher.h"

#include "foundation/event.h"
#include "kwt/gdi/icon.h"

namespace {

struct Group {
    string name;
    Reference<IIcon> icon;
    vector<Reference<LauncherEntry>> entries;
};

struct Launcher {
    unsigned int topEntries = 0;
    vector<Group*> groups;

    Group* find(const string& name, bool make)
    {
        for (Group* g : groups)
            if (g->name == name)
                return g;
        // Lookups stop here, so asking about an unknown name leaves no empty group behind.
        if (!make)
            return nullptr;
        Group* g = new Group();
        g->name = name;
        groups.add(g);
        return g;
    }
};

Launcher& launcher()
{
    // Created on first use and not deleted, so it is still valid in destructors that run at exit.
    static Launcher* one = new Launcher();
    return *one;
}

} // namespace

void addToLauncher(EventListener*, const string&, IIcon*, unsigned int) { ++launcher().topEntries; }

void addLauncherSubEntry(const string& group, LauncherEntry* entry, unsigned int)
{
    if (entry)
        launcher().find(group, true)->entries.add(Reference<LauncherEntry>(entry));
}

void removeLauncherSubEntry(const string& group, LauncherEntry* entry)
{
    Group* g = launcher().find(group, false);
    if (!g)
        return;
    for (uint32_t i = 0; i < g->entries.size(); ++i) {
        if (g->entries[i].get() == entry) {
            g->entries.erase(g->entries.begin() + i);
            return;
        }
    }
}

void setLauncherIcon(const string& group, IIcon* icon) { launcher().find(group, true)->icon = icon; }

vector<LauncherEntry*> getLauncherSubEntries(const string& group)
{
    vector<LauncherEntry*> out;
    // The pointers carry no references; the group's own keep the entries alive.
    if (Group* g = launcher().find(group, false))
        for (const Reference<LauncherEntry>& e : g->entries)
            out.add(e.get());
    return out;
}

IIcon* getLauncherIcon(const string& group)
{
    Group* g = launcher().find(group, false);
    return g ? g->icon.get() : nullptr;
}

unsigned int getLauncherEntryCount() { return launcher().topEntries; }
