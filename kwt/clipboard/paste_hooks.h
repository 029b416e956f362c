#pragma once
// The target side of pasting and dropping. Points are client coordinates of
// the target; a clipboard paste passes (-1, -1).
#include <windows.h>
#include <objidl.h>

#include "foundation/base.h"
#include "foundation/geometry.h"

class IPasteHooks : public virtual IBase {
public:
    virtual ~IPasteHooks() {}
    // The drop effect at the point: DROPEFFECT_COPY or DROPEFFECT_MOVE, else
    // no drop (only the low three bits count).
    virtual unsigned int canPaste(IBase* target, IDataObject* data, const Point& where) = 0;
    virtual bool paste(IBase* target, IDataObject* data, const Point& where) = 0;
    // The drag left the window without dropping.
    virtual void dragLeft(IBase* target, IDataObject* data) = 0;
};
