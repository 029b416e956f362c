/*
 * Builds and runs the form window of one object. The constructor makes the frame, the button
 * column and the status bar, lets the object's type fill the pane, then listens to the object's
 * owner and loads the views. Buttons other than Cancel and Comment go to FormCommands, which calls
 * back into the window to commit, send, ask or close; answers and results return to it through
 * counted listeners. The window holds itself through `self` until ended() runs, normally when the
 * frame is destroyed. The free functions at the end make and open forms and install themselves as
 * hooks.
 */
#include "gen/form/object_window.h"

#include "api/container/map_event.h"
#include "api/container/object_holder.h"
#include "api/container/object_map.h"
#include "api/object/object.h"
#include "api/packer/ipacker.h"
#include "api/table_pane/object_window_hooks.h"
#include "foundation/message.h"
#include "foundation/message_fields.h"
#include "foundation/type_ids.h"
#include "gen/form/comment_editor.h"
#include "gen/form/object_pane.h"
#include "gen/form/status_field_view.h"
#include "gen/form/object_form.h"
#include "gen/form/paged_window.h"
#include "gen/type/ctype.h"
#include "gen/type/form_plan.h"
#include "gen/type/generic_object.h"
#include "kwt/box/box.h"
#include "kwt/gdi/dpi.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/menu/toolbar.h"
#include "kwt/menu/toolbar_event.h"
#include "kwt/model/flag.h"
#include "kwt/persist/persistent.h"
#include "kwt/panes/grid_pane.h"
#include "kwt/panes/surrounded_pane.h"
#include "kwt/status_bar/status_bar.h"
#include "kwt/status_bar/status_text.h"
#include "views/text_convertors.h"
#include "kwt/view/object_views.h"
#include "kwt/winmgr/window_manager.h"

namespace {

// Indexed by button id, so the order must match the ids. Index 0 is never read, as the constructor
// counts from 1; a null text at a later index, such as 4, makes a separator.
const char* const BUTTON_TEXTS[FORM_BUTTON_IDS] = {
    nullptr, "OK", "Cancel", "Apply", nullptr, "Enable", "Disable", "Comment", "Copy", "Remove", nullptr, nullptr,
};

// Null for an object without an owner and for an owner that answers no ObjectMap, so callers must
// test the result.
ObjectMap* mapOf(IObject* object)
{
    IObjectOwner* owner = object->getOwner();
    return owner ? static_cast<ObjectMap*>(owner->cast(ObjectMap::TYPE_ID)) : nullptr;
}

} // namespace

