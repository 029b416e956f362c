/*
 * Holds one pair of application callbacks and calls them afresh on each query, so no copy of the
 * option can go stale.
 */
#include "kwt/table/inline_comments.h"

#include "foundation/hook.h"

namespace {

InlineCommentsProvider installed = {nullptr, nullptr};

} // namespace

bool getInlineComments() { return installed.flag ? installed.flag() : false; }

IListener* getInlineCommentsNotifier() { return installed.notifier ? installed.notifier() : nullptr; }

InlineCommentsProvider setInlineCommentsProvider(InlineCommentsProvider provider)
{
    return exchangeHook(installed, provider);
}
