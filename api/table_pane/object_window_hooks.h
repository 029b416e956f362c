#pragma once
// Where a table pane hands an object whose window the user asks for (Insert,
// a double click or Enter on a row) and the object whose comment the user
// wants to edit (Ctrl+M, the Comment button, a double click on a comment
// row). The object windows and the comment editor live above the pane: they
// install these calls; without them the pane logs the request and opens
// nothing.
#include "foundation/string.h"

class IObject;

struct ObjectWindowHooks {
    // The object's window; a new object (no id yet) gets its "New <name>"
    // window, and nothing reaches the device until the user commits it.
    void (*openWindow)(IObject* object) = nullptr;
    void (*openCommentFor)(IObject* object) = nullptr;
};

// Answers the calls it replaced.
ObjectWindowHooks setObjectWindowHooks(const ObjectWindowHooks& hooks);
void openObjectWindow(IObject* object);
void openObjectComment(IObject* object);
