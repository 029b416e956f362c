/*
 * Collects the polling keys of one slot and owns the path among them. The slot passes its keys to
 * read, then inheritPath fills in a path that is still missing.
 */
#include "gen/slots/poll_keys.h"

#include "foundation/append_path.h"
#include "foundation/jsnode.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/slot_path.h"

PollKeys::PollKeys(uint32_t defaultCommand, uint32_t defaultRefreshMs)
    : command(defaultCommand), refreshMs(defaultRefreshMs), ownPath(nullptr), defaultCommand(defaultCommand),
      defaultRefreshMs(defaultRefreshMs), anyGiven(false)
{
}

PollKeys::~PollKeys() { freeSlotPath(ownPath); }

void PollKeys::setPath(uint32_t* path)
{
    freeSlotPath(ownPath);
    ownPath = path;
}

bool PollKeys::read(const JSNode* c)
{
    if (isKey(c, "path")) {
        // A path that is no array leaves an earlier one in place, yet still counts as given.
        if (c->kind == JSNode::JS_ARRAY)
            setPath(readSlotPath(c));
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
    // Copied because the destructor frees ownPath, while the owner keeps its own.
    setPath(copySlotPath(ownerPath));
    return true;
}
