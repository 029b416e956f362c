#pragma once
// What an IWindow keeps beside its table pointer; private to kwt/window.
#include "kwt/window/iwindow.h"

struct WindowState {
    unsigned short flags;
    short autoExpandBlock;
    HWND handle;
    WNDPROC previousProc;
    HACCEL accelerators;
    string text;
    unsigned int index;
    IWindow* parent;
    // Realizing counts a reference on the parent; adding to a list does not.
    bool parentCounted;
    // The native window holds one reference on the object while this is set;
    // its destruction gives it back once.
    bool nativeCounted;
    vector<IWindow*>* children;
    Rect bounds;
    // The showing pass in which the toolkit last laid the window out.
    unsigned int laidOutPass;
};

// Process-wide toolkit state, GUI thread only.
struct WindowInternals {
    static IWindow* focusWindow;
    static IWindow* captureWindow;
    static WindowState* of(IWindow* w) { return w->windowState; }
    static void setFlag(IWindow* w, unsigned int flag, bool on) { w->setFlag(flag, on); }
    static void giveUpFocusAndCapture(IWindow* w) { w->giveUpFocusAndCapture(); }
    static void addRef(IBase* b);
    // A pass counts one window shown with its subtree: a parent lays out
    // before its children are shown, and a child its layout gave bounds in
    // that pass is not laid out again when shown.
    static unsigned int showPass;
    static unsigned int showDepth;
    static void layOut(IWindow* w)
    {
        w->windowState->laidOutPass = showPass;
        w->layout();
    }
};
