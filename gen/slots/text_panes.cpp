// The QR picture of a text and the packet dump: a read-only text box in a
// pane of its own, in a font of its own. Both only show: nothing is stored.
#include "gen/slots/slot_ui.h"
#include "gen/slots/text_slots.h"
#include "kwt/gdi/font.h"
#include "kwt/panes/surrounded_pane.h"
#include "kwt/view/convertor_view.h"
#include "kwt/widget/label.h"
#include "kwt/widget/text_edit.h"

namespace {

// What both views pass to the read-only text box inside them.
class FramedTextView : public IView {
public:
    FramedTextView(const string& label, void* value, IView* inner, unsigned int lines, IFont* font)
        : label(label), value(value), inner(inner), lines(lines), font(font)
    {
    }
    void* getValue() override { return value; }
    void store() override {}
    bool isModified() override { return false; }
    void enable() override { inner->enable(); }
    void disable() override { inner->disable(); }
    bool isEnabled() override { return inner->isEnabled(); }
    void show() override { inner->show(); }
    void hide() override { inner->hide(); }
    bool isVisible() override { return inner->isVisible(); }
    bool isValid() override { return true; }
    void reportError(string&, string&) override {}

protected:
    // A surrounded pane with the box in the centre (and the top, when
    // given); a box of several lines is a text edit and takes the font.
    IWindow* frame(IWindow* top)
    {
        ISurroundedPane* pane = createSurroundedPane(6, 0);
        IWindow* editor = inner->createEditor(nullptr);
        if (editor && lines >= 2 && font)
            static_cast<ITextEdit*>(editor)->setFont(font);
        if (top)
            pane->setTop(top);
        if (editor)
            pane->setCenter(editor);
        return pane;
    }

    string label;
    void* value;
    Reference<IView> inner;
    unsigned int lines;
    Reference<IFont> font;
};

class QrView : public FramedTextView {
public:
    QrView(const string& label, void* value, IConvertor* convertor, unsigned int lines)
        : FramedTextView(label, value, nullptr, lines, createFont(4, false, false, true, 0))
    {
        inner = convertorView(label, &display, convertor, 2 * lines + 20, lines, true);
    }
    IWindow* createTitle() override { return createLabel(label + ":", false); }
    IWindow* createEditor(IWindow*) override { return frame(nullptr); }
    void load() override
    {
        display = qrDisplayText(*static_cast<string*>(value));
        inner->load();
    }

private:
    string display;
};

class PacketView : public FramedTextView {
public:
    PacketView(const string& label, void* value, IConvertor* convertor)
        : FramedTextView(label, value, convertorView(label, value, convertor, 73, 20, false), 20, getAnsiFixedFont())
    {
    }
    IWindow* createTitle() override { return nullptr; }
    IWindow* createEditor(IWindow* title) override
    {
        return frame(title ? title : static_cast<IWindow*>(createLabel(label + ":", false)));
    }
    void load() override { inner->load(); }
};

} // namespace

IView* slotQrView(const string& label, void* value, IConvertor* convertor, unsigned int lines)
{
    return new QrView(label, value, convertor, lines);
}

IView* slotPacketView(const string& label, void* value, IConvertor* convertor)
{
    return new PacketView(label, value, convertor);
}
