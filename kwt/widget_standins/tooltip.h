#pragma once
// The tooltip now lives in kwt/widget/tooltip.h; this forward goes once the
// last includer has switched.
#include "kwt/widget/tooltip.h"
