/*
 * Sends a command for one object or for a table's rows, asking first when the target has a confirm
 * text. Both command classes collect ids and pass them to confirmAndSend, which calls sendDoit at
 * once or leaves that to a DoitAnswer given to the question box. sendDoit makes one request per
 * id, each with a DoitReply that shows an error reply. RowsDoitCommand also keeps its toolbar
 * button in step with the selection.
 */
#include "gen/slots/doit_command.h"

#include "gen/slots/slot_buttons.h"

#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/message_event.h"
#include "api/container/session_services.h"
#include "api/object/object.h"
#include "foundation/message_fields.h"
#include "foundation/stream.h"
#include "gen/type/run_window_maker.h"
#include "gen/type/slot_condition.h"
#include "kwt/box/answer_event.h"

namespace {

// Shows an error reply; the request holds it until the reply came.
class DoitReply : public EventListener {
public:
    explicit DoitReply(const string& t) : title(t) {}
    void onEvent(IEvent* event) override
    {
        nv::message reply = messageOf(event);
        if (isError(reply, nullptr, nullptr))
            showError(title, reply);
    }

private:
    string title;
};

// Sends after a yes; the box holds it until the answer.
class DoitAnswer : public EventListener {
public:
    // Keeps its own copy of the ids, so a yes sends for the rows chosen when the question was
    // asked, whatever is selected by then.
    DoitAnswer(const DoitTarget& t, const vector<uint32_t>& i) : target(t), ids(i) {}
    void onEvent(IEvent* event) override
    {
        // 1 is Yes; an answer comes once.
        if (!answered && event && static_cast<AnswerEvent*>(event)->getValue() == 1)
            sendDoit(target, ids);
        answered = true;
    }

private:
    DoitTarget target;
    vector<uint32_t> ids;
    bool answered = false;
};

string errorTitle(const DoitTarget& target)
{
    // The prefix replaces the whole title; without one, a title of Restart gives Restart Error.
    if (!target.errorPrefix.empty())
        return target.errorPrefix;
    string title(target.title);
    title += " Error";
    return title;
}

// Sends at once without a confirm text, else after a yes.
void confirmAndSend(const DoitTarget& target, const vector<uint32_t>& ids)
{
    if (target.confirm.empty()) {
        sendDoit(target, ids);
        return;
    }
    const RunWindowMaker& maker = runWindowMaker();
    if (!maker.confirm) {
        // Nobody can answer: nothing is sent unasked.
        logStream << "no question box for " << target.title << ": not sent" << endl;
        return;
    }
    Reference<EventListener> answer(new DoitAnswer(target, ids));
    maker.confirm(target.title, target.confirm, answer.get());
}

} // namespace

void sendDoit(const DoitTarget& target, const vector<uint32_t>& ids)
{
    IHandler* handler = getGlobalHandler();
    if (!handler || !target.path || target.command == 0xFFFFFFFFu)
        return;
    string title = errorTitle(target);
    for (uint32_t i = 0; i < ids.size(); ++i) {
        nv::message msg;
        // An entry of DOIT_NO_ID still sends a request, only without the id field.
        if (ids[i] != DOIT_NO_ID)
            msg.set(nv::u32_id(STD_ID), ids[i]);
        // One listener for each request: if two of three ids fail, two errors are shown.
        Reference<EventListener> reply(new DoitReply(title));
        handler->requestCommand(target.command, target.path, msg, reply.get(), 0);
    }
}

DoitCommand::DoitCommand(const DoitTarget& t, IObject* o, ISlotRows* r) : target(t), object(o), rows(r)
{
    // This reference keeps the object alive until the destructor; rows is a plain pointer and must
    // stay valid as long as the command can run.
    if (object)
        object->addRef();
}

DoitCommand::~DoitCommand()
{
    if (object)
        object->release();
}

void DoitCommand::onEvent(IEvent*)
{
    vector<uint32_t> ids;
    // Rows take precedence over the object, and a false from ids ends the command before any
    // question.
    if (rows) {
        if (!rows->ids(ids))
            return;
    } else
        ids.add(object ? object->getID() : DOIT_NO_ID);
    confirmAndSend(target, ids);
}

bool rowsDoitAllowed(ISlotRows* rows, uint32_t max, SlotCondition* condition)
{
    if (!rows)
        return false;
    uint32_t n = rows->count();
    // With a max of 5, selections of 0 and of 6 rows are both refused; within the limit, one row
    // that is missing or fails the condition refuses them all.
    if (n == 0 || n > max)
        return false;
    if (!condition)
        return true;
    vector<uint32_t> ids;
    rows->ids(ids);
    for (uint32_t i = 0; i < ids.size(); ++i) {
        IObject* row = rows->object(ids[i]);
        if (!row || !condition->holds(row))
            return false;
    }
    return true;
}

namespace {

// Tells the command of selection changes while it lives.
class SelectionWatch : public EventListener {
public:
    explicit SelectionWatch(RowsDoitCommand* c) : command(c) {}
    void onEvent(IEvent*) override
    {
        if (command)
            command->selectionChanged();
    }
    RowsDoitCommand* command; // cleared when it goes
};

} // namespace

RowsDoitCommand::RowsDoitCommand(const DoitTarget& t, ISlotRows* r, uint32_t m, SlotCondition* c)
    : target(t), rows(r), max(m), condition(c), buttons(nullptr), buttonId(0)
{
}

RowsDoitCommand::~RowsDoitCommand()
{
    if (!watch)
        return;
    // Cleared before the listener is removed, so a watch that is still referenced elsewhere does
    // nothing on a late event.
    static_cast<SelectionWatch*>(watch.get())->command = nullptr;
    if (rows)
        rows->removeSelectionListener(watch.get());
}

void RowsDoitCommand::follow(ISlotButtons* toolbar, uint32_t id)
{
    buttons = toolbar;
    buttonId = id;
    // Following again changes the button but adds no second listener.
    if (!watch && rows) {
        watch = new SelectionWatch(this);
        rows->addSelectionListener(watch.get());
    }
    // Sets the button's state now instead of at the first selection change.
    selectionChanged();
}

void RowsDoitCommand::selectionChanged()
{
    if (buttons)
        buttons->setButtonEnabled(buttonId, allowed());
}

void RowsDoitCommand::onEvent(IEvent*)
{
    vector<uint32_t> ids;
    // Checked again here, because the button shows the state of the last selection change and a
    // row may have altered since.
    if (!rows || !allowed() || !rows->ids(ids))
        return;
    confirmAndSend(target, ids);
}
