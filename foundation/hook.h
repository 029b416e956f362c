#pragma once
// A global hook is a function or object that a higher layer installs in a
// lower one (DEVELOPERS.md, Conventions). Every setter of one installs the
// new hook and answers the one it replaced, so that whoever installs a hook
// for a while (a test, a window that lives shorter than the program) puts
// the earlier one back: `previous = setX(mine); ... setX(previous);`.

// Stores the value in the hook's slot; answers what the slot held.
template <class Hook> Hook exchangeHook(Hook& slot, Hook value)
{
    Hook previous = slot;
    slot = value;
    return previous;
}
