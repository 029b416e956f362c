#pragma once
// What the filters need of a field's packer: writing a value of the field's
// own type into a request, as the object layer's packers do for records. The
// object layer's field packers implement it.
#include "foundation/base.h"

namespace nv {
class message;
}

class IFieldPacker : public virtual IBase {
public:
    virtual ~IFieldPacker() {}
    // Writes the value (of the member's own type) into the message.
    virtual void packValue(nv::message& msg, const void* value) = 0;
};
