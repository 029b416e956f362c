/*
 * Counts nested enable and show calls for one button and tells the toolbar only when a count
 * crosses its threshold.
 */
#include "gen/slots/slot_buttons.h"

ToolbarButtonView::ToolbarButtonView(ISlotButtons* b, uint32_t buttonId)
    : buttons(b), id(buttonId), enableCount(0), visibleCount(1)
{
}

void ToolbarButtonView::enable()
{
    if (++enableCount == 0)
        buttons->setButtonEnabled(id, true);
}

void ToolbarButtonView::disable()
{
    // Two disables take the count from 0 to -2 and only the first reaches the toolbar; the second
    // enable afterwards restores the button.
    if (enableCount-- == 0)
        buttons->setButtonEnabled(id, false);
}

void ToolbarButtonView::show()
{
    if (++visibleCount == 1)
        buttons->setButtonVisible(id, true);
}

void ToolbarButtonView::hide()
{
    if (visibleCount-- == 1)
        buttons->setButtonVisible(id, false);
}
