#pragma once
// What an enumeration of device objects answers to type id 1005: the source
// of its objects, which knows the window of each.
#include "foundation/base.h"
#include "foundation/type_ids.h"

class IWindowProducer;

class IObjectSource : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_OBJECT_SOURCE };
    // The producer of the window of the object with this id, or null.
    virtual IWindowProducer* getWindowProducer(unsigned int id) = 0;
};
