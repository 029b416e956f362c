/*
 * Measures text through a drawing context held only for the call; without one, sizes and heights
 * come back as zero.
 */
#include "kwt/widget/text_measure.h"

#include "kwt/gdi/dc.h"
#include "kwt/gdi/font.h"

IDC* createMeasuringDC(IWindow* window)
{
    // A window context that could not be made also falls back to the screen's.
    IDC* dc = getWindowHandle(window) ? createWindowDC(window) : nullptr;
    if (!dc)
        dc = createScreenDC();
    if (dc)
        dc->selectFont(getDefaultGUIFont());
    return dc;
}

Point measureText(IWindow* window, const string& text)
{
    Reference<IDC> dc(createMeasuringDC(window));
    return dc ? dc->getTextSize(text) : Point(0, 0);
}

int fontHeight(IWindow* window)
{
    Reference<IDC> dc(createMeasuringDC(window));
    TEXTMETRICA metrics;
    if (!dc || !dc->getTextMetrics(&metrics))
        return 0;
    return metrics.tmHeight;
}
