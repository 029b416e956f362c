#pragma once
// How an enumeration's values show in the combo box and its list: in display
// order with their names, each in the font of the value's style.
#include "kwt/widget/display_order.h"

class IDC;
class IEnum;

// The values and names of the enumeration (none without one), sorted by
// name or in its own order.
void buildDisplayOrder(DisplayOrder& order, IEnum* enumeration, bool sorted);
// Selects the font of the value's style: 1 bold, 2 italic, 0 the GUI font;
// another style keeps the font selected.
void selectStyleFont(IDC* dc, IEnum* enumeration, unsigned int value);
