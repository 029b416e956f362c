#pragma once
// The counted disable and hide of a view whose field is one title row and
// one editor window: calls nest, and only the outermost changes the
// windows. The title counts disables itself, across all its rows.
#include <stdint.h>

class IFieldTitle;
class IWindow;

class FieldSwitches {
public:
    FieldSwitches() : disableCount(0), showCount(1) {}

    // Each answers whether the editor changed.
    bool enable(IFieldTitle* title, IWindow* editor);
    bool disable(IFieldTitle* title, IWindow* editor);
    bool isEnabled() const { return disableCount >= 0; }
    void show(IFieldTitle* title, IWindow* editor);
    void hide(IFieldTitle* title, IWindow* editor);

private:
    static void setShown(IFieldTitle* title, IWindow* editor, bool shown);

    int32_t disableCount;
    int32_t showCount;
};
