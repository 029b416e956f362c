// The message, question and progress boxes: a label over a row of buttons.
#include "kwt/box/box_window.h"
#include "kwt/box/box_text.h"
#include "kwt/window/bounds_context.h"

namespace {

// One class serves three kinds of box; the buttons argument is a mask of the BoxWindow ids and
// decides which buttons can be seen.
class SimpleBox : public BoxWindow {
public:
    SimpleBox(const string& title, const string& message, unsigned int buttons)
        : BoxWindow(title, "quendrix_mbox"), text(message), buttons(buttons), margins(12, 12, 5, 5), labelGap(12)
    {
        label = createBoxText(message);
        add(label);
        toolbar = createToolbar(false);
        add(toolbar);
        addStandardButton(OK, "OK");
        addStandardButton(CANCEL, "Cancel");
        addStandardButton(YES, "Yes");
        addStandardButton(NO, "No");
        // All four buttons exist in every box, and those outside the mask are hidden.
        const unsigned int all[] = {OK, CANCEL, YES, NO};
        for (unsigned int id : all)
            toolbar->setButtonVisible(id, (buttons & id) != 0);
        // Each mask used below contains exactly one of these ids: 1 makes OK the default, 2 Cancel
        // and 12 Yes. No is not a candidate.
        const unsigned int defaults[] = {OK, CANCEL, YES};
        for (unsigned int id : defaults)
            if (buttons & id)
                toolbar->setDefaultButton(id);
    }

    // The box keeps its size while the new text fits. Otherwise it takes the wanted size in both
    // directions, so a box of 300 by 120 whose text wants 340 by 100 also gets lower.
    void setText(const string& message) override
    {
        text = message;
        // The label must have the new text before computeSize, which asks the label for its size.
        label->setText(message);
        Point want = computeSize(-1, -1);
        Rect now = getBounds();
        if (want.x > now.width() || want.y > now.height())
            setBounds(nullptr, Rect(now.origin(), want), SWP_NOMOVE);
    }
    Point computeSize(int, int) override
    {
        Point l = label->computeSize(0, 0);
        Point t = toolbar->computeSize(0, 0);
        // With a label of 200 by 32 and a toolbar of 180 by 24, the contents need 212 by 68 before
        // margins: 200 + 12 across, 32 + 12 + 24 down.
        int w = (l.x + labelGap > t.x ? l.x + labelGap : t.x) + margins.left + margins.right;
        int h = (l.y > 0 ? l.y : 0) + 12 + t.y + margins.top + margins.bottom;
        return clientAreaToFrame(Point(w, h));
    }
    void layout() override
    {
        Rect area = getClientAreaBounds();
        Point available(area.width() - margins.left - margins.right, area.height() - margins.top - margins.bottom);
        // A label larger than the client area is cut to the space available.
        Point l = label->computeSize(0, 0).min(available);
        Reference<IBoundsContext> context(createBoundsContext());
        label->setBounds(context, Rect(Point(margins.left, margins.top), l), 0);
        // The toolbar gets everything below the label. The 12 must equal the one in computeSize:
        // of 68 available, 68 - 32 - 12 leaves the 24 the toolbar asked for.
        toolbar->setBounds(
            context, Rect(Point(margins.left, margins.top + l.y + 12), Point(available.x, available.y - l.y - 12)), 0);
    }

protected:
    // show then requests the focus, which the base class passes on to the toolbar.
    bool takesFocus() override { return true; }

private:
    string text;
    unsigned int buttons;
    Insets margins;
    int labelGap;
    Reference<IWindow> label;
};

} // namespace

// The masks are sums of ids: 1 is OK, 12 is YES (4) plus NO (8), and 2 is CANCEL.
IBox* createMessageBox(const string& title, const string& text) { return new SimpleBox(title, text, 1); }
IBox* createQuestionBox(const string& title, const string& text) { return new SimpleBox(title, text, 12); }
IBox* createProgressBox(const string& title, const string& text) { return new SimpleBox(title, text, 2); }

namespace {

// The listener is set before the box appears, so the first click already finds it.
IBox* showWith(IBox* box, EventListener* listener)
{
    box->setListener(listener);
    box->show();
    return box;
}

} // namespace

IBox* showMessageBox(const string& title, const string& text, EventListener* listener)
{
    return showWith(createMessageBox(title, text), listener);
}
IBox* showQuestionBox(const string& title, const string& text, EventListener* listener)
{
    return showWith(createQuestionBox(title, text), listener);
}
IBox* showProgressBox(const string& title, const string& text, EventListener* listener)
{
    return showWith(createProgressBox(title, text), listener);
}
