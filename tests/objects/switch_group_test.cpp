// The form's switch groups over views the test drives: which alternative
// the selector chooses, that only it is validated, stored and counted as
// modified, the checks of an alternative that goes, a tab group's page, a
// view before any alternative, and a group the form let go.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/event.h"
#include "gen/form/object_grid.h"
#include "gen/form/switch_group.h"
#include "kwt/view/iview.h"
#include "tests/support/log_capture.h"

namespace {

// The foundation's vector has no list constructor: {1, 2} would be one 2.
vector<uint32_t> valuesOf(std::initializer_list<uint32_t> list)
{
    vector<uint32_t> values;
    for (uint32_t v : list)
        values.add(v);
    return values;
}

// A view whose live value is a number; its show, hide and checks are
// counted, its value stored into a place the test reads.
class TestView : public IView {
public:
    IWindow* createTitle() override { return nullptr; }
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override { ++loads; }
    void store() override { ++stores; }
    bool isModified() override { return modified; }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return true; }
    // show() and hide() move one counter in opposite directions, and the view is visible while it
    // is zero or below. Two hides therefore need two shows, and a show on a view already shown
    // gives -1, which the next hide only brings back to 0, still visible.
    void show() override { --hides; }
    void hide() override { ++hides; }
    bool isVisible() override { return hides <= 0; }
    bool isValid() override { return valid; }
    // The text is the view's name, so a test can tell whose error a group or grid passed on.
    void reportError(string& title, string& text) override
    {
        title = string("T");
        text = string(name.c_str());
    }
    // The listener is ignored: checks end here only when the test clears the flag or
    // cancelValidation() does.
    bool isValidating(EventListener*) override { return checking; }
    void cancelValidation() override
    {
        checking = false;
        ++cancels;
    }
    // The pointer leads into the view, so a caller sees later changes of the value through it.
    // Null means that there is no live value.
    void* getValue() override { return hasValue ? &value : nullptr; }
    // The list holds a reference to each listener, and keeps duplicates: one added twice is called
    // twice, while a single removal drops both entries.
    void addValueListener(EventListener* l) override { listeners.push_back(Reference<EventListener>(l)); }
    void removeValueListener(EventListener* l) override
    {
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                       [l](const Reference<EventListener>& r) { return r.get() == l; }),
                        listeners.end());
    }
    // The value changes before the listeners are called, because the event they get is null and
    // they have to read the new value from the view.
    void set(uint32_t v)
    {
        value = v;
        // A listener may add or remove listeners while it is called, which would invalidate a loop
        // over the member itself. The copy also holds references, so one removed midway stays
        // alive until the loop ends.
        std::vector<Reference<EventListener>> copy = listeners;
        for (Reference<EventListener>& l : copy)
            l->onEvent(nullptr);
    }

    std::string name;
    uint32_t value = 0;
    bool hasValue = true, modified = false, valid = true, checking = false;
    int hides = 0, loads = 0, stores = 0, cancels = 0;
    std::vector<Reference<EventListener>> listeners;
};

// Nothing is laid out: the host only writes down what it is asked for, in the order of the calls.
class TestHost : public ISwitchHost {
public:
    void placeRow(IView*, const string& postfix) override { rows.push_back(std::string(postfix.c_str())); }
    void relayout() override { ++relayouts; }
    void showPage(bool shown) override { pageShown.push_back(shown); }
    std::vector<std::string> rows;
    std::vector<bool> pageShown;
    int relayouts = 0;
};

Reference<TestView> named(const char* name)
{
    Reference<TestView> v(new TestView);
    v->name = name;
    return v;
}