ObjectWindow::ObjectWindow(IObject* object, bool ro, Skin* skin, int mode, bool embedded)
    : shown(object), readOnly(ro), formPane(nullptr), layout(nullptr), flagFields(0), nextStatusField(0),
      titleFixed(false), core(this)
{
    // The window owns a reference to itself, so it lives with no outside holder until ended()
    // clears it.
    self = this;
    IObjectOwner* owner = object->getOwner();
    formPane = new ObjectPane(object, mode, true);
    pane = formPane;

    int gap = getEMSize(0.4f);
    if (embedded) {
        Reference<ISurroundedPane> pane(createSurroundedPane(0, 0));
        framed = pane.get();
        layout = pane.get();
    } else {
        documentFrame = createMDIPane(object->getName(), object->getIcon(), gap, 2);
        framed = documentFrame.get();
        layout = static_cast<ISurroundedPane*>(documentFrame->cast(ISurroundedPane::TYPE_ID));
    }
    layout->setInsets(Insets(0, 0, 0, 1));
    // Whoever holds the frame (a service adding entries to the form's
    // buttons) finds the form from it.
    layout->setAnswer(TYPE_ID_OBJECT_WINDOW, static_cast<IObjectWindow*>(this));
    // Counted: the frame's destroy notice holds the window to its end, so
    // that the window manager, told after this window, still saves the
    // form's state.
    destroyListener = createRefListener<ObjectWindow>(this, &ObjectWindow::onFrameDestroyed);
    framed->addDestroyListener(destroyListener.get());
    layout->setCenter(formPane->window());

    toolbar = createToolbar(true);
    buttonListener = createListener<ObjectWindow>(this, &ObjectWindow::onButton);
    FormFacts f = readFormFacts(object, readOnly);
    FormButtons b = formButtons(f);
    for (uint32_t id = 1; id < FORM_BUTTON_IDS; ++id) {
        if (!b.added[id])
            continue;
        if (BUTTON_TEXTS[id]) {
            toolbar->addButton(id, BUTTON_TEXTS[id], nullptr, string());
            toolbar->setListener(id, buttonListener.get());
        } else {
            toolbar->addSeparator(id);
        }
        // A button can be added hidden: refresh() later shows or hides Enable and Disable but
        // never adds a button.
        toolbar->setButtonVisible(id, b.visible[id]);
    }
    toolbar->setDefaultButton(FORM_OK);
    toolbar->setInsets(Insets(gap, gap, gap, gap - 1));
    layout->setRight(toolbar.get());

    // The status bar and what slots add below the form share one row.
    status = createStatusBar();
    bottomPane = createGridPane(0, 0, false);
    bottomPane->add(status.get());
    layout->setBottom(bottomPane.get());
    // The flags take the first field ids and the slots' fields follow: with two flags on ids 0 and
    // 1, the first field added by a slot gets id 2. So the flags must be shown before
    // nextStatusField is set, and both before the type builds its editor.
    showFlags();
    nextStatusField = flagFields;

    // The status bar exists before the slots, which may add fields to it.
    if (CType* type = object->getCType())
        type->buildEditor(skin, this, static_cast<GenericObject*>(object), !formEditable(f));

    if (owner) {
        objectListener = createListener<ObjectWindow>(this, &ObjectWindow::onObjectEvent);
        owner->addListener(object, objectListener.get());
        // Opened before the device's policies are known: the form follows
        // them once they arrive.
        if (!owner->isReady())
            listenForPolicies(true);
    }
    // Loaded only after the type has built its editor, so that the views added there are filled
    // too.
    formPane->reloadViews();
    // The form's state (its tab, a mode switch's mode) goes with the
    // window's settings and comes back when a window of its kind opens.
    registerPersistent(framed.get(), static_cast<IPersistent*>(formPane));
}

ObjectWindow::~ObjectWindow() {}

// The window answers for its own ids first and leaves the rest to the frame, so a caller holding
// either one reaches the same form.
void* ObjectWindow::cast(unsigned int id)
{
    if (id == TYPE_ID_OBJECT_WINDOW)
        return static_cast<IObjectWindow*>(this);
    if (id == TYPE_ID_OBJECT_PANE)
        return static_cast<IObjectPane*>(this);
    if (id == TYPE_ID_TOOLBAR)
        return toolbar.get();
    if (id == TYPE_ID_WINDOW)
        return framed.get();
    return framed ? framed->cast(id) : nullptr;
}

IObjectViews* ObjectWindow::views() { return formPane->viewSetCount() ? formPane->viewSet(0) : nullptr; }

// Fixes the title even when the view is null: from here on refresh() no longer replaces it with
// the object's name.
void ObjectWindow::setHeaderView(const char* name, IView* view, const string& title)
{
    titleFixed = true;
    if (view) {
        formPane->registerView(name, view);
        IWindow* editor = view->createEditor(nullptr);
        // TITLE_IS_FIELD is a marker and not a window, so it must not reach the layout. The view
        // stays registered with the pane in that case.
        if (editor && editor != TITLE_IS_FIELD) {
            header = editor;
            layout->setTop(editor);
        }
    }
    framed->setText(title);
}

void ObjectWindow::addStatusText(string* text)
{
    Reference<IConvertor> convertor(textConvertor(0, 0xFFFFFFFFu, false));
    addStatusField(text, convertor.get(), false, 0);
}

// The field is backed by an ordinary view of the pane, so it is loaded along with the form's other
// views. A weight of 0 leaves the field's weight unset.
void ObjectWindow::addStatusField(void* value, IConvertor* convertor, bool blankWhenUnset, uint32_t weight)
{
    uint32_t id = nextStatusField++;
    status->addField(id);
    if (weight)
        status->setFieldWeight(id, weight);
    Reference<IStatusText> text(createStatusText(status.get(), id));
    Reference<IView> view(new StatusFieldView(text.get(), value, convertor, blankWhenUnset));
    formPane->addView(nullptr, view.get(), string());
}

