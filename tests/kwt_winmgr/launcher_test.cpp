// The launcher's entries as the program adds them: groups found or made by
// name, their rows shown and hidden, twins in "More", activation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/event.h"
#include "kwt/launcher/launcher.h"
#include "tests/kwt_winmgr/fresh_launcher.h"

namespace {

// Each case starts from the program's launcher with nothing added.
class Launcher : public ::testing::Test {
    FreshLauncher fresh;
};

class CountingListener : public EventListener {
public:
    void onEvent(IEvent* event) override
    {
        ++calls;
        sawEvent = event != nullptr;
    }
    int calls = 0;
    bool sawEvent = false;
};

std::vector<std::string> texts(IMenuEntry* group)
{
    std::vector<std::string> out;
    for (uint32_t i = 0; i < group->count(); ++i)
        out.push_back(group->entryAt(i)->getText().c_str());
    return out;
}

bool rowShows(IMenuEntry* group)
{
    LauncherEntry* root = getLauncherRoot();
    return root->isVisible(root->indexOf(group));
}

TEST_F(Launcher, GroupsKeepTextOrderAndShowTheirRowWhileNotEmpty)
{
    const string name("Launcher test group");
    // Made by its icon before any entry: a visible row.
    setLauncherIcon(name, nullptr, 7);
    IMenuEntry* group = findLauncherGroup(name);
    ASSERT_NE(nullptr, group);
    EXPECT_TRUE(group->isGroup());
    EXPECT_TRUE(rowShows(group));
    Reference<MenuEntry> b(new MenuEntry(string("b"), nullptr, nullptr)),
        a(new MenuEntry(string("a"), nullptr, nullptr)), B(new MenuEntry(string("B"), nullptr, nullptr));
    addLauncherSubEntry(b.get(), name, 3);
    EXPECT_TRUE(rowShows(group));
    addLauncherSubEntry(a.get(), name, 1);
    addLauncherSubEntry(B.get(), name, 2);
    EXPECT_EQ((std::vector<std::string>{"B", "a", "b"}), texts(group));
    // Only a name that matches in full finds the group.
    EXPECT_EQ(nullptr, findLauncherGroup(string("Launcher test grou")));
    removeLauncherSubEntry(name, a.get());
    removeLauncherSubEntry(name, a.get()); // no longer held: nothing happens
    removeLauncherSubEntry(name, B.get());
    EXPECT_TRUE(rowShows(group));
    removeLauncherSubEntry(name, b.get());
    EXPECT_EQ(0u, group->count());
    EXPECT_FALSE(rowShows(group));
    // The first entry shows the row again; the group stays in the root.
    addLauncherSubEntry(a.get(), name, 1);
    EXPECT_TRUE(rowShows(group));
    removeLauncherSubEntry(name, a.get());

    // Removing from a group nobody made makes it, hidden.
    const string never("Launcher test never filled");
    removeLauncherSubEntry(never, a.get());
    ASSERT_NE(nullptr, findLauncherGroup(never));
    EXPECT_FALSE(rowShows(findLauncherGroup(never)));
}

TEST_F(Launcher, EntriesGoToTheRootAndToMoreInPositionOrder)
{
    LauncherEntry* root = getLauncherRoot();
    LauncherEntry* more = getLauncherMore();
    EXPECT_EQ(more, root->entryAt(root->count() - 1));
    EXPECT_EQ(more, findLauncherGroup(string("More")));
    const uint32_t rootBefore = root->count();
    const uint32_t moreBefore = more->count();
    Reference<CountingListener> listener(new CountingListener());
    addToLauncher(listener.get(), string("L5a"), nullptr, 500005);
    addToLauncher(listener.get(), string("L1"), nullptr, 500001);
    addToLauncher(listener.get(), string("L5b"), nullptr, 500005);
    ASSERT_EQ(rootBefore + 3, root->count());
    ASSERT_EQ(moreBefore + 3, more->count());
    std::vector<std::string> inRoot, inMore;
    for (uint32_t i = 0; i < root->count(); ++i)
        if (root->positionAt(i) > 500000 && root->positionAt(i) < 600000)
            inRoot.push_back(root->entryAt(i)->getText().c_str());
    for (uint32_t i = 0; i < more->count(); ++i)
        if (more->positionAt(i) > 500000 && more->positionAt(i) < 600000)
            inMore.push_back(more->entryAt(i)->getText().c_str());
    EXPECT_EQ((std::vector<std::string>{"L1", "L5a", "L5b"}), inRoot);
    EXPECT_EQ(inRoot, inMore);
    // "More" stays last.
    EXPECT_EQ(more, root->entryAt(root->count() - 1));

    // Activating calls the listener with an event; an entry without one does nothing.
    IMenuEntry* entry = root->entryAt(root->find(string("L1")));
    entry->activate();
    EXPECT_EQ(1, listener->calls);
    EXPECT_TRUE(listener->sawEvent);
    Reference<MenuEntry> bare(new MenuEntry(string("bare"), nullptr, nullptr));
    bare->activate();
    EXPECT_EQ(1, listener->calls);
}

int viewCalls = 0;
void countViewCall(void*) { ++viewCalls; }

TEST_F(Launcher, ABatchTellsTheColumnOnceWhenTheLastBatchEnds)
{
    LauncherView counting;
    counting.changed = countViewCall;
    const LauncherView before = setLauncherView(counting);
    viewCalls = 0;
    Reference<CountingListener> listener(new CountingListener());
    Reference<MenuEntry> sub(new MenuEntry(string("sub"), nullptr, nullptr));
    const string group("Launcher batch group");
    {
        LauncherBatch outer;
        addToLauncher(listener.get(), string("B1"), nullptr, 700001);
        {
            LauncherBatch inner;
            addToLauncher(listener.get(), string("B2"), nullptr, 700002);
            addLauncherSubEntry(sub.get(), group, 700003);
            setLauncherIcon(group, nullptr, 700003);
        }
        EXPECT_EQ(0, viewCalls); // the outer batch still lives
        removeLauncherSubEntry(group, sub.get());
        EXPECT_EQ(0, viewCalls);
    }
    EXPECT_EQ(1, viewCalls);
    // Every entry made it into the model meanwhile.
    LauncherEntry* root = getLauncherRoot();
    EXPECT_NE(IMenuEntry::NONE, root->find(string("B1")));
    EXPECT_NE(IMenuEntry::NONE, root->find(string("B2")));
    EXPECT_EQ(0u, findLauncherGroup(group)->count());
    // A batch that changed nothing tells nothing; outside a batch each change tells.
    {
        LauncherBatch idle;
    }
    EXPECT_EQ(1, viewCalls);
    addToLauncher(listener.get(), string("B3"), nullptr, 700004);
    addToLauncher(listener.get(), string("B4"), nullptr, 700005);
    EXPECT_EQ(3, viewCalls);
    setLauncherView(before);
}

} // namespace
