/*
 * Builds the window of each run kind from its descriptor type and installs these makers as hooks
 * for the rest of the program. An opener creates the window, lets the type fill in the editor for
 * its input and, where there is one, for the reply or status, then reloads the views and answers
 * the frame. The window object itself is not handed out. Two small listeners tie an action's reply
 * record to the start and the result of its run.
 */
#include "gen/run_window/run_windows.h"

#include "api/container/map_event.h"
#include "gen/run_window/action_window.h"
#include "gen/run_window/doit_window.h"
#include "gen/run_window/query_window.h"
#include "gen/run_window/setup_window.h"
#include "gen/service/service.h"
#include "gen/slots/context_opener.h"
#include "gen/table_window/table_pane.h"
#include "gen/type/caction.h"
#include "gen/type/cdoit.h"
#include "gen/type/cquery.h"
#include "gen/type/csetup.h"
#include "gen/type/generic_object.h"
#include "gen/type/run_window_maker.h"
#include "kwt/box/box.h"
#include "kwt/mdi/mdi_pane.h"
#include "kwt/winmgr/window_manager.h"
#include "views/device_clock.h"
#include "views/skin.h"

namespace {

// The skin may rename the run buttons: button 1 by its "start" entry,
// button 2 by "stop" and then, winning, by "cancel".
void renameButtons(Skin* entry, IObjectWindow* window, const char* const* second, int seconds)
{
    Skin* commands = entry ? entry->commands : nullptr;
    if (!commands)
        return;
    // A missing entry or one with an empty name leaves the button's present text alone.
    if (Skin* start = commands->child(string("start")))
        if (!start->name.empty())
            window->setButtonText(RUN_START, start->name);
    for (int i = 0; i < seconds; ++i)
        if (Skin* other = commands->child(string(second[i])))
            if (!other->name.empty())
                window->setButtonText(RUN_STOP, other->name);
}

const char* const STOP_TEXTS[] = {"stop", "cancel"};

// Before each start the reply record is emptied, so that the window shows
// this run's values only.
class ReplyReset : public EventListener {
public:
    ReplyReset(CType* type, IObject* reply) : type(type), reply(reply) {}
    // The reference to the reply keeps the record alive for as long as this listener may be
    // called.
    void onEvent(IEvent*) override { type->reset(static_cast<GenericObject*>(reply.get())); }

private:
    CType* type; // the service owns its types for the session
    Reference<IObject> reply;
};

// A start the device took stamps the device's time into the uptime slot.
class UptimeStamp : public EventListener {
public:
    UptimeStamp(CAction* type, IObject* reply) : type(type), reply(reply) {}
    void onEvent(IEvent* event) override
    {
        // A failed result leaves the slot as it was, so a refused start never looks like a fresh
        // one.
        if (!static_cast<ObjectResultEvent*>(event)->failed())
            type->stampUptime(reply.get(), static_cast<uint32_t>(deviceTime()));
    }

private:
    CAction* type;
    Reference<IObject> reply;
};

void confirmBox(const string& title, const string& text, EventListener* answer)
{
    showQuestionBox(title, text, answer);
}

} // namespace

IWindow* openActionWindow(CAction* type, IObjectAction* action)
{
    if (!type || !action)
        return nullptr;
    IObject* reply = action->getStatusObject();
    // Without an uptime slot there is nothing to stamp, and the window gets a null result
    // listener.
    Reference<EventListener> result(type->getUptimeSlot() ? new UptimeStamp(type, reply) : nullptr);
    Reference<EventListener> before(new ReplyReset(type->replyType(), reply));
    ActionWindow* window = new ActionWindow(action, 0, true, result.get(), before.get(), type->autoClose());
    // The input's fields come first, while the pane still shows the input object. setObject then
    // moves it to the reply, so the second buildEditor adds its read-only fields for that record.
    // Swapping these steps would tie fields to the wrong object.
    type->buildEditor(type->getSkin(), window, static_cast<GenericObject*>(action->getInputObject()), false);
    // An action already under way keeps its reply, as a reset would wipe the values this run has
    // delivered so far.
    if (!action->isRunning())
        type->replyType()->reset(static_cast<GenericObject*>(reply));
    window->setObject(reply);
    renameButtons(type->getSkin(), window, STOP_TEXTS, 2);
    type->replyType()->buildEditor(type->getSkin(), window, static_cast<GenericObject*>(reply), true);
    // Comes after both editors are built, so that the fields of the input and of the reply are
    // loaded alike.
    window->reloadViews();
    return window->frame();
}

