/*
 * Puts the flow layout functions behind a window. Each call gathers the current children into a
 * new WindowItems, so nothing has to be updated when children come or go. Measuring passes no
 * bounds context, while layout() creates one for the placing. The settings live in params and are
 * used by all three calls.
 */
#include "kwt/panes/flow_pane.h"

#include "kwt/panes/flow_layout.h"
#include "kwt/panes/window_items.h"

namespace {

class FlowPane : public IFlowPane {
public:
    FlowPane(int gap, bool leftAligned, bool centred)
    {
        params.gap = gap;
        params.leftAligned = leftAligned;
        params.baselineAligned = !centred;
    }

    void realize(IWindow* parent) override { createLightweight(parent); }
    void* cast(unsigned int id) override
    {
        if (id == TYPE_ID)
            return static_cast<IFlowPane*>(this);
        return IWindow::cast(id);
    }
    Point computeSize(int width, int height) override
    {
        WindowItems items(nullptr);
        items.addChildrenOf(this);
        return flowComputeSize(items, params, width, height);
    }
    int getBaseline(int height) override
    {
        WindowItems items(nullptr);
        items.addChildrenOf(this);
        return flowBaseline(items, params, height);
    }
    void layout() override
    {
        // getChild(nullptr) answers the first child, so an empty pane returns before a bounds
        // context is created.
        if (!getChild(nullptr))
            return;
        Reference<IBoundsContext> context(createBoundsContext());
        WindowItems items(context);
        items.addChildrenOf(this);
        flowLayout(items, params, getClientAreaBounds());
    }
    void setInsets(const Insets& insets) override { params.insets = insets; }

private:
    FlowParams params;
};

} // namespace

IFlowPane* createFlowPane(int gap, bool leftAligned, bool centred) { return new FlowPane(gap, leftAligned, centred); }
