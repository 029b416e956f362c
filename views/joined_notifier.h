#pragma once
// One change notifier over two: a listener added to it is added to both.
#include "foundation/listener.h"

// Either one when the other is null (no new object); else a new notifier
// holding both, whose cast answers null for every id.
IListener* joinNotifiers(IListener* first, IListener* second);
