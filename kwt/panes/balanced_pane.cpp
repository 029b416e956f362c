/*
 * Connects the balanced layout to a window's children. Each call collects the children afresh, so
 * the pane keeps no state but its gap and needs no update when children come or go.
 */
#include "kwt/panes/balanced_pane.h"

#include "kwt/panes/balanced_layout.h"
#include "kwt/panes/window_items.h"

namespace {

class BalancedPane : public IWindow {
public:
    explicit BalancedPane(int gap) : gap(gap) {}

    void realize(IWindow* parent) override { createLightweight(parent); }
    Point computeSize(int width, int height) override
    {
        // Measuring moves no window, so it needs no bounds context; layout() passes one.
        WindowItems items(nullptr);
        items.addChildrenOf(this);
        return balancedComputeSize(items, gap, width, height);
    }
    int getBaseline(int height) override
    {
        WindowItems items(nullptr);
        items.addChildrenOf(this);
        return balancedBaseline(items, height);
    }
    void layout() override
    {
        if (!getChild(nullptr))
            return;
        Reference<IBoundsContext> context(createBoundsContext());
        WindowItems items(context);
        items.addChildrenOf(this);
        balancedLayout(items, gap, getClientAreaBounds());
    }

private:
    int gap;
};

} // namespace

IWindow* createBalancedPane(int gap) { return new BalancedPane(gap); }
