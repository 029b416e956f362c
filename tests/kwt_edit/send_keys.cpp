/*
 * Feeds synthetic keys and mouse clicks to the system with SendInput and pumps messages while they
 * are handled. Keys go to whichever window has the focus, so bringToFront belongs before sendKeys.
 * Both sendKeys and pressAndRelease finish with settleInput, so callers can check results right
 * away.
 */
#include "tests/kwt_edit/send_keys.h"

#include "kwt/app/pump_filters.h"
#include "tests/kwt_widget/widget_board.h"

void settleInput()
{
    pumpFor(20);
    // The high word tells what is in the queue now; 200 rounds of 10 ms bound the wait.
    for (int i = 0; i < 200 && HIWORD(GetQueueStatus(QS_INPUT)); ++i)
        pumpFor(10);
    pumpFor(20);
}

void bringToFront(HWND window)
{
    setTooltipRelay(nullptr);
    for (int i = 0; i < 20 && (GetForegroundWindow() != window || GetFocus() != window); ++i) {
        SetForegroundWindow(window);
        SetFocus(window);
        pumpFor(20);
    }
}

void sendKeys(const std::vector<WORD>& keys, bool shift, bool ctrl)
{
    std::vector<INPUT> in;
    auto add = [&](WORD vk, bool up) {
        INPUT i = {};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = vk;
        i.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
        in.push_back(i);
    };
    if (shift)
        add(VK_SHIFT, false);
    if (ctrl)
        add(VK_CONTROL, false);
    for (WORD vk : keys) {
        add(vk, false);
        add(vk, true);
    }
    // Modifiers are released last, or they would stay down for later tests.
    if (ctrl)
        add(VK_CONTROL, true);
    if (shift)
        add(VK_SHIFT, true);
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
    settleInput();
}

void clickAt(POINT screen)
{
    // Apart from the click before, so that no two make a double click.
    pumpFor(GetDoubleClickTime() + 50);
    SetCursorPos(screen.x, screen.y);
    pressAndRelease();
}

void pressAndRelease()
{
    INPUT in[2] = {};
    in[0].type = INPUT_MOUSE;
    in[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    in[1].type = INPUT_MOUSE;
    in[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
    settleInput();
}
