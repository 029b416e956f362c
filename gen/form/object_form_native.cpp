// The native trees build no windows: an object opens no form there.
#include "gen/form/object_form.h"

IWindow* createObjectForm(IObject*, bool) { return nullptr; }

void openObjectForm(IObject*, bool) {}
