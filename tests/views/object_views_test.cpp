// The object view set over views that the test scripts: which views block a
// store, which one reports, pending asynchronous validations, and updates
// on object changes.
#include "kwt/view/object_views.h"
#include "kwt/view/form_standins/action_views.h"

#include "foundation/event.h"
#include "kwt/model/enum_event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Answers from public fields, so a test can change a view's state between two calls on the set.
// The window methods return null, as the rules tested here need no window.
class ScriptedView : public IView {
public:
    explicit ScriptedView(std::string name, std::vector<std::string>* calls = nullptr) : name(name), calls(calls) {}
    IWindow* createTitle() override { return nullptr; }
    IWindow* createEditor(IWindow*) override { return nullptr; }
    void load() override { record("load"); }
    void store() override { record("store"); }
    bool isModified() override { return modified; }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return enabled; }
    bool isVisible() override { return visible; }
    bool isValid() override { return valid; }
    void reportError(string& title, string& text) override
    {
        title = ("Wrong " + name).c_str();
        text = ("Error in " + name).c_str();
    }
    // Keeps a counted reference to the listener of each ask, whatever the answer. The size of
    // asked thus tells how often the view was asked, and an index into it picks out one validation
    // pass.
    bool isValidating(EventListener* listener) override
    {
        asked.push_back(Reference<EventListener>(listener));
        return validating;
    }
    void cancelValidation() override { ++cancels; }
    // Ends the asynchronous validation of the given pass (the last one by
    // default).
    void endValidation(int passIndex = -1)
    {
        // The view must have been asked before, since an empty list is not handled here. After two
        // passes, index 0 is the earlier one and the default picks index 1.
        EventListener* l = asked[passIndex < 0 ? asked.size() - 1 : passIndex].get();
        l->onEvent(nullptr);
    }
    void record(const char* what)
    {
        if (calls)
            calls->push_back(name + " " + what);
    }

    std::string name;
    std::vector<std::string>* calls;
    bool modified = false, enabled = true, visible = true, valid = true, validating = false;
    std::vector<Reference<EventListener>> asked;
    int cancels = 0;
};

class CountingListener : public EventListener {
public:
    void onEvent(IEvent*) override { ++told; }
    int told = 0;
};

std::string str(const string& s) { return std::string(s.c_str()); }

TEST(ObjectViewsTest, OnlyEnabledShownInvalidViewsBlockAndTheFirstReports)
{
    struct Case {
        const char* what;
        bool enabled, visible, valid;
        bool blocks;
    };
    const Case cases[] = {
        {"valid", true, true, true, false},
        {"invalid", true, true, false, true},
        {"disabled invalid", false, true, false, false},
        {"hidden invalid", true, false, false, false},
    };
    for (const Case& c : cases) {
        Reference<IObjectViews> set(createObjectViews(nullptr, nullptr));
        Reference<ScriptedView> ok(new ScriptedView("ok"));
        Reference<ScriptedView> v(new ScriptedView("v"));
        v->enabled = c.enabled;
        v->visible = c.visible;
        v->valid = c.valid;
        set->add("ok", ok.get());
        set->add("v", v.get());
        string title, text;
        EXPECT_EQ(!c.blocks, set->validate(title, text)) << c.what;
        EXPECT_EQ(c.blocks ? "Wrong v" : "", str(title)) << c.what;
        // Only an invalid view is asked whether it validates.
        EXPECT_EQ(c.blocks ? 1u : 0u, v->asked.size()) << c.what;
        EXPECT_EQ(0u, ok->asked.size()) << c.what;
    }

    Reference<IObjectViews> set(createObjectViews(nullptr, nullptr));
    Reference<ScriptedView> a(new ScriptedView("a")), b(new ScriptedView("b"));
    a->valid = b->valid = false;
    set->add("a", a.get());
    set->add("b", b.get());
    string title, text;
    EXPECT_FALSE(set->validate(title, text));
    EXPECT_EQ("Error in a", str(text));
    EXPECT_EQ(1u, b->asked.size()); // the others are still asked
}

