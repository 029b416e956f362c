#pragma once
// The label now lives in kwt/widget/label.h (its flag means left-aligned,
// and it shows one line); this forward goes once the last includer has
// switched.
#include "kwt/widget/label.h"
