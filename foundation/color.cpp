/*
 * Scales a colour's components by a percentage and reads system colours from the platform.
 */
#include "foundation/color.h"

#include "foundation/platform.h"

namespace {

int scaleComponent(int c, int percent)
{
    // Moves c towards 255: 100 at 150 percent gives 177.
    if (percent > 100)
        return c + ((255 - c) * (percent - 100) + 49) / 100;
    return (c * percent + 50) / 100;
}

} // namespace

Color Color::brightness(int percent) const
{
    return Color(scaleComponent(red(), percent), scaleComponent(green(), percent), scaleComponent(blue(), percent));
}

SysColor::SysColor(int index) : Color(platformSysColor(index)) {}