IWindow* openQueryWindow(CQuery* type, IObjectQuery* query)
{
    if (!type || !query)
        return nullptr;
    QueryWindow* window = new QueryWindow(query, static_cast<int>(type->layoutMode), type->autoClose(),
                                          type->autoScroll(), type->isOneShot());
    // A query without parameters has no toolbar; setButtonText then ignores the new names.
    renameButtons(type->getSkin(), window, STOP_TEXTS, 2);
    type->buildEditor(type->getSkin(), window, static_cast<GenericObject*>(query->getQueryObject()), false);
    TablePane* results = window->getTablePane();
    results->setTreeMode(false);
    type->resultType()->addColumns(type->getSkin(), results);
    // The status object is optional. Without one the pane stays on the query's parameters and no
    // status fields are added.
    if (IObject* status = query->getStatusObject()) {
        window->setObject(status);
        type->statusType()->buildEditor(type->getSkin(), window, static_cast<GenericObject*>(status), true);
    }
    window->reloadViews();
    return window->frame();
}

IWindow* openSetupWindow(CSetup* type, ISetupManager* manager)
{
    SetupWindow* window = createSetupWindow(manager);
    if (!window)
        return nullptr;
    type->buildEditor(type->getSkin(), window, static_cast<GenericObject*>(manager->getObject()), false);
    window->reloadViews();
    // Has to follow buildEditor, which adds the pages: earlier, the page count passed to the
    // manager would be 0 and there would be no page to select.
    window->showCurrent();
    return window->frame();
}

IWindow* openDoitWindow(CDoit* type, IObject* object)
{
    if (!type || !object)
        return nullptr;
    // The type may have none of these texts; a null becomes an empty string before the window sees
    // it.
    const char* title = type->getTitle();
    const char* progress = type->getProgress();
    const char* confirm = type->getConfirm();
    DoitWindow* window = new DoitWindow(object, string(title ? title : ""), static_cast<int>(type->layoutMode),
                                        string(progress ? progress : ""), string(confirm ? confirm : ""));
    // Only "cancel" is looked up here, so a "stop" entry in the skin does not rename this window's
    // second button.
    const char* const cancel[] = {"cancel"};
    renameButtons(type->getSkin(), window, cancel, 1);
    type->buildEditor(type->getSkin(), window, static_cast<GenericObject*>(object), false);
    window->reloadViews();
    return window->frame();
}

namespace {

// A type listed in a service opens through the service's producer of it, so
// the window manager shows the one window of that type again; any other
// type gets a window of its own.
void openTypeInManager(CType* type)
{
    for (uint32_t s = 0; s < serviceCount(); ++s) {
        ServiceEntry* service = serviceAt(s);
        // Types and producers are parallel lists, read in step up to the end of the shorter one;
        // entry 0 is not considered. The first match wins.
        for (uint32_t i = 1; i < service->types.size() && i < service->producers.size(); ++i) {
            if (service->types[i] == type && service->producers[i]) {
                openWindow(service->producers[i], nullptr);
                return;
            }
        }
    }
    // Reached when no service lists the type with a producer. A type that opens no window leaves
    // nothing to show.
    if (IWindow* window = type->open(false))
        openWindow(static_cast<IBase*>(window), string("srvc"));
}

void openContextTarget(IWindowProducer* producer) { openWindow(producer, nullptr); }

void closeInvokingWindow(IWindow* window)
{
    // The window passed in may sit deep inside others, so it is the outermost parent that is
    // destroyed.
    if (IWindow* top = window->getTopParent())
        top->destroy();
}

void showContextMessage(const string& title, const string& text) { showMessageBox(title, text, nullptr); }

} // namespace

void installRunWindows()
{
    // Both records are filled by position, so the functions must stay in the order of the members
    // they are meant for.
    setContextOpener(ContextOpener{openContextTarget, closeInvokingWindow, showContextMessage});
    setRunWindowMaker(RunWindowMaker{openActionWindow, openQueryWindow, openSetupWindow, openDoitWindow, confirmBox});
    setTypeWindowOpener(openTypeInManager);
}
