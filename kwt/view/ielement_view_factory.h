#pragma once
// What a list slot hands the list editor: a view over one element, and
// storage laid out like the record's list that the editor refills to
// publish its live value.
#include "foundation/base.h"

class IView;

class IElementViewFactory : public virtual IBase {
public:
    virtual IView* createElementView(void* element) = 0;
    virtual void* liveList() = 0;
    virtual ~IElementViewFactory() {}
};
