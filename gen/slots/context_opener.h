#pragma once
// What a context-menu command does with the windows it reaches: open what
// it found (a service, a type's window, an object), close the window it
// was invoked from, and show a form's error. The window layer installs the
// window manager's ways; the default only writes log lines, so nothing
// opens where no windows are built.
#include "foundation/string.h"

class IWindow;
class IWindowProducer;

struct ContextOpener {
    void (*open)(IWindowProducer* producer);
    // Destroys the window's top-level parent.
    void (*closeTop)(IWindow* window);
    void (*showMessage)(const string& title, const string& text);
};

// Answers the opener it replaced.
ContextOpener setContextOpener(const ContextOpener& opener);
const ContextOpener& contextOpener();
