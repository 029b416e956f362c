#pragma once
// The children of a pane as the layout cores see them; moves go through the
// pass's bounds context so that one pass is applied at once.
#include "foundation/vector.h"
#include "kwt/panes/layout_items.h"
#include "kwt/window/bounds_context.h"
#include "kwt/window/iwindow.h"

class WindowItems : public LayoutItems {
public:
    explicit WindowItems(IBoundsContext* context) : context(context) {}

    void add(IWindow* window) { windows.add(window); }
    void addChildrenOf(IWindow* pane);
    IWindow* at(unsigned int i) { return windows[i]; }

    unsigned int count() override { return windows.size(); }
    bool isVisible(unsigned int i) override { return windows[i]->isVisible(); }
    Point computeSize(unsigned int i, int width, int height) override { return windows[i]->computeSize(width, height); }
    int getBaseline(unsigned int i, int height) override { return windows[i]->getBaseline(height); }
    void setBounds(unsigned int i, const Rect& r) override { windows[i]->setBounds(context, r, 0); }
    void setVisible(unsigned int i, bool visible) override { windows[i]->setVisible(visible); }

private:
    vector<IWindow*> windows;
    IBoundsContext* context;
};
