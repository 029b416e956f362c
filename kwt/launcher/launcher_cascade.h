#pragma once
// The mouse state of one launcher window (the column or a submenu), free of
// windows: the highlighted row, whether the column is at rest (no press
// being tracked), the row whose submenu is open and the 200 ms open timer.
// Each call answers what the window must do as bits; the window feeds it
// the root index under the pointer (IMenuEntry::NONE for none).
#include <stdint.h>

#include "kwt/launcher/menu_entry.h"

enum : uint32_t { LAUNCHER_SUBMENU_DELAY_MS = 200 };

class LauncherCascade {
public:
    enum Effect : uint32_t {
        NOTHING = 0,
        REPAINT = 1,          // the highlight changed
        START_TIMER = 2,      // (re)start the one-shot open timer
        STOP_TIMER = 4,       // stop this window's and its submenus' timers
        OPEN_SUBMENU = 8,     // open the submenu of submenuIndex() (closing the old one)
        CLOSE_SUBMENU = 16,   // close the open submenu
        CAPTURE = 32,         // capture the mouse
        RELEASE_CAPTURE = 64, // release it
        ACTIVATE = 128,       // activate the entry pressed and released on
        PASS_ON = 256,        // hand the press to the window under the pointer
        TOGGLE_DEBUG = 512,   // Ctrl+Shift+left press
        CLOSE_CASCADE = 1024, // the whole cascade closes (tell the column)
    };

    LauncherCascade(IMenuEntry* root, bool popup) : root(root), popup(popup), rest(!popup) {}

    uint32_t highlighted() const { return highlight; }
    uint32_t submenuIndex() const { return openIndex; }
    bool atRest() const { return rest; }
    bool timerRunning() const { return timer; }

    // underCursor: this window is the one under the pointer.
    uint32_t move(uint32_t index, bool underCursor);
    // A submenu took the move: the row that owns it is highlighted again.
    uint32_t submenuTookMove();
    uint32_t timerFired();
    uint32_t press(uint32_t index, bool leftWithCtrlShift);
    uint32_t release(uint32_t index);
    uint32_t escape();
    uint32_t focusLost();
    // The cascade closes from outside (a submenu activated its entry).
    uint32_t closeCascade();
    // The window closed its submenu (or found no group to open).
    void submenuClosed() { openIndex = IMenuEntry::NONE; }

private:
    // An entry that takes the mouse: present and with text.
    bool live(uint32_t index) const;
    bool isGroup(uint32_t index) const;
    uint32_t setHighlight(uint32_t index);
    uint32_t stopTimer();

    IMenuEntry* root;
    bool popup;
    bool rest;
    bool timer = false;
    uint32_t highlight = IMenuEntry::NONE;
    uint32_t openIndex = IMenuEntry::NONE;
};
