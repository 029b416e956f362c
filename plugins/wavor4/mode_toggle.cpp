#include "plugins/wavor4/mode_toggle.h"

#include "plugins/wavor4/condition_tests.h"

PLUGIN_BEGIN

namespace {
// The host's number properties of the two slots; their effect is the host's.
const unsigned int SEPARATOR_NUMBER = 1000;
const unsigned int TOGGLE_NUMBER = 1001;
} // namespace

SButton& modeSeparator()
{
    SButton& separator = sbutton("sep", nullptr);
    separator.hostNumber = SEPARATOR_NUMBER;
    return separator;
}

SToggle& modeToggle()
{
    SToggle& mode = stoggle("umode");
    mode.add("Simple Mode").add("Advanced Mode");
    mode.hostNumber = TOGGLE_NUMBER;
    return mode;
}

SlotCondition& advancedModeCondition()
{
    SlotCondition& advanced = scond("adv");
    advanced.on("umode", isOne);
    advanced.hideDynamically = 1;
    return advanced;
}

PLUGIN_END
