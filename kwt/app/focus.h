#pragma once
// Dialog-style focus movement among a top window's visible descendants.
class IWindow;

bool tryFocus(IWindow* window, bool tabOnly);
bool cycleFocus(IWindow* top, IWindow* current, bool forward, bool tabOnly);
bool cycleFocusFromFocusWindow(IWindow* top, bool forward, bool tabOnly);
bool focusNext(IWindow* top, IWindow* current);
bool focusFirst(IWindow* window);
