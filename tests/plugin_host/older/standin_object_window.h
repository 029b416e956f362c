#pragma once
#include <string>
#include <vector>

// How the older stand-in shows an object window.
#include "plugins/host_older/older_actions.h"

WAVOR2_BEGIN

// The stand-in's own type query of its object windows.
static const unsigned int OBJECT_WINDOW_CAST = 0x7e57;

// Where a window component builds itself: the panes made with it as
// their parent are kept here (held), and the window records them.
static const unsigned int COMPONENT_SLOT_CAST = 0x7e59;

class ComponentSlot : public Counted<IBase> {
public:
    ~ComponentSlot() override
    {
        for (IBase* pane : panes)
            pane->release();
    }
    void* cast(unsigned int id) override { return id == COMPONENT_SLOT_CAST ? this : nullptr; }
    void adopt(IBase* pane)
    {
        pane->acquire();
        panes.push_back(pane);
    }
    std::vector<IBase*> panes;
};

// The recording of a pane the stand-in made, at that indent.
std::string describePane(IBase* pane, const std::string& indent);

// Shows an object window (the host keeps a reference while it shows it;
// the form shown before is closed); false for any other window.
bool showObjectWindow(IBase* window);

// The host's buttons of an action's and a doit's window: the action's
// start or stop command with its id, and the command of the doit whose
// request the window shows, with the request's read-write fields. False
// when there is no such action or doit.
bool runAction(IObjectAction* action, bool start);
bool runDoit(IObject* request);

WAVOR2_END