void ObjectWindow::addBottom(IWindow* window)
{
    if (window)
        bottomPane->add(window);
}

void ObjectWindow::setButtonText(uint32_t id, const string& text) { toolbar->setButtonText(id, text); }

// Fields are added as flags appear but never taken away. When three flags shrink to one,
// flagFields stays 3: field 0 shows the flag, and fields 1 and 2 get an empty text.
void ObjectWindow::showFlags()
{
    vector<IFlag*> flags;
    shown->getFlags(flags);
    // Held like the table's rows hold them: a flag made for the call goes
    // when the last holder lets it go.
    vector<Reference<IFlag>> held;
    for (IFlag* flag : flags)
        held.add(Reference<IFlag>(flag));
    while (flagFields < flags.size())
        status->addField(flagFields++);
    for (uint32_t i = 0; i < flagFields; ++i) {
        status->setFieldText(i, i < flags.size() ? flags[i]->getText() : string());
        if (i < flags.size())
            status->setFieldColor(i, flags[i]->getColor());
    }
}

// Reads everything anew from the object, so it can be called after any change to the object, its
// id or the policies.
void ObjectWindow::refresh()
{
    showFlags();
    string name = shown->getName();
    if (!titleFixed && framed->getText() != name)
        framed->setText(name);
    FormButtons b = formButtons(facts());
    // Enable and Disable are handled as a pair: whether the Enable button was added decides for
    // both.
    if (b.added[FORM_ENABLE]) {
        toolbar->setButtonVisible(FORM_ENABLE, b.visible[FORM_ENABLE]);
        toolbar->setButtonVisible(FORM_DISABLE, b.visible[FORM_DISABLE]);
    }
    // Rights can only shrink once the form is open (the policies arrive
    // after it): the buttons that no longer apply go; the commands check
    // the same facts when pressed.
    for (uint32_t id = 1; id < FORM_BUTTON_IDS; ++id)
        if (!b.added[id])
            toolbar->setButtonVisible(id, false);
}

// policyListener doubles as the mark that a registration exists, so a second call with the same
// argument does nothing and ended() can switch off without asking. Adding and removing prefer the
// map to the holder in the same order, so the listener is taken from where it was put.
void ObjectWindow::listenForPolicies(bool on)
{
    IObjectOwner* owner = shown->getOwner();
    IGenericMap* map = owner ? static_cast<ObjectMap*>(owner->cast(ObjectMap::TYPE_ID)) : nullptr;
    ObjectHolder* holder = owner ? static_cast<ObjectHolder*>(owner->cast(TYPE_ID_OBJECT_HOLDER)) : nullptr;
    if (on && !policyListener && (map || holder)) {
        policyListener = createListener<ObjectWindow>(this, &ObjectWindow::onPolicies);
        if (map)
            map->addPolicyListener(policyListener.get());
        else
            holder->addPolicyListener(policyListener.get());
    } else if (!on && policyListener) {
        if (map)
            map->removePolicyListener(policyListener.get());
        else if (holder)
            holder->removePolicyListener(policyListener.get());
        policyListener = nullptr;
    }
}

// The extra reference keeps the window alive through the call, should something in it release
// `self`.
void ObjectWindow::onPolicies(IEvent*)
{
    Reference<ObjectWindow> keep(this);
    if (!core.hasClosed())
        refresh();
}

// Computed at each call rather than stored, so a command sees the rights as they are when it runs.
// Only readOnly stays as it was at construction.
FormFacts ObjectWindow::facts() { return readFormFacts(shown.get(), readOnly); }

string ObjectWindow::objectName() { return shown->getName(); }

bool ObjectWindow::paneModified() { return formPane->isModified(); }

// Differs from paneModified() for an object that its owner cannot read back: with no edit made,
// paneModified() is false while this is true.
bool ObjectWindow::isModified() { return formPane->isModified() || alwaysSend(); }

bool ObjectWindow::alwaysSend()
{
    IObjectOwner* owner = shown->getOwner();
    ObjectHolder* holder = owner ? static_cast<ObjectHolder*>(owner->cast(TYPE_ID_OBJECT_HOLDER)) : nullptr;
    return holder && !holder->supportsGet();
}

