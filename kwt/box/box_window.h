#pragma once
// What the message boxes share: the top-level window with its toolbar of
// buttons, the answer listeners and the main window disabled while shown.
#include "foundation/vector.h"
#include "kwt/box/box.h"
#include "kwt/menu/toolbar.h"
#include "kwt/window/iwindow.h"

class BoxWindow : public IWindow, public IBox {
public:
    enum { OK = 1, CANCEL = 2, YES = 4, NO = 8, FIRST_ADDED = 16 };

    ~BoxWindow() override;

    void setListener(EventListener* listener) override { answerListener = listener; }
    void addButton(EventListener* listener, const string& text) override;
    void addSpace() override;
    void show() override;
    void close() override { destroy(); }
    bool onMsg(unsigned int msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    void* cast(unsigned int id) override { return IWindow::cast(id); }

protected:
    BoxWindow(const string& title, const char* className);
    void addStandardButton(unsigned int id, const char* text);
    virtual bool takesFocus() = 0;

    Reference<IToolbar> toolbar;
    Reference<EventListener> clickListener;
    Reference<EventListener> answerListener;
    vector<EventListener*> extraListeners;

private:
    void onClick(IEvent* event);
};
