#pragma once
// The defaults that views share, as AColumnData is for table columns: no
// title of their own, nothing to store, never modified, always enabled and
// valid, so never an error to report. A view overrides what it does
// otherwise.
#include "kwt/view/iview.h"

class AView : public IView {
public:
    IWindow* createTitle() override { return nullptr; }
    void store() override {}
    bool isModified() override { return false; }
    void enable() override {}
    void disable() override {}
    bool isEnabled() override { return true; }
    bool isValid() override { return true; }
    void reportError(string&, string&) override {}
};
