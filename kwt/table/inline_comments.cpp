#include "kwt/table/inline_comments.h"

namespace {

InlineCommentsFlag installedFlag = nullptr;
InlineCommentsNotifier installedNotifier = nullptr;

} // namespace

bool getInlineComments() { return installedFlag ? installedFlag() : false; }

IListener* getInlineCommentsNotifier() { return installedNotifier ? installedNotifier() : nullptr; }

void setInlineCommentsProvider(InlineCommentsFlag flag, InlineCommentsNotifier notifier)
{
    installedFlag = flag;
    installedNotifier = notifier;
}
