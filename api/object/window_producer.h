#pragma once
// Everything that opens a window for the window manager: objects, services
// and their types, query producers, the comment editor. The window manager
// saves a producer's type, subtype and id, and finds it again through the
// object provider named by the type.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/type_ids.h"

class IWindow;

class IWindowProducer : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_WINDOW_PRODUCER };
    virtual ~IWindowProducer() {}
    void* cast(unsigned int id) override { return id == TYPE_ID ? static_cast<IWindowProducer*>(this) : nullptr; }
    virtual IWindow* createWindow() = 0;
    virtual IWindow* createWindow(void* cookie) = 0;
    virtual string getType() = 0;
    virtual string getSubtype() = 0;
    virtual uint32_t producerId() = 0;
};
