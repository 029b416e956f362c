#pragma once
// A remote session's target may name the interface to leave by: an IPv6
// link-local address followed by '%' and the interface. The device wants
// the interface's link number there; the user and the stored state give
// its name.
#include <stdint.h>

#include "foundation/string.h"

class IInterfaceLinks {
public:
    virtual ~IInterfaceLinks() {}
    // The link number of the interface called `name`; false when none is.
    virtual bool linkOf(const string& name, uint32_t& link) = 0;
};

// The address with the text after its first '%' replaced by the decimal
// link number of the interface of that name. An address without '%', or
// whose text names no interface, stays as it is: the device then reads
// the text itself, where a 0 would send the session elsewhere.
string withInterfaceLink(const string& address, IInterfaceLinks& links);
