// The form's condition groups over views the test drives: which value
// changes enable, disable, show or hide the governed views, the "or"
// groups after a group, nesting with other causes, and a group that the
// form let go hearing nothing more.
#include "gen/form/condition_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/event.h"
#include "foundation/predicate.h"
#include "kwt/view/iview.h"

namespace {

// A view whose live value is a number; its hides and disables nest.
class NumberView : public IView {
public:
    IWindow* createTitle() override { return nullptr; }
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override {}
    void store() override {}
    bool isModified() override { return false; }
    void enable() override { --disables; }
    void disable() override { ++disables; }
    bool isEnabled() override { return disables <= 0; }
    void show() override { --hides; }
    void hide() override { ++hides; }
    bool isVisible() override { return hides <= 0; }
    bool isValid() override { return true; }
    void reportError(string&, string&) override {}
    void* getValue() override { return hasValue ? &value : nullptr; }
    void addValueListener(EventListener* l) override { listeners.push_back(Reference<EventListener>(l)); }
    void removeValueListener(EventListener* l) override
    {
        for (size_t i = 0; i < listeners.size(); ++i)
            if (listeners[i].get() == l) {
                listeners.erase(listeners.begin() + static_cast<long>(i));
                return;
            }
    }
    void set(uint32_t v)
    {
        value = v;
        std::vector<Reference<EventListener>> copy = listeners;
        for (Reference<EventListener>& l : copy)
            l->onEvent(nullptr);
    }

    uint32_t value = 0;
    bool hasValue = true;
    int disables = 0, hides = 0;
    std::vector<Reference<EventListener>> listeners;
};

class Equals : public Predicate {
public:
    explicit Equals(uint32_t v) : v(v) {}
    bool test(const void* value) override { return *static_cast<const uint32_t*>(value) == v; }
    uint32_t v;
};

class CountingLayout : public IFormLayout {
public:
    void relayout() override { ++count; }
    int count = 0;
};

// The dependent's state as one letter: 'e'nabled and shown, 'd'isabled,
// 'h'idden.
char stateOf(const NumberView& v) { return v.hides > 0 ? 'h' : v.disables > 0 ? 'd' : 'e'; }

TEST(ConditionGroup, ValueChangesSwitchTheGovernedViews)
{
    // kind must be 1, or (through the "or" group) 3; the letters are the
    // governed view's state after each value of kind.
    struct Case {
        const char* what;
        bool showHide;
        bool withOr;
        std::vector<uint32_t> values;
        const char* states;
        int relayouts;
    };
    const Case cases[] = {
        {"enable group", false, false, {1, 2, 3, 1}, "edde", 0},
        {"show group", true, false, {1, 2, 3, 1}, "ehhe", 2},
        {"or group suffices", false, true, {1, 2, 3, 4, 1}, "edede", 0},
        {"unchanged holding is no flip", true, true, {2, 2, 4, 3, 3}, "hhhee", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Equals one(1), three(3);
        CountingLayout layout;
        Reference<NumberView> kind(new NumberView), governed(new NumberView);
        kind->value = 1;
        Reference<ConditionGroup> group(new ConditionGroup(&layout, c.showHide));
        group->addView(governed.get());
        group->addCondition(kind.get(), &one);
        if (c.withOr)
            group->orGroup()->addCondition(kind.get(), &three);
        std::string states;
        for (uint32_t v : c.values) {
            kind->set(v);
            states += stateOf(*governed);
        }
        EXPECT_EQ(c.states, states);
        EXPECT_EQ(c.relayouts, layout.count) << "a show group lays the form out again on each flip";
    }
}

TEST(ConditionGroup, SourcesThatTakeNoPartOrHaveNoValue)
{
    Equals one(1);
    Reference<NumberView> kind(new NumberView), governed(new NumberView);
    kind->value = 1;
    Reference<ConditionGroup> group(new ConditionGroup(nullptr, false));
    group->addCondition(kind.get(), &one);
    group->addView(governed.get());
    EXPECT_TRUE(group->state());
    // A disabled source counts as absent: its condition fails.
    kind->disable();
    kind->set(1);
    EXPECT_EQ('d', stateOf(*governed));
    kind->enable();
    kind->set(1);
    EXPECT_EQ('e', stateOf(*governed));
    // A source without a live value does not stand in the way.
    kind->hasValue = false;
    kind->set(7);
    EXPECT_EQ('e', stateOf(*governed));
    // A group without conditions holds.
    Reference<ConditionGroup> empty(new ConditionGroup(nullptr, true));
    Reference<NumberView> free(new NumberView);
    empty->addView(free.get());
    EXPECT_TRUE(empty->state());
    EXPECT_EQ('e', stateOf(*free));
}

TEST(ConditionGroup, ViewsJoiningLateAndOtherCausesNest)
{
    Equals one(1);
    Reference<NumberView> kind(new NumberView), early(new NumberView), late(new NumberView);
    Reference<ConditionGroup> group(new ConditionGroup(nullptr, true));
    group->addView(early.get());
    group->addCondition(kind.get(), &one); // kind is 0: hidden
    // A view governed through the "or" group belongs to the first group
    // and, added while it does not hold, is hidden at once.
    group->orGroup()->govern(late.get());
    EXPECT_EQ('h', stateOf(*early));
    EXPECT_EQ('h', stateOf(*late));
    // Hidden by a second cause: the group's show leaves it hidden.
    early->hide();
    kind->set(1);
    EXPECT_EQ('h', stateOf(*early));
    EXPECT_EQ('e', stateOf(*late));
    early->show();
    EXPECT_EQ('e', stateOf(*early));
}

TEST(ConditionGroup, AGroupLetGoHearsNothingMore)
{
    Equals one(1);
    Reference<NumberView> kind(new NumberView), governed(new NumberView);
    kind->value = 1;
    Reference<ConditionGroup> group(new ConditionGroup(nullptr, false));
    group->addCondition(kind.get(), &one);
    group->orGroup()->addCondition(kind.get(), &one);
    group->addView(governed.get());
    EXPECT_EQ(2u, kind->listeners.size());
    group->letGo();
    EXPECT_TRUE(kind->listeners.empty()) << "every group of the chain unregisters";
    kind->set(2);
    EXPECT_EQ('e', stateOf(*governed));
    EXPECT_EQ(1, governed->getReferenceCount()) << "the views are let go";
}

} // namespace
