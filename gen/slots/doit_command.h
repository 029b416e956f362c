#pragma once
// What a command button of a form or a table sends: one device command to a
// handler path, carrying the object's id as STD_ID (or no id for a global
// command), after a question when the button has a confirm text. An error
// reply is shown under the error prefix, else under the title followed by
// " Error".
//
// A command for the selected rows sends once per row, also after the one
// question of a confirm text: a yes stands for every row the user selected.
#include <stdint.h>

#include "foundation/event.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "gen/slots/slot_rows.h"

class IObject;
class ISlotButtons;
class SlotCondition;

static const uint32_t DOIT_NO_ID = 0xFFFFFFFFu;

struct DoitTarget {
    const uint32_t* path; // ended by 0xFFFFFFFF; the slot keeps it
    uint32_t command;
    string title;
    string confirm;     // empty: no question
    string errorPrefix; // empty: the title followed by " Error"
};

// Sends the command for the ids (one request each; DOIT_NO_ID sends none as
// STD_ID) through the global handler.
void sendDoit(const DoitTarget& target, const vector<uint32_t>& ids);

class DoitCommand : public EventListener {
public:
    // For one object (null: no id), or, with rows, for every selected row.
    DoitCommand(const DoitTarget& target, IObject* object, ISlotRows* rows);
    ~DoitCommand() override;
    // The button was pressed.
    void onEvent(IEvent* event) override;

private:
    DoitTarget target;
    IObject* object; // counted when set
    Reference<ISlotRows> rows;
};

// Whether a table's rows command may run: at least one row and no more
// than max selected, and, with a condition, each selected row's object
// meets it. The count is asked first, so a selection past max is never
// listed.
bool rowsDoitAllowed(ISlotRows* rows, uint32_t max, SlotCondition* condition);

// The table toolbar's button of a rows command: enabled while
// rowsDoitAllowed holds, re-checked at every selection change. The toolbar
// holds the command, the command the selection; the selection's listener
// holds nothing, and the command withdraws it when it goes.
class RowsDoitCommand : public EventListener {
public:
    RowsDoitCommand(const DoitTarget& target, ISlotRows* rows, uint32_t max, SlotCondition* condition);
    ~RowsDoitCommand() override;
    // The button was pressed.
    void onEvent(IEvent* event) override;
    bool allowed() { return rowsDoitAllowed(rows.get(), max, condition); }
    // Keeps the button of the toolbar (which holds this command) enabled
    // while allowed, from now on.
    void follow(ISlotButtons* buttons, uint32_t buttonId);
    void selectionChanged();

private:
    DoitTarget target;
    Reference<ISlotRows> rows;
    uint32_t max;
    SlotCondition* condition; // the type's
    // The buttons of the toolbar that holds this command; their owner keeps
    // them while the toolbar (and so this command) lives. Not counted: the
    // toolbar holds this command.
    ISlotButtons* buttons;
    uint32_t buttonId;
    Reference<EventListener> watch;
};
