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
    virtual void setText(const string& text) = 0;
    virtual void addButton(EventListener* listener, const string& text) = 0;
    virtual void addSpace() = 0;
    virtual void show() = 0;
    virtual void close() = 0;
};

IBox* createMessageBox(const string& title, const string& text);
IBox* createQuestionBox(const string& title, const string& text);
IBox* createProgressBox(const string& title, const string& text);
IBox* showMessageBox(const string& title, const string& text, EventListener* listener);
IBox* showQuestionBox(const string& title, const string& text, EventListener* listener);
IBox* showProgressBox(const string& title, const string& text, EventListener* listener);
IBox* createBigMessageBox(const string& title, const string& text);
IBox* showBigMessageBox(const string& title, const string& text);
