/*
 * Collects an enumeration's values and names for the display order, and picks the font in which a
 * value is drawn.
 */
#include "kwt/widget/enum_display.h"

#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"
#include "kwt/model/ienum.h"

void buildDisplayOrder(DisplayOrder& order, IEnum* enumeration, bool sorted)
{
    vector<uint32_t> values;
    vector<string> names;
    if (enumeration) {
        enumeration->values(values);
        for (uint32_t v : values) {
            string name;
            // A value without a name still adds an empty one, so that values and names stay paired
            // by index.
            if (!enumeration->name(v, &name))
                name.clear();
            names.add(name);
        }
    }
    order.build(values, names, sorted);
}

void selectStyleFont(IDC* dc, IEnum* enumeration, unsigned int value)
{
    switch (enumeration ? enumeration->getFontStyle(value) : 0) {
    case 0: dc->selectFont(getDefaultGUIFont()); break;
    case 1: dc->selectFont(getDefaultBoldFont()); break;
    case 2: dc->selectFont(getDefaultItalicFont()); break;
    default: break;
    }
}
