/*
 * Maps the ITextEdit interface onto window messages: clipboard commands, deletion and undo go to
 * the window as WM_ messages, so the control applies them to its own selection. Hints, key targets
 * and tooltip sources are accepted and ignored. On/off settings share one flags word, and
 * isEditable answers from that word without asking the control.
 */
#pragma once
// The multi-line editor: the system's EDIT control for long texts (scripts,
// comments, multi-line values). Until it is realized it keeps its settings in
// its own record; afterwards its text lives in the control.
#include "kwt/widget/text_edit.h"

class MultiLineEdit : public ITextEdit {
public:
    // Separate bits, so settings combine in the one flags word: MULTI_LINE | EDITABLE is 1 + 16 =
    // 17, and testing EDITABLE leaves the others out of the answer.
    enum Flag {
        MULTI_LINE = 1 << 0,
        ENTER_FOR_DIALOG = 1 << 1,
        PASSWORD = 1 << 2,
        UNICODE_WINDOW = 1 << 3,
        EDITABLE = 1 << 4,
    };

    MultiLineEdit(bool enterForDialog, bool unicode);
    ~MultiLineEdit() override;

    // ITextEdit
    void setColumns(unsigned int columns) override;
    void setRows(unsigned int rows) override;
    void setFont(IFont* font) override;
    void setEditable(bool editable) override;
    bool isEditable() override { return (flags & EDITABLE) != 0; }
    void setPasswordChar(char c) override;
    void setHint(const string&) override {}
    void setKeyTarget(IWindow*) override {}
    void addChangeListener(EventListener* l) override;
    void removeChangeListener(EventListener* l) override;
    void addCharListener(EventListener* l) override;
    void removeCharListener(EventListener* l) override;
    void addKeyListener(EventListener* l) override;
    void removeKeyListener(EventListener* l) override;
    void addFocusListener(EventListener* l) override;
    void removeFocusListener(EventListener* l) override;
    void addBlurListener(EventListener* l) override;
    void removeBlurListener(EventListener* l) override;
    void setSelection(unsigned int anchor, unsigned int end) override;
    void getSelection(unsigned int* anchor, unsigned int* end) override;
    void setTooltipSource(ITooltipSource*) override {}
    void cut() override { sendMessage(WM_CUT, 0, 0); }
    void copy() override { sendMessage(WM_COPY, 0, 0); }
    void paste() override { sendMessage(WM_PASTE, 0, 0); }
    // WM_CLEAR removes the selected text without putting it on the clipboard, which is the
    // difference from cut().
    void deleteSelection() override { sendMessage(WM_CLEAR, 0, 0); }
    virtual void undo() { sendMessage(WM_UNDO, 0, 0); }

    // IWindow
    void realize(IWindow* parent) override;
    void setText(const string& text) override;
    bool onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    Color getBackground() override;
    Color getForeground() override;
    Point computeSize(int width, int height) override;
    int getBaseline(int height) override;
    void dpiChanged() override;
    HCURSOR getCursor(const Point&) override { return nullptr; }
    void* cast(unsigned int id) override;

private:
    unsigned int flags;
    char keptPasswordChar;
    unsigned int columns;
    unsigned int rows;
    Point cachedSize;
    // Holding a Reference keeps the font object alive for as long as the editor may use it.
    Reference<IFont> font;
};
