/*
 * Shows one child at a time: show() switches the visibility and layout() gives the current child
 * the area. As a field table the deck speaks for its children together, asking for the widest
 * label column among them and passing the imposed width to them, so the labels keep their place
 * when the shown child changes.
 */
#include "kwt/panes/deck_pane.h"

#include "kwt/panes/deck_layout.h"
#include "kwt/panes/window_items.h"

namespace {

class DeckPane : public IDeckPane {
public:
    // Nothing is current until show() is called.
    DeckPane() : current(-1) {}

    void realize(IWindow* parent) override { createLightweight(parent); }
    void* cast(unsigned int id) override
    {
        // The caller gets an untyped pointer, so each base must be converted to explicitly: the
        // two lie at different addresses in the object.
        if (id == TYPE_ID)
            return static_cast<IDeckPane*>(this);
        if (id == IFieldTable::TYPE_ID)
            return static_cast<IFieldTable*>(this);
        return IWindow::cast(id);
    }
    Point computeSize(int width, int height) override
    {
        WindowItems items(nullptr);
        items.addChildrenOf(this);
        return deckComputeSize(items, width, height);
    }
    int getBaseline(int height) override
    {
        WindowItems items(nullptr);
        items.addChildrenOf(this);
        return deckBaseline(items, height);
    }
    void layout() override
    {
        Reference<IBoundsContext> context(createBoundsContext());
        WindowItems items(context);
        items.addChildrenOf(this);
        deckLayout(items, current, getClientAreaBounds());
    }

    void show(int index) override
    {
        if (index == current)
            return;
        int old = current;
        // Reset first, so that an index matching no child leaves the deck with nothing shown.
        current = -1;
        int k = 0;
        for (IWindow* child = getChild(nullptr); child; child = getChild(child), ++k) {
            // Two separate tests in one walk, because the old child may come before or after the
            // new one.
            if (k == old) {
                child->setVisible(false);
                child->setBounds(nullptr, Rect(0, 0, 0, 0), 0);
            }
            if (k == index) {
                // The new child gets no bounds here; they come from deckLayout, which reads
                // current.
                current = index;
                child->setVisible(true);
            }
        }
        relayout();
    }
    int getCurrent() override { return current; }

    unsigned int minimumColumnWidth() override
    {
        unsigned int widest = 0;
        for (IWindow* child = getChild(nullptr); child; child = getChild(child)) {
            IFieldTable* table = fieldTableOf(child);
            if (table) {
                unsigned int w = table->minimumColumnWidth();
                widest = w > widest ? w : widest;
            }
        }
        return widest;
    }
    void setColumnWidth(unsigned int width) override
    {
        // Hidden children get the width too, so they are ready when shown.
        for (IWindow* child = getChild(nullptr); child; child = getChild(child)) {
            IFieldTable* table = fieldTableOf(child);
            if (table)
                table->setColumnWidth(width);
        }
    }

private:
    int current;
};

} // namespace

IDeckPane* createDeckPane() { return new DeckPane(); }
