#pragma once
// The letter or icon markers that tables show beside objects.
#include "foundation/base.h"
#include "foundation/color.h"
#include "foundation/geometry.h"
#include "foundation/string.h"

class IDC;
class IIcon;

class IFlag : public virtual IBase {
public:
    // Draws the flag at the point and answers the width it took.
    virtual int paint(IDC* dc, const Point& at) = 0;
    virtual string getName() = 0;
    virtual Color getColor() = 0;
    virtual char getLetter() = 0;
    virtual string getText() = 0;
    virtual int getValue() = 0;
};

IFlag* createFlag(char letter, const string& name, const Color& color, int value);
IFlag* createFlag(IIcon* icon, unsigned int width, const string& name);
