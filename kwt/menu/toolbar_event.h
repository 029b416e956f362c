#pragma once
// What a toolbar button tells its listener: which button, and the menu item
// chosen from its drop-down menu (-1 for a plain click).
#include "foundation/event.h"

class IToolbar;

class ToolbarEvent : public IEvent {
public:
    ToolbarEvent(IToolbar* source, unsigned int buttonId, int command);
    ~ToolbarEvent() override;
    IToolbar* getSource() { return source; }
    unsigned int getButtonId() { return buttonId; }
    int getCommand() { return command; }

private:
    IToolbar* source;
    unsigned int buttonId;
    int command;
};