TEST(ObjectViewsTest, PendingValidationsCallTheWaitingListenerOnce)
{
    Reference<IObjectViews> set(createObjectViews(nullptr, nullptr));
    Reference<ScriptedView> a(new ScriptedView("a")), b(new ScriptedView("b"));
    for (ScriptedView* v : {a.get(), b.get()}) {
        v->valid = false;
        v->validating = true;
        set->add(v->name.c_str(), v);
    }
    Reference<CountingListener> waiter(new CountingListener());
    string title, text;
    // This pass leaves two validations pending, one for each view. The waiter is handed in
    // afterwards, through the set's own isValidating, not through validate.
    EXPECT_FALSE(set->validate(title, text));
    EXPECT_TRUE(set->isValidating(waiter.get()));
    a->endValidation();
    EXPECT_EQ(0, waiter->told);
    b->endValidation();
    EXPECT_EQ(1, waiter->told);
    // Both views still have validating set to true, so the set's answer has to come from the ends
    // it was told, not from asking the views again.
    EXPECT_FALSE(set->isValidating(waiter.get()));
    b->endValidation(); // a stray second end counts nothing
    EXPECT_EQ(1, waiter->told);
}

TEST(ObjectViewsTest, AnEarlierPassNeverCountsDownTheCurrentOne)
{
    Reference<IObjectViews> set(createObjectViews(nullptr, nullptr));
    Reference<ScriptedView> a(new ScriptedView("a"));
    a->valid = false;
    a->validating = true;
    set->add("a", a.get());
    Reference<CountingListener> waiter(new CountingListener());
    string title, text;
    // Each call makes the view push one more listener, so the pass number is also the index that
    // endValidation takes below.
    set->validate(title, text); // pass 0
    set->validate(title, text); // pass 1
    EXPECT_TRUE(set->isValidating(waiter.get()));
    a->endValidation(0); // the first lookup ends late
    EXPECT_EQ(0, waiter->told);
    // The waiter is handed in a second time here, yet it is told just once when pass 1 ends.
    EXPECT_TRUE(set->isValidating(waiter.get()));
    a->endValidation(1);
    EXPECT_EQ(1, waiter->told);
}

TEST(ObjectViewsTest, CancelDropsTheWaiterAndTellsEveryView)
{
    Reference<IObjectViews> set(createObjectViews(nullptr, nullptr));
    Reference<ScriptedView> a(new ScriptedView("a")), b(new ScriptedView("b"));
    a->valid = false;
    a->validating = true;
    set->add("a", a.get());
    set->add("b", b.get());
    set->cancelValidation(); // nothing pending: nothing told
    EXPECT_EQ(0, a->cancels);
    Reference<CountingListener> waiter(new CountingListener());
    string title, text;
    set->validate(title, text);
    set->isValidating(waiter.get());
    set->cancelValidation();
    EXPECT_EQ(1, a->cancels);
    EXPECT_EQ(1, b->cancels);
    // The view still holds the listener from the pass, so it can report an end after the cancel;
    // that late end must not reach the waiter.
    a->endValidation();
    EXPECT_EQ(0, waiter->told);
}

TEST(ObjectViewsTest, FindModifiedAndTheOrderOfCalls)
{
    std::vector<std::string> calls;
    Reference<IObjectViews> set(createObjectViews(nullptr, nullptr));
    Reference<ScriptedView> a(new ScriptedView("a", &calls)), b(new ScriptedView("b", &calls)),
        c(new ScriptedView("c", &calls));
    set->add("x", a.get());
    // The second view under a name stays in the set and is loaded and stored, but find returns the
    // first one added.
    set->add("x", b.get());
    // A view without a name takes part in isModified, load and store, but find does not return it,
    // not even when asked with null.
    set->add(nullptr, c.get());
    EXPECT_EQ(a.get(), set->find("x"));
    EXPECT_EQ(nullptr, set->find("y"));
    EXPECT_EQ(nullptr, set->find(nullptr));
    EXPECT_FALSE(set->isModified());
    c->modified = true;
    EXPECT_TRUE(set->isModified());
    set->load();
    set->store();
    // Both calls run in the order of adding and do not depend on the modified state: a and b are
    // stored although only c is modified.
    EXPECT_EQ((std::vector<std::string>{"a load", "b load", "c load", "a store", "b store", "c store"}), calls);
}

