/*
 * Connects a window to the column arithmetic: each size query and each layout pass collects the
 * pane's children afresh, so no child list is kept that could go stale.
 */
#include "kwt/panes/stack_pane.h"

#include "kwt/panes/stack_layout.h"
#include "kwt/panes/window_items.h"

namespace {

class StackPane : public IWindow {
public:
    StackPane(int gap, const Insets& insets) : gap(gap), insets(insets) {}

    void realize(IWindow* parent) override { createLightweight(parent); }
    Point computeSize(int width, int height) override
    {
        // Measuring needs no bounds context, because only setBounds reads it.
        WindowItems items(nullptr);
        items.addChildrenOf(this);
        return stackComputeSize(items, gap, insets, width, height);
    }
    void layout() override
    {
        WindowItems items(nullptr);
        items.addChildrenOf(this);
        stackLayout(items, gap, insets, getClientAreaBounds());
    }

private:
    int gap;
    Insets insets;
};

} // namespace

IWindow* createStackPane(int gap, const Insets& insets) { return new StackPane(gap, insets); }
