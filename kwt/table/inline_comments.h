#pragma once
// The session's Inline Comments option, which the application owns: every
// table starts from it and follows its changes unless the user chose
// otherwise for that table. Until the application installs its provider,
// the option is off and nothing announces changes.
#include "foundation/listener.h"

typedef bool (*InlineCommentsFlag)();
typedef IListener* (*InlineCommentsNotifier)();

bool getInlineComments();
// The notifier that fires whenever the option is switched, or null.
IListener* getInlineCommentsNotifier();
struct InlineCommentsProvider {
    InlineCommentsFlag flag;
    InlineCommentsNotifier notifier;
};
// Answers the provider it replaces.
InlineCommentsProvider setInlineCommentsProvider(InlineCommentsProvider provider);