// Two alternatives (values 1 and 2, and 3) of one view each; the shown
// one alone is validated, stored and counted as modified.
struct SwitchFixture {
    // The calls build the alternatives in order: each addView() belongs to the addValueCase()
    // before it, so a goes with 1 and 2, and b with 3.
    explicit SwitchFixture(bool tabPage)
        : object(new TestView), selector(named("selector")), a(named("a")), b(named("b")),
          group(new SwitchGroup(object.get(), valueSelector(selector.get(), nullptr), &host, tabPage))
    {
        group->addValueCase(valuesOf({1, 2}));
        group->addView(a.get(), string("ms"));
        group->addValueCase(valuesOf({3}));
        group->addView(b.get(), string());
    }
    // The group was given the bare address of host, a plain member, so it has to let go before the
    // members are destroyed.
    ~SwitchFixture() { group->letGo(); }
    Reference<IView> object;
    TestHost host;
    Reference<TestView> selector, a, b;
    // Declared last because members are initialised in this order, and the group is built from the
    // object, the host and the selector.
    Reference<SwitchGroup> group;
};

TEST(SwitchGroup, OnlyTheShownAlternativeIsCheckedStoredAndModified)
{
    struct Case {
        uint32_t value;
        int current;
        bool aShown, bShown;
    };
    // The rows run on one fixture, so each starts from the choice before it: 1 takes a, 3 moves to
    // b, 2 returns to a through its second value, and 9 matches neither, which gives index -1 and
    // hides both.
    const Case cases[] = {{1, 0, true, false}, {3, 1, false, true}, {2, 0, true, false}, {9, -1, false, false}};
    SwitchFixture f(false);
    EXPECT_EQ(2u, f.host.rows.size()) << "every view is laid out once";
    EXPECT_EQ("ms", f.host.rows[0]);
    EXPECT_EQ(0, f.group->currentIndex()) << "the first alternative until the first choice";
    EXPECT_FALSE(f.b->isVisible());
    // The two flags sit on different views, so that each answer shows which view was asked: a
    // valid group has passed over a, and a modified one has counted b.
    f.a->valid = false;
    f.b->modified = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selector " << c.value);
        f.selector->set(c.value);
        EXPECT_EQ(c.current, f.group->currentIndex());
        EXPECT_EQ(c.aShown, f.a->isVisible());
        EXPECT_EQ(c.bShown, f.b->isVisible());
        EXPECT_EQ(!c.aShown, f.group->isValid()) << "a hidden invalid view does not count";
        EXPECT_EQ(c.bShown, f.group->isModified());
        // The counts add up over the rows, so only the difference made by this one store() is
        // compared.
        int aStores = f.a->stores, bStores = f.b->stores;
        f.group->store();
        EXPECT_EQ(aStores + (c.aShown ? 1 : 0), f.a->stores);
        EXPECT_EQ(bStores + (c.bShown ? 1 : 0), f.b->stores);
    }
    string title, text;
    // The last row left no alternative chosen. Choosing 1 brings the invalid a back, and its name
    // has to come out as the error text.
    f.selector->set(1);
    EXPECT_FALSE(f.group->isValid());
    f.group->reportError(title, text);
    EXPECT_STREQ("a", text.c_str());
    EXPECT_TRUE(f.host.pageShown.empty()) << "a group of rows has no page";
}

TEST(SwitchGroup, ALoadReloadsEveryAlternativeBeforeChoosing)
{
    SwitchFixture f(false);
    // The selector has no live value: the stored value chooses.
    uint32_t stored = 3;
    // getValue() now returns null, so the choice falls to stored, which the new group's selector
    // is given by address.
    f.selector->hasValue = false;
    Reference<SwitchGroup> group(
        new SwitchGroup(f.object.get(), valueSelector(f.selector.get(), &stored), &f.host, false));
    Reference<TestView> one(named("one")), two(named("two"));
    group->addValueCase(valuesOf({1}));
    group->addView(one.get(), string());
    group->addValueCase(valuesOf({3}));
    group->addView(two.get(), string());
    group->load();
    // Both views are loaded once, although 3 chooses only the second: a hidden alternative must be
    // up to date when it is shown later.
    EXPECT_EQ(1, one->loads);
    EXPECT_EQ(1, two->loads);
    EXPECT_EQ(1, group->currentIndex());
    // No listener is called for this change, so it is the next load() that has to notice it and go
    // back to index 0.
    stored = 1;
    group->load();
    EXPECT_EQ(0, group->currentIndex());
    EXPECT_TRUE(one->isVisible());
    EXPECT_FALSE(two->isVisible());
    // The fixture lets go only of its own group. This second one uses the same selector and host,
    // so it is let go here while they still exist.
    group->letGo();
}

