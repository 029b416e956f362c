/*
 * Switches a group of views together and decides on load whether they are open and on store
 * whether they are written. Each added view goes into a view set, which loads, validates and
 * stores it, and into a list that toggle, show and hide walk. The open state and the show count
 * are separate, and both act on the views through hide and show calls that nest. The pane is laid
 * out again after a click or after a load that changes the open state.
 */
#include "gen/form/collapsible_section.h"

#include "foundation/event.h"
#include "foundation/type_ids.h"
#include "kwt/app/focus.h"
#include "kwt/panes/field_pane.h"
#include "gen/form/add_view_to_pane.h"
#include "kwt/view/object_views.h"
#include "kwt/widget/header.h"
#include "views/convertor.h"

// An empty title starts the section expanded and returns before a header exists, so heading and
// clickListener stay null; other methods test heading for that reason.
CollapsibleSection::CollapsibleSection(IBase* object, IFieldPane* pane, const string& title, bool* field)
    : views(createObjectViews(object, nullptr)), fieldPane(pane), expandedField(field), expanded(title.empty()),
      loadedExpanded(expanded), showCount(1)
{
    if (title.empty())
        return;
    heading = createHeader(title);
    clickListener = createListener<CollapsibleSection>(this, &CollapsibleSection::clicked);
    heading->setClickListener(clickListener.get());
    fieldPane->insertFullRowAfter(heading.get(), nullptr);
}

CollapsibleSection::~CollapsibleSection()
{
    if (heading && clickListener)
        heading->removeClickListener(clickListener.get());
}

void CollapsibleSection::addView(IView* view, const string& postfix)
{
    if (!view)
        return;
    // The cast answers with the address of a byte, which hasValues reads and a closed store sets
    // to zero.
    if (view->cast(TYPE_ID_PRESENCE_FLAG))
        optionalViews.add(view);
    views->add(nullptr, view);
    sectionViews.add(Reference<IView>(view));
    addViewToPane(fieldPane, view, postfix);
    // A view joining a hidden section takes its hides.
    for (int i = showCount; i < 1; ++i)
        view->hide();
    // A section without a header is open for good: its views stay shown.
    if (expanded)
        return;
    // This pair is what the first opening toggle undoes, on top of the hides owed to showCount.
    // With showCount at -1 the loop hides twice and this line makes it three, so two shows and one
    // toggle bring the view back.
    view->hide();
    view->disable();
}

void CollapsibleSection::addValue(IConvertor* convertor, void* value)
{
    if (!convertor || !value)
        return;
    Value v;
    v.convertor = convertor;
    // The pointer itself is kept, so the value must stay in place for as long as the section may
    // load or store.
    v.value = value;
    values.add(v);
}

void CollapsibleSection::setEnabled(bool enabled)
{
    if (heading)
        heading->setEnabled(enabled);
}

// Leaves the layout and the record alone: callers lay the pane out afterwards, and store writes
// the new state.
void CollapsibleSection::toggle()
{
    expanded = !expanded;
    for (Reference<IView>& view : sectionViews) {
        if (expanded) {
            view->show();
            view->enable();
        } else {
            view->disable();
            view->hide();
        }
    }
}

void CollapsibleSection::show()
{
    // The header reacts only at the step between 0 and 1, while the views get every call because
    // they count for themselves. After two hides (1, 0, -1) the first show reaches 0 and the
    // header stays hidden; the second reaches 1.
    if (++showCount == 1 && heading)
        heading->setVisible(true);
    for (Reference<IView>& view : sectionViews)
        view->show();
}

void CollapsibleSection::hide()
{
    if (--showCount == 0 && heading)
        heading->setVisible(false);
    for (Reference<IView>& view : sectionViews)
        view->hide();
}

void CollapsibleSection::clicked(IEvent*)
{
    // Holds the section until relayoutPane is done, even if a callback on the way drops the last
    // other reference.
    Reference<CollapsibleSection> keep(this);
    toggle();
    IWindow* top = heading.get();
    while (top->getParent())
        top = top->getParent();
    focusNext(top, heading.get());
    relayoutPane();
}

void CollapsibleSection::relayoutPane() { fieldPane->relayout(); }

bool CollapsibleSection::hasValues()
{
    // The record's bool decides alone when there is one, even if the views hold values. Without
    // it, one set presence byte, one value its convertor reports or one modified view is enough.
    if (expandedField)
        return *expandedField;
    for (IView* view : optionalViews)
        if (*static_cast<unsigned char*>(view->cast(TYPE_ID_PRESENCE_FLAG)))
            return true;
    for (Value& v : values)
        if (v.convertor->hasValue(v.value))
            return true;
    for (Reference<IView>& view : sectionViews)
        if (view->isModified())
            return true;
    return false;
}

void CollapsibleSection::load()
{
    // The views load first because hasValues looks at their presence bytes and modified state.
    views->load();
    if (heading && hasValues() != expanded) {
        toggle();
        relayoutPane();
    }
    // Taken after a possible toggle, so that opening by load does not count as an edit in
    // isModified.
    loadedExpanded = expanded;
}

void CollapsibleSection::update() { views->update(); }

void CollapsibleSection::store()
{
    if (expandedField)
        *expandedField = expanded;
    if (expanded) {
        views->store();
        return;
    }
    // Closed: whatever the views hold is sent as absent.
    for (IView* view : optionalViews)
        *static_cast<unsigned char*>(view->cast(TYPE_ID_PRESENCE_FLAG)) = 0;
    for (Value& v : values)
        v.convertor->clear(v.value);
}

// Closing a section that held values is an edit: its store clears them.
bool CollapsibleSection::isModified() { return expanded != loadedExpanded || (expanded && views->isModified()); }

bool CollapsibleSection::isValid()
{
    // Cleared on each call, so reportError gives the texts of the latest validation, and empty
    // ones for a closed section, which is valid whatever its views hold.
    errorTitle = string();
    errorText = string();
    return !expanded || views->validate(errorTitle, errorText);
}

void CollapsibleSection::reportError(string& title, string& text)
{
    title = errorTitle;
    text = errorText;
}

bool CollapsibleSection::isValidating(EventListener* listener) { return expanded && views->isValidating(listener); }

// Not tied to the open state, since closing the section does not itself end a check begun while it
// was open.
void CollapsibleSection::cancelValidation() { views->cancelValidation(); }
