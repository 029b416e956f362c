#pragma once
// The text editors now live in kwt/widget/text_edit.h; this forward goes once
// the last includer has switched.
#include "kwt/widget/text_edit.h"