// The map's side: one listener per object.
class FakeChanges : public IObjectChanges {
public:
    // There is one slot, so a second listener would replace the first. The object is kept as a
    // bare pointer and compared by address, while the listener is counted.
    void addObjectListener(IBase* object, EventListener* l) override
    {
        target = object;
        listener = l;
    }
    void removeObjectListener(IBase* object, EventListener* l) override
    {
        // Both the object and the listener must match, so an emptied slot proves that the set took
        // back the same pair it had registered.
        if (object == target && l == listener.get())
            listener = nullptr;
    }
    void fire(unsigned int kind)
    {
        // Must be called while a listener is registered, as the slot is used unchecked. The kind
        // is what the test varies; the other two arguments stay fixed.
        Reference<IEnumEvent> e(createEnumEvent(kind, 7, false));
        listener->onEvent(e.get());
    }
    IBase* target = nullptr;
    Reference<EventListener> listener;
};

class Thing : public IBase {};

TEST(ObjectViewsTest, ObjectChangesOtherThanRemovalUpdate)
{
    std::vector<std::string> calls;
    Reference<Thing> thing(new Thing());
    Reference<FakeChanges> changes(new FakeChanges());
    Reference<ScriptedView> a(new ScriptedView("a", &calls));
    {
        // The set lives in this inner block, so that the removal of its listener can be checked
        // once the closing brace has destroyed it.
        Reference<IObjectViews> set(createObjectViews(thing.get(), changes.get()));
        EXPECT_EQ(thing.get(), set->getObject());
        EXPECT_EQ(thing.get(), changes->target);
        set->add("a", a.get());
        for (unsigned int kind : {0u, 1u, 2u, 3u, 4u})
            changes->fire(kind);
        // update() is the view's own: it loads each time but for kind 2.
        EXPECT_EQ(4u, calls.size());
        // A modified view is not reloaded on a change, so what the user typed is kept: the count
        // stays at 4.
        a->modified = true;
        changes->fire(1);
        EXPECT_EQ(4u, calls.size());
    }
    EXPECT_EQ(nullptr, changes->listener.get());
}

TEST(ActionViewsTest, EachValidViewIsStoredBeforeTheNextIsChecked)
{
    std::vector<std::string> calls;
    Reference<ScriptedView> first(new ScriptedView("first", &calls)), second(new ScriptedView("second", &calls)),
        third(new ScriptedView("third", &calls)), hidden(new ScriptedView("hidden", &calls));
    // Hidden and invalid, and first in the list: the view is skipped, so it neither stops the run
    // nor gets stored.
    hidden->visible = false;
    hidden->valid = false;
    second->valid = false;
    second->enabled = false; // disabled but shown: still blocks an action
    vector<IView*> views;
    for (IView* v : {static_cast<IView*>(hidden.get()), static_cast<IView*>(first.get()),
                     static_cast<IView*>(second.get()), static_cast<IView*>(third.get())})
        views.add(v);
    string title, text;
    EXPECT_FALSE(storeActionViews(views, title, text));
    // Storing is not undone on failure: first is already stored when second turns out to be
    // invalid, and third is not reached.
    EXPECT_EQ((std::vector<std::string>{"first store"}), calls);
    EXPECT_EQ("Wrong second", str(title));
    EXPECT_EQ(0u, second->asked.size()); // no waiting for validations here

    second->valid = true;
    calls.clear();
    EXPECT_TRUE(storeActionViews(views, title, text));
    EXPECT_EQ((std::vector<std::string>{"first store", "second store", "third store"}), calls);
}

} // namespace
