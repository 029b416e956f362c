#pragma once
// The action kind: a long-running device command. The type's own slots
// ("request") make the input record sent with the start; the slots of "c"
// make the reply type, whose read-only record shows the run's progress.
#include <stdint.h>

#include "api/container/object_action.h"
#include "gen/type/ctype.h"

struct JSNode;

class CAction : public CType {
public:
    CAction();
    ~CAction() override;

    bool readActionKey(const JSNode* child);
    void read(const JSNode* node);

    // Code builders: slots go to the input record, or after reply() to the
    // reply record. The forms with a bool add the slot whatever it says
    // (the type owns every slot handed to it).
    CAction& path(uint32_t first, uint32_t second, uint32_t third = PATH_END);
    CAction& reply();
    CAction& add(Slot& slot);
    CAction& add(bool when, Slot& slot);
    CAction& add(SlotCondition& condition);
    CAction& add(const SlotList& list);

    bool realize() override;
    // Makes the action once.
    void init() override;
    void release() override;
    // Null when nonpublic or without the window layer's maker.
    // Listed in a table window: an entry that opens the type's window.
    void attachToWindow(IWindow* window) override;
    IWindow* open(bool embedded) override;
    IWindow* createWindow(IObject* object, bool embedded) override;
    IObject* currentObject() override { return action ? action->getInputObject() : nullptr; }

    // A new action over a new input record and a new reply record, with the
    // type's poll period and commands.
    IObjectAction* createAction();
    // After a successful start: the device's time into the uptime slot of
    // the reply record (nothing without one).
    void stampUptime(IObject* reply, uint32_t deviceTime);

    IObjectAction* getAction() const { return action.get(); }
    CType* replyType() const { return replies; }
    Slot* getUptimeSlot() const { return uptimeSlot; }
    uint32_t pollPeriod() const { return autorefresh; }
    bool autoClose() const { return autoclose; }
    bool isNonPublic() const { return nonpublic; }

private:
    Reference<IObjectAction> action;
    CType* replies;
    CType* addTarget; // the action itself, or the replies after reply()
    const char* uptime;
    Slot* uptimeSlot;
    uint32_t autorefresh;
    uint32_t startcmd;
    uint32_t pollcmd;
    uint32_t cancelcmd;
    bool autoclose;
    bool nonpublic;
};

CType* readActionType(const JSNode* node);
// A new action type titled by the text.
CAction& caction(const char* title);
