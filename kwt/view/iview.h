#pragma once
// The editor of one field of an object record in a form. A host creates the
// title, then the editor with that title, loads, and later asks isValid()
// before store(); update() reloads what the user has not edited.
#include "foundation/string.h"
#include "kwt/view/ivalue.h"

class IWindow;

// What createEditor answers when the title window already is the whole field.
#define TITLE_IS_FIELD (reinterpret_cast<IWindow*>(static_cast<uintptr_t>(4)))

class IView : public IValue {
public:
    virtual IWindow* createTitle() = 0;
    // Binds the view to the title and creates its editor.
    virtual IWindow* createEditor(IWindow* title) = 0;
    virtual void load() = 0;
    virtual void store() = 0;
    // Reloads unless the user has modified the field.
    virtual void update()
    {
        if (!isModified())
            load();
    }
    // Copies the editor's content into the live value.
    virtual void syncValue() {}
    virtual bool isModified() = 0;
    // enable() withdraws one disable(); calls nest.
    virtual void enable() = 0;
    virtual void disable() = 0;
    virtual bool isEnabled() = 0;
    // show() withdraws one hide(); calls nest.
    virtual void show() {}
    virtual void hide() {}
    virtual bool isVisible() = 0;
    virtual bool isValid() = 0;
    // Moves the focus to the editor and fills the error message's title and
    // text.
    virtual void reportError(string& title, string& text) = 0;
    // True while an asynchronous validation runs; the listener is told when
    // it ends.
    virtual bool isValidating(EventListener*) { return false; }
    virtual void cancelValidation() {}
};
