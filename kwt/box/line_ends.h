#pragma once
// Every line feed that does not follow a carriage return gets one put before
// it, so that a native edit control shows the lines.
#include "foundation/string.h"

string withCarriageReturns(const string& text);
