#pragma once
// The program's name and version as its windows show them. The bitness text
// lives here alone, so that no title of the 32-bit build says "(64bit)".
#include "foundation/string.h"

// " (64bit)" in the 64-bit build, empty in the 32-bit build.
const char* bitnessText();

// "Zorvel (64bit) v3.41", or "Zorvel v3.41" in the 32-bit build.
string programTitle();