TEST(SwitchGroup, SwitchingAwayCancelsTheChecksOfTheAlternativeThatGoes)
{
    SwitchFixture f(false);
    f.selector->set(1);
    f.a->valid = false;
    // While its checks run the view also counts as not valid, and isValidating() is what tells
    // this state from a plain failure.
    f.a->checking = true;
    EXPECT_FALSE(f.group->isValid());
    EXPECT_TRUE(f.group->isValidating(nullptr));
    // The move from a to b cancels once. Afterwards nothing is running: a's flag was cleared by
    // the cancel, and b never had checks.
    f.selector->set(3);
    EXPECT_EQ(1, f.a->cancels);
    EXPECT_FALSE(f.group->isValidating(nullptr));
}

TEST(SwitchGroup, ATabGroupHidesItsPageWhileNoAlternativeIsChosen)
{
    SwitchFixture f(true);
    // Neither 9 nor 8 matches, so the page is hidden at the first and the second reports nothing
    // new. With 3 it is shown again: three changes, two calls.
    f.selector->set(9);
    f.selector->set(8);
    f.selector->set(3);
    EXPECT_EQ((std::vector<bool>{false, true}), f.host.pageShown);
    // Its alternatives swap on the page as they do in rows.
    EXPECT_FALSE(f.a->isVisible());
    EXPECT_TRUE(f.b->isVisible());
}

// A view given before any alternative stays shown and keeps its value;
// after the group let go, nothing reaches the host or the group.
TEST(SwitchGroup, AViewBeforeAnyAlternativeAndAGroupLetGo)
{
    // The capture has to exist before addView() is called, since it is that call's log line the
    // test looks for.
    LogCapture log;
    TestHost host;
    Reference<IView> object(new TestView);
    Reference<TestView> selector(named("selector")), early(named("early")), late(named("late"));
    Reference<SwitchGroup> group(new SwitchGroup(object.get(), valueSelector(selector.get(), nullptr), &host, false));
    group->addView(early.get(), string());
    EXPECT_TRUE(log.contains("before any alternative"));
    group->addValueCase(valuesOf({5}));
    group->addView(late.get(), string());
    // 6 matches nothing, so late is hidden, while early, which belongs to no alternative, is still
    // shown, stored and counted as modified.
    selector->set(6);
    EXPECT_TRUE(early->isVisible());
    EXPECT_FALSE(late->isVisible());
    group->store();
    EXPECT_EQ(1, early->stores);
    EXPECT_EQ(0, late->stores);
    early->modified = true;
    EXPECT_TRUE(group->isModified());

    group->letGo();
    EXPECT_TRUE(selector->listeners.empty());
    // 5 would choose late, and reselect() asks for a choice directly. The unchanged count shows
    // that neither way reaches the host any more.
    const int relayouts = host.relayouts;
    selector->set(5);
    group->reselect();
    EXPECT_EQ(relayouts, host.relayouts);
}

// ---- the object grid ------------------------------------------------------------

class GridHost : public IGridHost {
public:
    IWindow* window() override { return nullptr; }
    // Column and postfix are joined into one text, so "1b" is the view with postfix b in column 1.
    void placeCell(uint32_t column, IView*, const string& postfix) override
    {
        cells.push_back(std::to_string(column) + std::string(postfix.c_str()));
    }
    void showGrid(bool shown) override { showings.push_back(shown); }
    std::vector<std::string> cells;
    std::vector<bool> showings;
};

