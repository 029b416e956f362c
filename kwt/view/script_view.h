#pragma once
// A long text (a script) in a large multi-line area with its title above.
#include "kwt/view/iview.h"

class ScriptView : public IView {
public:
    ScriptView(const string& title, IView* inner) : title(title), inner(inner) {}

    IWindow* createTitle() override;
    // The titled pane is the whole field.
    IWindow* createEditor(IWindow*) override { return TITLE_IS_FIELD; }
    void load() override { inner->load(); }
    void store() override { inner->store(); }
    bool isModified() override { return inner->isModified(); }
    void enable() override { inner->enable(); }
    void disable() override { inner->disable(); }
    bool isEnabled() override { return inner->isEnabled(); }
    void show() override { inner->show(); }
    void hide() override { inner->hide(); }
    bool isVisible() override { return inner->isVisible(); }
    bool isValid() override { return inner->isValid(); }
    void reportError(string& title, string& text) override { inner->reportError(title, text); }

private:
    string title;
    Reference<IView> inner;
};

IView* scriptView(const string& title, void* value, bool readOnly);
