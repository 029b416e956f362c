// The big message box: a long text in a read-only fixed-width field.
#include "kwt/box/box_window.h"
#include "kwt/box/line_ends.h"
#include "kwt/gdi/font.h"
#include "kwt/widget/text_edit.h"
#include "kwt/window/bounds_context.h"

namespace {

// Stacks the text field above a toolbar with a single OK button. The base class has already
// created the window when this constructor adds its children.
class BigBox : public BoxWindow {
public:
    BigBox(const string& title, const string& message)
        : BoxWindow(title, "quendrix_bigmbox"), text(withCarriageReturns(message)), margins(6, 6, 5, 5)
    {
        edit = createTextEdit(true, true, false);
        edit->setColumns(80);
        edit->setRows(30);
        edit->setFont(getAnsiFixedFont());
        edit->setEditable(false);
        edit->setText(text);
        add(edit);
        toolbar = createToolbar(false);
        add(toolbar);
        addStandardButton(OK, "OK");
    }

    // Converts the line ends again, then resizes the box to what its contents now ask for;
    // SWP_NOMOVE keeps the corner in place.
    void setText(const string& message) override
    {
        text = withCarriageReturns(message);
        edit->setText(text);
        Rect now = getBounds();
        setBounds(nullptr, Rect(now.origin(), computeSize(-1, -1)), SWP_NOMOVE);
    }
    // Ignores the size hints. The wider of field and toolbar sets the width, the heights add up
    // with a gap of 6, and the result is converted from client area to frame size.
    Point computeSize(int, int) override
    {
        Point e = edit->computeSize(0, 0);
        Point t = toolbar->computeSize(0, 0);
        int w = (e.x > t.x ? e.x : t.x) + margins.left + margins.right;
        int h = e.y + 6 + t.y + margins.top + margins.bottom;
        return clientAreaToFrame(Point(w, h));
    }
    void layout() override
    {
        Rect area = getClientAreaBounds();
        // The field is cut down to this space when the window is smaller than wanted, while the
        // toolbar keeps its own size in the bottom right corner.
        Point available(area.width() - margins.left - margins.right, area.height() - margins.top - margins.bottom);
        Point t = toolbar->computeSize(0, 0);
        Reference<IBoundsContext> context(createBoundsContext());
        edit->setBounds(context, Rect(Point(margins.left, margins.top), edit->computeSize(0, 0).min(available)), 0);
        // Scrolls the field to its caret once it has its new bounds.
        edit->sendMessage(EM_SCROLLCARET, 0, 0);
        toolbar->setBounds(context,
                           Rect(Point(area.width() - t.x - margins.right, area.height() - t.y - margins.bottom), t), 0);
    }

protected:
    // With false, show does not request the focus itself.
    bool takesFocus() override { return false; }

private:
    string text;
    Insets margins;
    Reference<ITextEdit> edit;
};

} // namespace

IBox* createBigMessageBox(const string& title, const string& text) { return new BigBox(title, text); }

// No listener is set here. A click on OK closes the box either way, and a caller that wants the
// answer can set a listener on the returned box.
IBox* showBigMessageBox(const string& title, const string& text)
{
    IBox* box = createBigMessageBox(title, text);
    box->show();
    return box;
}
