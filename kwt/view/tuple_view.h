#pragma once
// Two views side by side with a separator text between them, for a field
// made of two parts.
#include "kwt/view/iview.h"

class TupleView : public IView {
public:
    TupleView(const string& title, IView* first, IView* second, const string& separator, int32_t layout)
        : title(title), first(first), second(second), separator(separator), layout(layout), showCount(1)
    {
    }

    IWindow* createTitle() override;
    IWindow* createEditor(IWindow* title) override;
    void load() override;
    void store() override;
    bool isModified() override { return first->isModified() || second->isModified(); }
    void enable() override;
    void disable() override;
    bool isEnabled() override { return first->isEnabled() && second->isEnabled(); }
    void show() override;
    void hide() override;
    bool isVisible() override { return first->isVisible() && second->isVisible(); }
    bool isValid() override { return first->isValid() && second->isValid(); }
    void reportError(string& title, string& text) override;
    // A part that validates (an address) is waited for and cancelled.
    bool isValidating(EventListener* listener) override;
    void cancelValidation() override;

private:
    string title;
    Reference<IWindow> titleWindow;
    Reference<IWindow> pane;
    Reference<IView> first;
    Reference<IView> second;
    string separator;
    int32_t layout;
    int32_t showCount;
};

IView* tupleView(const string& title, IView* first, IView* second, const string& separator);
IView* tupleView(const string& title, IView* first, IView* second, const string& separator, bool leftAligned);
