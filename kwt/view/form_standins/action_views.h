#pragma once
// Stand-in of the descriptor engine's action step over the views of an
// action's parameters: in order, a view that is not visible is passed
// over, an invalid one reports and stops the action, a valid one is stored
// at once, before the next is examined. Enabled or not does not matter
// here, and asynchronous validation is not waited for. The descriptor
// engine replaces this file behind the same name.
#include "foundation/string.h"
#include "foundation/vector.h"

class IView;

// Answers whether the action may run; when not, title and text hold the
// invalid view's message (empty texts: stop without a message).
bool storeActionViews(const vector<IView*>& views, string& title, string& text);
