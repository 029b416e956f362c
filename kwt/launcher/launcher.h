#pragma once
// The launcher's entries as the program adds them: plain entries that open
// a window or call a listener, named groups whose entries open in a
// cascading submenu, and the "More" group that takes the plain entries that
// do not fit into the column's height. The root keeps position order; the
// column, once made, shows it.
#include "kwt/gdi/icon.h"
#include "kwt/launcher/launcher_group.h"
#include "kwt/launcher/menu_entry.h"

#include "foundation/event.h"
class IWindowProducer;

// A plain entry: its text, its icon (may be null) and what activating it
// calls (may be null).
class MenuEntry : public IMenuEntry {
public:
    MenuEntry(const string& text, IIcon* icon, EventListener* target);
    string getText() override { return text; }
    int compareText(const string& other) override { return compareLauncherTexts(text, other); }
    IIcon* getIcon() override { return icon.get(); }
    void setIcon(IIcon* next) override { icon = next; }
    void activate() override;

private:
    string text;
    Reference<IIcon> icon;
    Reference<EventListener> target;
};

// A named group with its icon: its entries stay in text order, except in
// "More", which follows the root's positions.
class LauncherEntry : public LauncherGroup {
public:
    LauncherEntry(const string& text, bool sortByText) : LauncherGroup(text, sortByText) {}
    IIcon* getIcon() override { return icon.get(); }
    void setIcon(IIcon* next) override { icon = next; }

private:
    Reference<IIcon> icon;
};

void addToLauncher(IWindowProducer* producer, const string& text, IIcon* icon, unsigned int position);
// The program's separators come this way: no icon, and a listener that may
// be null.
void addToLauncher(EventListener* listener, const string& text, IIcon* icon, unsigned int position);
void addToLauncher(IMenuEntry* entry, unsigned int position);
void addToLauncherGroup(IWindowProducer* producer, const string& group, const string& text, unsigned int position);
// The group's row shows again when the entry is its first.
void addLauncherSubEntry(IMenuEntry* entry, const string& group, unsigned int position);
// The group's row hides when it is empty afterwards.
void removeLauncherSubEntry(const string& group, IMenuEntry* entry);
void setLauncherIcon(const string& group, IIcon* icon, unsigned int position);

// The root and its "More" group (the root's last entry), made on first use.
LauncherEntry* getLauncherRoot();
LauncherEntry* getLauncherMore();
// The root's group of that name, null when there is none.
IMenuEntry* findLauncherGroup(const string& name);

// The column's window, once made, is told when the entries change.
struct LauncherView {
    void (*changed)(void* context) = nullptr;
    void* context = nullptr;
};
LauncherView setLauncherView(const LauncherView& view);

// Changes made while one of these lives reach the column once, when the
// last one ends: a login adds hundreds of entries, and the column measures
// every row on each change it is told of.
class LauncherBatch {
public:
    LauncherBatch();
    ~LauncherBatch();
    LauncherBatch(const LauncherBatch&) = delete;
    LauncherBatch& operator=(const LauncherBatch&) = delete;
};