bool ObjectWindow::commit(bool showErrors) { return formPane->commit(showErrors); }

// The listener leads through onChecksEnded() back to the commands, and holds the window for as
// long as the pane keeps it.
bool ObjectWindow::checksRunning()
{
    Reference<EventListener> ended(createRefListener<ObjectWindow>(this, &ObjectWindow::onChecksEnded));
    return formPane->waitForChecks(ended.get());
}

// Without an owner nothing is sent and no result arrives. Otherwise the follow-up is encoded in
// the choice of handler, which passes it back to the commands along with the result.
void ObjectWindow::sendChanges(FormFollowUp followUp)
{
    IObjectOwner* owner = shown->getOwner();
    if (!owner)
        return;
    // The result listener keeps the window alive until the device answers;
    // a window closed meanwhile hears nothing (FormCommands).
    Reference<EventListener> result(createRefListener<ObjectWindow>(
        this, followUp == FOLLOW_CLOSE ? &ObjectWindow::onCloseResult : &ObjectWindow::onReloadResult));
    owner->commitChanges(shown.get(), result.get());
}

void ObjectWindow::sendRemove()
{
    // No result listener is given; a removal is heard as MAP_REMOVED in onObjectEvent().
    if (ObjectMap* map = mapOf(shown.get()))
        map->removeObject(shown.get(), nullptr);
}

// Writes the flag into the shown object only; sending it is the separate step of sendChanges().
void ObjectWindow::setEnabledFlag(bool enabled)
{
    uint8_t value = enabled ? 1 : 0;
    if (IPacker* packer = shown->getPacker())
        packer->setValue(FIELD_TAG_ENABLED, shown.get(), &value);
}

// Copies by packing the shown object into a message and unpacking that into a new object without
// an id, which gets a form of its own. This window keeps its object.
void ObjectWindow::openCopy()
{
    ObjectMap* map = mapOf(shown.get());
    IPacker* packer = shown->getPacker();
    if (!map || !packer)
        return;
    nv::message msg;
    packer->pack(msg, shown.get());
    // With objects 5, 7 and 9 in this order, copying 7 finds 9 as the successor and the copy goes
    // between them. Copying 9 finds NO_OBJECT_ID, and the message gets no successor.
    if (shown->hasID()) {
        // An ordered map places the copy before the copied object's
        // successor, that is right after the copied object.
        uint32_t next = map->nextIndex(shown.get());
        if (next != NO_OBJECT_ID)
            msg.setU32(nv::FIELD_U32 | STD_NEXTID, next);
    }
    // This reference ends with the function; after that the copy lives through the form that holds
    // it.
    Reference<IObject> copy(map->createObject(msg, NO_OBJECT_ID));
    if (!copy)
        return;
    copy->getPacker()->unpack(msg, copy.get());
    openObjectForm(copy.get());
}

// Without its id the object counts as new, so title, flags and buttons are worked out again.
void ObjectWindow::makeNew()
{
    shown->setID(NO_OBJECT_ID);
    refresh();
}

// The answer comes back through onAnswer(), and the counted listener keeps the window alive while
// the box holds it.
void ObjectWindow::ask(const string& title, const string& text)
{
    Reference<EventListener> answer(createRefListener<ObjectWindow>(this, &ObjectWindow::onAnswer));
    showQuestionBox(title, text, answer.get());
}

void ObjectWindow::tell(const string& title, const string& text) { showMessageBox(title, text, nullptr); }

void ObjectWindow::reload()
{
    formPane->reloadViews();
    refresh();
}

// Only destroys the frame. The cleanup follows from the destroy notice, which runs ended(), so the
// window may go during this call.
void ObjectWindow::close()
{
    if (!framed)
        return;
    // An embedded form closes the window it is placed in.
    IWindow* top = framed->getTopParent();
    (top ? top : framed.get())->destroy();
}