// Three columns of one view each: a, b and c.
struct GridFixture {
    GridFixture() : host(new GridHost), grid(new ObjectGrid(nullptr, host.get(), 3))
    {
        for (const char* name : {"a", "b", "c"}) {
            views.push_back(named(name));
            grid->addView(views.back().get(), string(name));
            // The step after c wraps from column 2 to 0, so the fixture is left at the start of a
            // new row.
            grid->nextColumn();
        }
    }
    // Declared before the grid, whose constructor takes the host's pointer.
    Reference<GridHost> host;
    Reference<ObjectGrid> grid;
    std::vector<Reference<TestView>> views;
};

TEST(ObjectGrid, ViewsFollowedByAStepFillTheColumnsInTurn)
{
    GridFixture f;
    Reference<TestView> d(named("d"));
    // No step follows d, so it lands in column 0 and that stays the current one.
    f.grid->addView(d.get(), string());
    EXPECT_EQ((std::vector<std::string>{"0a", "1b", "2c", "0"}), f.host->cells);
    EXPECT_EQ(0u, f.grid->currentColumn());
    EXPECT_EQ(nullptr, f.grid->createEditor(nullptr)) << "the grid takes a row of its own";
}

// Columns are validated in order up to the first failure, whose texts the
// grid reports; checks running in a column are waited for and cancelled
// through the grid.
TEST(ObjectGrid, ColumnsAreCheckedInOrderUpToTheFirstFailure)
{
    struct Case {
        std::vector<bool> valid;
        bool answer;
        const char* error; // the view named in the error, or ""
    };
    // In the second row both b and c fail, yet the error is b's, because the check stops there.
    // With no failure the text stays empty.
    const Case cases[] = {
        {{true, true, true}, true, ""},
        {{true, false, false}, false, "b"},
        {{false, true, true}, false, "a"},
    };
    for (const Case& c : cases) {
        // Each row gets a new grid, so a failure found in one cannot show up in the next.
        GridFixture f;
        for (size_t i = 0; i < 3; ++i)
            f.views[i]->valid = c.valid[i];
        EXPECT_EQ(c.answer, f.grid->isValid());
        string title, text;
        f.grid->reportError(title, text);
        EXPECT_EQ(std::string(c.error), std::string(text.c_str()));
    }

    GridFixture f;
    EXPECT_TRUE(f.grid->isValid());
    EXPECT_FALSE(f.grid->isValidating(nullptr)) << "no column has checks running";
    f.views[1]->valid = false;
    f.views[1]->checking = true;
    EXPECT_FALSE(f.grid->isValid());
    EXPECT_TRUE(f.grid->isValidating(nullptr)) << "the second column's checks run";
    f.grid->cancelValidation();
    EXPECT_EQ(1, f.views[1]->cancels) << "the form's cancel reaches the grid's columns";
}

TEST(ObjectGrid, ALoadKeepsUnsavedChangesAndShowingIsCounted)
{
    GridFixture f;
    f.views[0]->modified = true;
    // The counts are taken just before the load, so the test does not depend on loads made while
    // the grid was built.
    int before = f.views[0]->loads, other = f.views[1]->loads;
    f.grid->load();
    EXPECT_EQ(before, f.views[0]->loads) << "an unsaved change stays";
    EXPECT_EQ(other + 1, f.views[1]->loads);
    EXPECT_TRUE(f.grid->isModified());
    f.grid->store();
    EXPECT_EQ(1, f.views[2]->stores);

    // The grid starts at one showing. show() makes it 2 and hide() 1, so the host hears nothing.
    // The next hide() reaches 0 and reports false, and the last show() returns to 1 and reports
    // true.
    f.grid->show();
    f.grid->hide();
    EXPECT_TRUE(f.grid->isVisible()) << "shown twice, hidden once";
    EXPECT_TRUE(f.host->showings.empty());
    f.grid->hide();
    f.grid->show();
    EXPECT_EQ((std::vector<bool>{false, true}), f.host->showings);
}

} // namespace
