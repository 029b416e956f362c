/*
 * Turns pointer, timer and key events into changes of the highlight, the open row, the timer flag
 * and the rest flag, and answers with OR-ed Effect bits. Once a press is tracked, a move over a
 * row arms the timer, timerFired opens that row's submenu, and releasing on a plain row or losing
 * the focus ends in closeCascade, which clears the state. The window must carry out the bits,
 * since nothing here touches one. In a popup rest is false throughout.
 */
#include "kwt/launcher/launcher_cascade.h"

bool LauncherCascade::live(uint32_t index) const
{
    IMenuEntry* entry = index == IMenuEntry::NONE ? nullptr : root->entryAt(index);
    return entry && !entry->getText().empty();
}

bool LauncherCascade::isGroup(uint32_t index) const
{
    IMenuEntry* entry = index == IMenuEntry::NONE ? nullptr : root->entryAt(index);
    return entry && entry->isGroup();
}

uint32_t LauncherCascade::setHighlight(uint32_t index)
{
    if (highlight == index)
        return NOTHING;
    highlight = index;
    return REPAINT;
}

// Answers STOP_TIMER even with no timer running here, as the bit also covers the submenus' timers.
uint32_t LauncherCascade::stopTimer()
{
    timer = false;
    return STOP_TIMER;
}

uint32_t LauncherCascade::move(uint32_t index, bool underCursor)
{
    if (underCursor && live(index)) {
        uint32_t effect = setHighlight(index);
        // A resting column opens nothing on hover; it captures the mouse to hear the pointer
        // leave.
        if (!popup && rest)
            return effect | CAPTURE;
        if (index == openIndex)
            return effect | stopTimer();
        // Each move starts the delay again. The stop must be done before the start, or it would
        // end the new timer.
        timer = true;
        return effect | STOP_TIMER | START_TIMER;
    }
    uint32_t effect = setHighlight(openIndex) | stopTimer();
    if (!popup && rest)
        effect |= RELEASE_CAPTURE;
    return effect;
}

uint32_t LauncherCascade::submenuTookMove() { return stopTimer() | setHighlight(openIndex); }

uint32_t LauncherCascade::timerFired()
{
    if (!timer)
        return NOTHING;
    timer = false;
    if (highlight == IMenuEntry::NONE)
        return NOTHING;
    openIndex = isGroup(highlight) ? highlight : IMenuEntry::NONE;
    return openIndex == IMenuEntry::NONE ? CLOSE_SUBMENU : OPEN_SUBMENU;
}

uint32_t LauncherCascade::press(uint32_t index, bool leftWithCtrlShift)
{
    if (leftWithCtrlShift)
        return TOGGLE_DEBUG;
    uint32_t effect = setHighlight(IMenuEntry::NONE);
    if (live(index)) {
        effect |= setHighlight(index) | REPAINT;
        if (isGroup(index)) {
            openIndex = index;
            effect |= stopTimer() | OPEN_SUBMENU;
        }
        rest = false;
        return effect | CAPTURE;
    }
    openIndex = IMenuEntry::NONE;
    effect |= CLOSE_SUBMENU | stopTimer();
    if (!popup && !rest) {
        rest = true;
        effect |= RELEASE_CAPTURE | PASS_ON;
    }
    return effect;
}

uint32_t LauncherCascade::release(uint32_t index)
{
    if (highlight == IMenuEntry::NONE || isGroup(highlight))
        return NOTHING;
    // Worked out before closeCascade, which clears highlight.
    const uint32_t effect = index == highlight ? ACTIVATE : NOTHING;
    return effect | closeCascade() | CLOSE_CASCADE;
}

uint32_t LauncherCascade::escape()
{
    if (openIndex == IMenuEntry::NONE)
        return NOTHING;
    openIndex = IMenuEntry::NONE;
    return CLOSE_SUBMENU | REPAINT;
}

uint32_t LauncherCascade::closeCascade()
{
    uint32_t effect = setHighlight(IMenuEntry::NONE) | stopTimer() | CLOSE_SUBMENU;
    openIndex = IMenuEntry::NONE;
    if (!popup && !rest) {
        rest = true;
        effect |= RELEASE_CAPTURE;
    }
    return effect;
}

uint32_t LauncherCascade::focusLost()
{
    // The release is asked for even at rest, since a hover may have captured the mouse.
    uint32_t effect = closeCascade() | RELEASE_CAPTURE;
    if (!popup)
        rest = true;
    return effect;
}
