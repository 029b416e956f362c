#pragma once
// The group names in use by saved addresses, as local handler 2: one object
// per name (STD_NAME) and a count of the entries that use it. The empty name
// is no group and is never held.
#include "foundation/maps.h"
#include "net/service/message_handler_base.h"

class GroupNames : public MessageHandlerBase {
public:
    enum : uint32_t { SERVICE_ID = 2, NO_GROUP = 0xFFFFFFFFu };

    GroupNames();
    ~GroupNames() override;

    // An entry's group changes from one name to another: equal names give
    // that name's id (NO_GROUP when it is not held) and count nothing;
    // otherwise the old name loses one use (its object goes at none) and
    // the new one gains one (made when missing), giving its id.
    uint32_t take(const string& oldName, const string& newName);
    // Every name goes, each subscriber hearing of each.
    void clearNames();
    uint32_t uses(const string& name) const;

private:
    StringU32Map counts;
    StringU32Map ids;
};
