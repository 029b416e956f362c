// The native trees build no windows: an object opens no form there.
#include "gen/form/object_form.h"

void openObjectForm(IObject*) {}

IWindow* makeObjectForm(CType*, IObject*, bool) { return nullptr; }

void installObjectForms() {}
