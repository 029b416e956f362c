#pragma once
// How a descriptor type opens the form of one of its objects, worked out
// before any window is made: the pane's layout (the type's tabs or grid
// columns), whether the form edits, the skin entry its views are built
// with, and the button texts the skin gives. Window-free, so the form that
// a double-click opens is checked natively; the window only follows it.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/vector.h"

class CType;
class IObject;
class Skin;

struct FormButtonText {
    uint32_t id; // a FormButton
    string text; // empty: the button is hidden
};

struct ObjectFormPlan {
    int mode = 0;          // the object pane's layout mode
    bool readOnly = false; // the form edits nothing
    Skin* skin = nullptr;  // the type's skin entry; null for none
    vector<FormButtonText> buttonTexts;
};

// The plan of the object's form in the type. readOnly: the caller opens it
// read-only whatever the type says.
ObjectFormPlan planObjectForm(CType* type, IObject* object, bool readOnly);