// Cancel, OK or Remove can close the form, which releases `self`; the extra reference keeps the
// members valid until the switch is left.
void ObjectWindow::onButton(IEvent* event)
{
    Reference<ObjectWindow> keep(this);
    switch (static_cast<ToolbarEvent*>(event)->getButtonId()) {
    case FORM_OK: core.ok(); break;
    case FORM_CANCEL: close(); break;
    case FORM_APPLY: core.apply(); break;
    case FORM_ENABLE:
    case FORM_DISABLE: core.toggleEnable(); break;
    case FORM_COMMENT: openObjectComment(shown.get()); break;
    case FORM_COPY: core.copy(); break;
    case FORM_REMOVE: core.remove(); break;
    default: break;
    }
}

void ObjectWindow::onObjectEvent(IEvent* event)
{
    Reference<ObjectWindow> keep(this);
    if (static_cast<MapEvent*>(event)->kind() == MAP_REMOVED)
        core.objectRemoved();
    else if (!core.hasClosed())
        refresh();
}

void ObjectWindow::onFrameDestroyed(IEvent*) { ended(); }

// Each listener is cleared once it is dealt with, so a second call does not unregister twice. The
// commands are told of the closing before the checks are cancelled, so a check that ends through
// the cancelling finds the form closed. Releasing `self` must stay last, as no member may be
// touched after it.
void ObjectWindow::ended()
{
    if (destroyListener) {
        unregisterPersistent(framed.get(), static_cast<IPersistent*>(formPane));
        // The frame may outlive the window and must not go on answering with a pointer to it.
        layout->setAnswer(TYPE_ID_OBJECT_WINDOW, nullptr);
        destroyListener = nullptr;
    }
    core.closed();
    formPane->cancelChecks();
    if (objectListener) {
        if (IObjectOwner* owner = shown->getOwner())
            owner->removeListener(shown.get(), objectListener.get());
        objectListener = nullptr;
    }
    listenForPolicies(false);
    self = nullptr; // may end this window
}

// Only the value 1 counts as yes; any other value is taken as no.
void ObjectWindow::onAnswer(IEvent* event) { core.answered(static_cast<AnswerEvent*>(event)->getValue() == 1); }

void ObjectWindow::onChecksEnded(IEvent*) { core.checksEnded(); }

void ObjectWindow::onCloseResult(IEvent* event)
{
    core.resultArrived(FOLLOW_CLOSE, static_cast<ObjectResultEvent*>(event)->failed());
}

void ObjectWindow::onReloadResult(IEvent* event)
{
    core.resultArrived(FOLLOW_RELOAD, static_cast<ObjectResultEvent*>(event)->failed());
}

void openObjectForm(IObject* object)
{
    if (!object)
        return;
    // A descriptor object's type decides (its predicate, a map's fetch
    // before opening); any other object gets its form directly.
    CType* type = object->getCType();
    // A type may return no frame, for instance while it fetches the object first; then nothing is
    // opened here.
    IWindow* frame = type ? type->createWindow(object, false) : makeObjectForm(nullptr, object, false);
    if (!frame)
        return;
    // The manager takes the frame under the object's provider name.
    openWindow(static_cast<IBase*>(frame), object->getType());
}

// Returns the frame, not the window: the window holds itself and is found again by casting the
// frame to TYPE_ID_OBJECT_WINDOW. The type may be null, as openObjectForm() passes it for objects
// without one.
IWindow* makeObjectForm(CType* type, IObject* object, bool embedded)
{
    if (!object)
        return nullptr;
    // The type's layout (tabs, grid columns), read-only test and skin
    // entry shape its form.
    const ObjectFormPlan plan = planObjectForm(type, object, false);
    ObjectWindow* window = new ObjectWindow(object, plan.readOnly, plan.skin, plan.mode, embedded);
    // Applied after construction, since the constructor creates the toolbar and gives the buttons
    // their standard texts.
    for (const FormButtonText& b : plan.buttonTexts)
        window->setButtonText(b.id, b.text);
    return window->frameWindow();
}

void installObjectForms()
{
    setObjectFormMaker(makeObjectForm);
    installPagedWindows();
    // Setting empty hooks returns the ones in place, so the two entries are changed and the rest
    // are put back as they were.
    ObjectWindowHooks hooks = setObjectWindowHooks(ObjectWindowHooks());
    hooks.openWindow = [](IObject* object) { openObjectForm(object); };
    hooks.openCommentFor = openCommentFor;
    setObjectWindowHooks(hooks);
    // Comment windows saved with the session come back through "cmnt".
    initCommentManager();
}
