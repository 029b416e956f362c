#pragma once
// The source side of copying and dragging: fills the data object and is told
// when the data leaves and when it is gone.
#include <windows.h>
#include <objidl.h>

#include "foundation/base.h"

class ICopyHooks : public virtual IBase {
public:
    virtual ~ICopyHooks() {}
    // Puts the source's data into the data object; false when there is nothing.
    virtual bool copy(IBase* source, IDataObject* data) = 0;
    // The data is about to leave; false cancels a drop.
    virtual bool commit(IDataObject* data) = 0;
    // A data object that held data is being destroyed.
    virtual void dataReleased() = 0;
};
