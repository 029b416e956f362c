/*
 * Swaps alternative sets of views by a u32 selector. Views added after a case join that case's
 * set; a change heard from the selector, or a load, runs reselect, which hides the old set, shows
 * the new one and tells the host. Loading and updating reach every alternative, while storing,
 * validation and the modified check reach the fixed views and the current alternative alone. Cases
 * are tried in the order they were added, so the first match wins. The host is a plain pointer, so
 * letGo has to run before the host is destroyed.
 */
#include "gen/form/switch_group.h"

#include "foundation/event.h"
#include "foundation/stream.h"
#include "kwt/view/ivalue.h"
#include "kwt/view/object_views.h"

namespace {

class ValueSelector : public ISwitchSelector {
public:
    ValueSelector(IValue* live, const uint32_t* stored) : live(live), stored(stored) {}
    bool value(uint32_t& out) override
    {
        // The live value is asked for at each call, and a null answer falls back to the stored
        // one: a live 3 wins over a stored 5.
        const void* at = live ? live->getValue() : nullptr;
        if (!at)
            at = stored;
        if (!at)
            return false;
        out = *static_cast<const uint32_t*>(at);
        return true;
    }
    void listen(EventListener* listener) override
    {
        if (live)
            live->addValueListener(listener);
    }
    void stopListening(EventListener* listener) override
    {
        if (live)
            live->removeValueListener(listener);
    }

private:
    Reference<IValue> live;
    const uint32_t* stored; // in the form's record, which the form holds
};

class FieldSelector : public ISwitchSelector {
public:
    explicit FieldSelector(const uint32_t* stored) : stored(stored) {}
    bool value(uint32_t& out) override
    {
        if (!stored)
            return false;
        out = *stored;
        return true;
    }
    void listen(EventListener*) override {}
    void stopListening(EventListener*) override {}

private:
    const uint32_t* stored;
};

class ValueCase : public ISwitchCase {
public:
    explicit ValueCase(const vector<uint32_t>& values) : values(values) {}
    bool matches(uint32_t value) override
    {
        for (uint32_t v : values)
            if (v == value)
                return true;
        return false;
    }

private:
    vector<uint32_t> values;
};

class TestCase : public ISwitchCase {
public:
    TestCase(bool (*test)(uint32_t, void*), void* cookie) : test(test), cookie(cookie) {}
    bool matches(uint32_t value) override { return test && test(value, cookie); }

private:
    bool (*test)(uint32_t, void*);
    void* cookie;
};

} // namespace

ISwitchSelector* valueSelector(IValue* live, const uint32_t* stored) { return new ValueSelector(live, stored); }

ISwitchSelector* fieldSelector(const uint32_t* stored) { return new FieldSelector(stored); }

SwitchGroup::SwitchGroup(IBase* object, ISwitchSelector* selector, ISwitchHost* host, bool tabPage)
    : shown(object), selector(selector),
      changeListener(createListener<SwitchGroup>(this, &SwitchGroup::selectorChanged)), host(host), current(nullptr),
      tabPage(tabPage), pageShown(true)
{
    if (selector)
        selector->listen(changeListener.get());
}

SwitchGroup::~SwitchGroup()
{
    // The listener is bound to this group, so it is taken off the selector first; a change heard
    // later would call into a destroyed object.
    letGo();
    for (Alternative* a : alternatives)
        delete a;
}

void SwitchGroup::letGo()
{
    // A second call, such as the destructor's after the host went, finds the selector null and
    // changes nothing.
    if (selector)
        selector->stopListening(changeListener.get());
    selector = nullptr;
    host = nullptr;
}

void SwitchGroup::addValueCase(const vector<uint32_t>& values)
{
    // The temporary reference holds the new case until the statement ends; by then addCase has put
    // it into the alternative's own reference.
    addCase(Reference<ISwitchCase>(new ValueCase(values)).get());
}

void SwitchGroup::addTestCase(bool (*test)(uint32_t, void*), void* cookie)
{
    addCase(Reference<ISwitchCase>(new TestCase(test, cookie)).get());
}

void SwitchGroup::addCase(ISwitchCase* matcher)
{
    Alternative* a = new Alternative;
    // The alternative's views hear of no object change themselves: the
    // form's set loads the group, which loads them.
    a->views = createObjectViews(shown.get(), nullptr);
    a->matcher = matcher;
    alternatives.add(a);
    // No selector test is made here. This also applies after a reselect that chose none: the next
    // case added becomes current unmatched.
    if (!current)
        current = a;
}

