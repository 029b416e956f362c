#pragma once
// How the object forms place a view into a field pane: its title, then its
// editor made with that title.
#include "foundation/string.h"

class IView;
class IWindow;

// Title, then editor with that title: an editor that is TITLE_IS_FIELD puts
// the title on its own into the pane's parent (across the row when the
// parent is a grid pane); another editor gives a row of title, editor and,
// for a note, a label with the note; no editor puts the title across the
// row.
void addViewToPane(IWindow* pane, IView* view, const string& note);
