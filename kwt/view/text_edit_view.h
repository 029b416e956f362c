#pragma once
// The editable text view: one value of a record edited as text through its
// convertor, in the edit field (one line) or the multi-line editor. Its
// title's colour shows whether the field is unchanged, edited or invalid.
#include "kwt/view/field_switches.h"
#include "kwt/view/ifield_title.h"
#include "kwt/view/iview.h"
#include "kwt/widget/text_edit.h"
#include "kwt/widget/tooltip_source.h"
#include "views/convertor.h"

class IEvent;

class TextEditView : public IView, public ITooltipSource {
public:
    TextEditView(const string& title, void* value, IConvertor* convertor, unsigned int width, unsigned int lines);
    ~TextEditView() override;

    // TYPE_ID_EDIT_BOX the edit box, once made: who must know when the
    // user leaves the box (an edit ends there) listens to it. Not
    // ITextEdit::TYPE_ID, which a view answers only when it is read-only.
    void* cast(unsigned int id) override;
    IWindow* createTitle() override;
    IWindow* createEditor(IWindow* title) override;
    void load() override;
    void store() override;
    bool isModified() override;
    void enable() override { switches.enable(fieldTitle.get(), editor.get()); }
    void disable() override { switches.disable(fieldTitle.get(), editor.get()); }
    bool isEnabled() override { return switches.isEnabled(); }
    void show() override { switches.show(fieldTitle.get(), editor.get()); }
    void hide() override { switches.hide(fieldTitle.get(), editor.get()); }
    bool isVisible() override;
    bool isValid() override;
    void reportError(string& title, string& text) override;

    // After every state change that an edit or a convertor change caused.
    virtual void valueChanged() {}
    virtual ITextEdit* createTextField(bool multiLine);
    virtual string formatValue();
    virtual void parseText(const string& text);
    string tooltipText() override;

    ITextEdit* getEditor() { return editor.get(); }

protected:
    string title;
    void* value;
    Reference<IConvertor> convertor;
    Reference<IFieldTitle> fieldTitle;
    unsigned int row;
    Reference<ITextEdit> editor;

private:
    void edited(IEvent*);
    void convertorChanged(IEvent*);
    void setRowState(unsigned int state);

    unsigned int width;
    unsigned int lines;
    Reference<EventListener> changeListener;
    Reference<EventListener> notifierListener;
    FieldSwitches switches;
};

IView* textView(const string& title, void* value, IConvertor* convertor, unsigned int width, unsigned int lines);
