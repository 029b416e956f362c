#include "gen/slots/poll_keys.h"

#include "foundation/append_path.h"
#include "foundation/jsnode.h"
#include "gen/slots/descriptor_keys.h"

PollKeys::PollKeys(uint32_t defaultCommand, uint32_t defaultRefreshMs)
    : command(defaultCommand), refreshMs(defaultRefreshMs), ownPath(nullptr), defaultCommand(defaultCommand),
      defaultRefreshMs(defaultRefreshMs), anyGiven(false)
{
}

PollKeys::~PollKeys() { delete[] ownPath; }

void PollKeys::setPath(uint32_t* path)
{
    delete[] ownPath;
    ownPath = path;
}

bool PollKeys::read(const JSNode* c)
{
    if (isKey(c, "path")) {
        // The node's list is a new[] array ended by PATH_END already.
        if (c->kind == JSNode::JS_ARRAY)
            setPath(c->toU32List());
    } else if (isKey(c, "cmd"))
        command = numberKey(c, defaultCommand);
    else if (isKey(c, "autorefresh"))
        refreshMs = numberKey(c, defaultRefreshMs);
    else
        return false;
    anyGiven = true;
    return true;
}

bool PollKeys::inheritPath(const uint32_t* ownerPath)
{
    if (ownPath)
        return true;
    if (!ownerPath)
        return false;
    uint32_t n = 0;
    while (ownerPath[n] != PATH_END)
        ++n;
    uint32_t* copy = new uint32_t[n + 1];
    for (uint32_t i = 0; i <= n; ++i)
        copy[i] = ownerPath[i];
    setPath(copy);
    return true;
}