int SwitchGroup::currentIndex() const
{
    for (uint32_t i = 0; i < alternatives.size(); ++i)
        if (alternatives[i] == current)
            return static_cast<int>(i);
    return -1;
}

IView* SwitchGroup::find(const char* name)
{
    // A name used in several sets gives the fixed view first, then the earliest alternative's,
    // even when that one is hidden.
    if (fixedViews)
        if (IView* view = fixedViews->find(name))
            return view;
    for (Alternative* a : alternatives)
        if (IView* view = a->views->find(name))
            return view;
    return nullptr;
}

void SwitchGroup::addNamedView(const char* name, IView* view, const string& postfix)
{
    if (!view)
        return;
    // Laid out first: a view makes its windows there, and hiding reaches
    // them.
    if (host)
        host->placeRow(view, postfix);
    if (alternatives.empty()) {
        // No alternative to belong to: the view stays shown and keeps its
        // value through a set of its own.
        logStream << "form: a view of a switch group before any alternative stays shown" << endl;
        if (!fixedViews)
            fixedViews = createObjectViews(shown.get(), nullptr);
        fixedViews->add(name, view);
        return;
    }
    Alternative* last = alternatives[alternatives.size() - 1];
    // The view goes into two lists: the set loads, stores and validates it, while members is what
    // showViews walks.
    last->views->add(name, view);
    last->members.add(Reference<IView>(view));
    if (last != current)
        view->hide();
}

void SwitchGroup::showViews(Alternative* alternative, bool shown)
{
    for (Reference<IView>& v : alternative->members)
        shown ? v->show() : v->hide();
}

void SwitchGroup::selectorChanged(IEvent*) { reselect(); }

// With cases {1, 2} and {3}, a change from 1 to 2 finds the same alternative and returns without a
// relayout, 3 swaps the sets, and 7 matches none, which leaves current null. A missing selector,
// or one without a value, ends like the 7.
void SwitchGroup::reselect()
{
    Alternative* chosen = nullptr;
    uint32_t v = 0;
    if (selector && selector->value(v))
        for (Alternative* a : alternatives)
            if (a->matcher && a->matcher->matches(v)) {
                chosen = a;
                break;
            }
    if (chosen == current)
        return;
    if (current) {
        // The checks of a set that goes away would report on hidden views.
        current->views->cancelValidation();
        showViews(current, false);
    }
    current = chosen;
    if (current)
        showViews(current, true);
    // pageShown remembers what the host was told last, so showPage is called just when the choice
    // goes from some alternative to none or back, not at each swap.
    if (tabPage && pageShown != (current != nullptr)) {
        pageShown = current != nullptr;
        if (host)
            host->showPage(pageShown);
    }
    // Comes last, when the views and the page have their final state.
    if (host)
        host->relayout();
}

void SwitchGroup::load()
{
    if (fixedViews)
        fixedViews->load();
    // Hidden alternatives load too, so one chosen later already shows the object's values.
    for (Alternative* a : alternatives)
        a->views->load();
    // A field selector reports no changes, as its listen does nothing; a new stored value takes
    // effect through this call.
    reselect();
}

void SwitchGroup::store()
{
    if (fixedViews)
        fixedViews->store();
    // Edits left in a hidden alternative are not written to the object.
    if (current)
        current->views->store();
}

void SwitchGroup::update()
{
    if (fixedViews)
        fixedViews->update();
    for (Alternative* a : alternatives)
        a->views->update();
}

bool SwitchGroup::isModified()
{
    if (fixedViews && fixedViews->isModified())
        return true;
    return current && current->views->isModified();
}

// The two text members are handed to validate to fill, and reportError gives them out, so it
// answers for the latest call of this method. A failing fixed set ends the check before the
// current alternative is asked.
bool SwitchGroup::isValid()
{
    errorTitle = string();
    errorText = string();
    if (fixedViews && !fixedViews->validate(errorTitle, errorText))
        return false;
    return !current || current->views->validate(errorTitle, errorText);
}

void SwitchGroup::reportError(string& title, string& text)
{
    title = errorTitle;
    text = errorText;
}

bool SwitchGroup::isValidating(EventListener* listener)
{
    if (fixedViews && fixedViews->isValidating(listener))
        return true;
    return current && current->views->isValidating(listener);
}

void SwitchGroup::cancelValidation()
{
    if (fixedViews)
        fixedViews->cancelValidation();
    if (current)
        current->views->cancelValidation();
}
