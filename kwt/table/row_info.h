#pragma once
// What the primary source says about how one row looks: its flags, icon and
// text colour.
#include <stdint.h>

#include "foundation/color.h"
#include "foundation/string.h"
#include "foundation/vector.h"
#include "kwt/model/flag.h"

class IIcon;

struct RowInfo {
    RowInfo() : icon(nullptr), textColor(0, 0, 0), iconEnabled(1) {}
    vector<Reference<IFlag>> flags;
    IIcon* icon;
    Color textColor;
    // 0 draws the icon's greyed image.
    uint8_t iconEnabled;
};

// The flags' tip texts joined with ", " (the flags column's tooltip).
string flagTips(const RowInfo& info);
