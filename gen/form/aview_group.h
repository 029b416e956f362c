#pragma once
// The defaults that a form's window-less view groups share: a group has no
// title or editor of its own (its views make theirs) and is never disabled
// as a whole; it overrides loading, storing, validity and visibility.
#include "gen/form/view_container.h"
#include "kwt/view/aview.h"

class AViewGroup : public AView, public IViewContainer {
public:
    IWindow* createEditor(IWindow*) override { return nullptr; }
};
