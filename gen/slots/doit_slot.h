#pragma once
// The command button ("doit"): sends one device command to a handler path
// for the form's object, for the selected table rows, or without object
// ("global", max 0); with child slots it opens a small command window of
// its own type instead, where the user fills in the arguments.
//
// In a form the button goes to the form's toolbar; in a table window to the
// table's toolbar (enabled for 1..max selected rows that meet the slot's
// condition), or, "nonglobal", to the rows' context menu.
#include <stdint.h>

#include "gen/slots/doit_command.h"
#include "gen/slots/action_slot.h"

class CDoit;
struct JSNode;

static const uint32_t DOIT_NO_COMMAND = 0xFFFFFFFFu;
static const uint32_t DOIT_NO_MAX = 0xFFFFFFFFu;

class SDoit : public AActionSlot {
public:
    SDoit();
    ~SDoit() override;
    void setup(const JSNode* node);
    void realize(SlotMaster* master) override;
    void release() override;
    bool isReadOnly() override { return true; }
    // A command type of its own is a type of its own to delete.
    bool holdsOnlySetObjects() const override { return !commandType; }
    IView* addView(Skin* skin, IObjectPane* pane, void* record, bool readOnly, Views& views) override;
    void addColumn(Skin* skin, ITablePane* pane) override;
    IView* createButton(Skin* skin, void* record, Views& views, ISlotButtons* toolbar, uint32_t index) override;

    // The command as the buttons send it.
    DoitTarget target() const;
    CDoit* getCommandType() const { return commandType; }

    uint32_t* path; // gen/slots/slot_path.h; null for the owner type's
    uint32_t command;
    uint32_t max;
    int32_t icon;
    const char* buttonTitle; // shared text; the name when not given
    const char* confirm;     // shared text
    const char* errorPrefix; // shared text
    const char* okText;      // shared text
    CDoit* commandType;      // owned; made from the children
    bool notGlobal;

private:
    string buttonText(Skin* entry) const;
    // The command a button of a form over the record sends.
    EventListener* commandFor(void* record);
};

Slot* makeDoitSlot(const JSNode* node);
// A command button of the program's own, with the defaults and the name.
SDoit* sdoit(const char* name);
