#pragma once
// The single-line edit field that the toolkit draws itself: a thin window over
// EditCore, which makes every editing and scrolling decision. The field
// measures its text, paints, owns the system caret while it has the focus,
// talks to the clipboard and tells its listeners.
#include "foundation/color.h"
#include "kwt/model/event_source.h"
#include "kwt/widget/edit_core.h"
#include "kwt/widget/istatic.h"
#include "kwt/widget/text_edit.h"

class IFont;
class ITooltipSource;

class EditField : public ITextEdit, public IStatic {
public:
    EditField();
    ~EditField() override;

    // ITextEdit
    void setColumns(unsigned int columns) override;
    void setRows(unsigned int) override {}
    void setFont(IFont* font) override;
    void setEditable(bool editable) override;
    bool isEditable() override { return core.isEditable(); }
    void setPasswordChar(char c) override;
    void setHint(const string& hint) override { this->hint = hint; }
    void setKeyTarget(IWindow* target) override { keyTarget = target; }
    void addChangeListener(EventListener* l) override { changeListeners->addListener(l); }
    void removeChangeListener(EventListener* l) override { changeListeners->removeListener(l); }
    void addCharListener(EventListener* l) override { charListeners->addListener(l); }
    void removeCharListener(EventListener* l) override { charListeners->removeListener(l); }
    void addKeyListener(EventListener* l) override { keyListeners->addListener(l); }
    void removeKeyListener(EventListener* l) override { keyListeners->removeListener(l); }
    void addFocusListener(EventListener* l) override { focusListeners->addListener(l); }
    void removeFocusListener(EventListener* l) override { focusListeners->removeListener(l); }
    void addBlurListener(EventListener* l) override { blurListeners->addListener(l); }
    void removeBlurListener(EventListener* l) override { blurListeners->removeListener(l); }
    void setSelection(unsigned int anchor, unsigned int end) override;
    void getSelection(unsigned int* anchor, unsigned int* end) override;
    void setTooltipSource(ITooltipSource* source) override;
    void cut() override;
    void copy() override;
    void paste() override;
    void deleteSelection() override;

    // IWindow
    void realize(IWindow* parent) override;
    void destroyed() override;
    void paint(IDC* dc) override;
    bool onLButtonDown(int keys, const Point& point) override;
    bool onLButtonUp(int keys, const Point& point) override;
    bool onLButtonDblClick(int keys, const Point& point) override;
    bool onRButtonUp(int keys, const Point& point) override;
    bool onMouseMove(int keys, const Point& point) override;
    HCURSOR getCursor(const Point& point) override;
    void onFocus() override;
    void onFocusLost() override;
    bool onKeyDown(int key, int flags) override;
    bool onChar(char c, int flags) override;
    void* cast(unsigned int id) override;
    IWindow* getTooltipWindow(const Point& point) override;
    void layout() override;
    Point computeSize(int width, int height) override;
    int getBaseline(int height) override;
    void dpiChanged() override;
    string getText() override { return core.getText(); }
    void setText(const string& text) override;
    Color getBackground() override { return background; }
    Color getForeground() override { return foreground; }
    void setBackground(const Color& color) override;
    void setForeground(const Color& color) override;
    unsigned int getDialogCode(MSG* msg) override;

    // The gap between the field's edge and its text.
    Insets textInsets();
    // The model, for the widgets built on the field.
    const EditCore& model() const { return core; }

protected:
    // The ids of the context menu's items; 0 is the menu's dismissal.
    enum MenuItem { MENU_CUT = 1, MENU_COPY, MENU_PASTE, MENU_DELETE, MENU_SELECT_ALL };

    // Carries out what a model operation asks: measure, redraw, scroll, tell.
    void apply(unsigned int effect);
    void measure();
    void scrollCaretIntoView();
    void placeSystemCaret();
    void createSystemCaret();
    void tell(EventSource* listeners);
    void showContextMenu(const Point& point);

    EditCore core;
    unsigned int columns;
    Point cachedSize;
    Color foreground;
    Color background;
    Reference<IFont> font;
    IWindow* keyTarget;
    char passwordChar;
    string hint;
    Reference<ITooltipSource> tooltipSource;
    bool mousePressed;
    Reference<EventSource> focusListeners;
    Reference<EventSource> blurListeners;
    Reference<EventSource> changeListeners;
    Reference<EventSource> charListeners;
    Reference<EventSource> keyListeners;
};
