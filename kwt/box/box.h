#pragma once
// Message, question and progress boxes: small top-level windows that disable
// the main window while open and answer later through a listener; the caller
// goes on at once (no nested message loop).
#include "foundation/event.h"
#include "foundation/string.h"
#include "kwt/box/answer_event.h"

class IBox : public virtual IBase {
public:
    virtual void setListener(EventListener* listener) = 0;
    virtual void setText(string const& text) = 0;
    virtual void addButton(EventListener* listener, string const& text) = 0;
    virtual void addSpace() = 0;
    virtual void show() = 0;
    virtual void close() = 0;
};

IBox* createMessageBox(string const& title, string const& text);
IBox* createQuestionBox(string const& title, string const& text);
IBox* createProgressBox(string const& title, string const& text);
IBox* showMessageBox(string const& title, string const& text, EventListener* listener);
IBox* showQuestionBox(string const& title, string const& text, EventListener* listener);
IBox* showProgressBox(string const& title, string const& text, EventListener* listener);
IBox* createBigMessageBox(string const& title, string const& text);
IBox* showBigMessageBox(string const& title, string const& text);
