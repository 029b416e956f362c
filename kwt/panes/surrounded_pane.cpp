/*
 * A window with five named places that turns them into an indexed item list for the border
 * arithmetic, rebuilding the list for each measurement, baseline query and layout. It also stands
 * in for what it frames: extra type queries are answered from a small table, and label column
 * requests are forwarded to the centre, corrected by the left inset.
 */
#include "kwt/panes/surrounded_pane.h"

#include "kwt/panes/surrounded_layout.h"
#include "kwt/panes/window_items.h"
#include "foundation/vector.h"

namespace {

class SurroundedPane : public ISurroundedPane {
public:
    SurroundedPane(int hgap, int vgap)
        : top(nullptr), bottom(nullptr), left(nullptr), right(nullptr), center(nullptr), hgap(hgap), vgap(vgap)
    {
    }

    void realize(IWindow* parent) override { createLightweight(parent); }
    void* cast(unsigned int id) override
    {
        // The casts to the exact base matter because the result travels as void*: the two bases
        // lie at different addresses inside the object, and the caller can no longer adjust the
        // pointer.
        if (id == TYPE_ID)
            return static_cast<ISurroundedPane*>(this);
        if (id == IFieldTable::TYPE_ID)
            return static_cast<IFieldTable*>(this);
        // Registered answers come before the window's own, so they can override those, but not the
        // two types tested above.
        for (const Answer& a : answers)
            if (a.id == id)
                return a.what;
        return IWindow::cast(id);
    }
    Point computeSize(int width, int height) override
    {
        WindowItems items(nullptr);
        SurroundedParams p = places(items);
        // Converting a zero client area yields the frame's own size, which is taken off the space
        // offered to the centre; the outer conversion adds the frame to the result.
        return clientAreaToFrame(surroundedComputeSize(items, p, clientAreaToFrame(Point(0, 0)), width, height));
    }
    int getBaseline(int height) override
    {
        WindowItems items(nullptr);
        SurroundedParams p = places(items);
        return surroundedBaseline(items, p, height);
    }
    void layout() override
    {
        // Declared before items, which holds only a plain pointer to it, so that the context is
        // destroyed after the list.
        Reference<IBoundsContext> context(createBoundsContext());
        WindowItems items(context);
        SurroundedParams p = places(items);
        surroundedLayout(items, p, getClientAreaBounds());
    }

    void setInsets(const Insets& i) override { insets = i; }
    void setGaps(int h, int v) override
    {
        hgap = h;
        vgap = v;
    }
    void setCenter(IWindow* w) override { place(center, w); }
    void setTop(IWindow* w) override { place(top, w); }
    void setBottom(IWindow* w) override { place(bottom, w); }
    void setLeft(IWindow* w) override { place(left, w); }
    void setRight(IWindow* w) override { place(right, w); }
    // Keeps at most one entry per id: a known id is replaced, or erased when what is null, and
    // null for an unknown id changes nothing.
    void setAnswer(unsigned int id, void* what) override
    {
        for (uint32_t i = 0; i < answers.size(); ++i) {
            if (answers[i].id != id)
                continue;
            if (what)
                answers[i].what = what;
            else
                answers.erase(answers.begin() + i);
            // Leaving at once also means the loop does not go on over a vector that has just
            // shrunk.
            return;
        }
        if (what)
            answers.add(Answer{id, what});
    }

    unsigned int minimumColumnWidth() override
    {
        IFieldTable* table = fieldTableOf(center);
        // The column is measured from this pane's edge, the table's from inside the inset: with a
        // left inset of 6, a table minimum of 80 is reported as 86. A centre without a field table
        // gives 0.
        return table ? table->minimumColumnWidth() + static_cast<unsigned int>(insets.left) : 0;
    }
    void setColumnWidth(unsigned int width) override
    {
        IFieldTable* table = fieldTableOf(center);
        if (!table)
            return;
        // Signed arithmetic keeps a width below the inset from wrapping: 4 with an inset of 6
        // gives -2, which is passed on as 0.
        int w = static_cast<int>(width) - insets.left;
        table->setColumnWidth(static_cast<unsigned int>(w < 0 ? 0 : w));
    }

private:
    void place(IWindow*& slot, IWindow* w)
    {
        slot = w;
        if (w)
            add(w);
    }
    // Appends the window and answers its position. An empty place adds nothing, so the indices
    // stay dense: with just a top and a centre they are 0 and 1.
    static int indexOf(WindowItems& items, IWindow* w)
    {
        if (!w)
            return -1;
        items.add(w);
        return static_cast<int>(items.count()) - 1;
    }
    // The indices hold only for the list passed in, so both must be used together.
    SurroundedParams places(WindowItems& items)
    {
        SurroundedParams p;
        p.top = indexOf(items, top);
        p.bottom = indexOf(items, bottom);
        p.left = indexOf(items, left);
        p.right = indexOf(items, right);
        p.center = indexOf(items, center);
        p.insets = insets;
        p.hgap = hgap;
        p.vgap = vgap;
        return p;
    }

    struct Answer {
        unsigned int id;
        void* what;
    };

    // A null pointer marks an empty place.
    IWindow* top;
    IWindow* bottom;
    IWindow* left;
    IWindow* right;
    IWindow* center;
    Insets insets;
    int hgap;
    int vgap;
    vector<Answer> answers; // few: the queries a framed form answers
};

} // namespace

ISurroundedPane* createSurroundedPane(int hgap, int vgap) { return new SurroundedPane(hgap, vgap); }
