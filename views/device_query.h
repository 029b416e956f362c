#pragma once
// Lists that the device answers for the values of other fields of the form
// ("queryenum"): the bound fields go out as u32 fields of a request, the
// reply's u32 arrays come back as the values and the values shown bold.
#include "foundation/message.h"
#include "foundation/vector.h"
#include "views/cenum.h"

// Told of a query's reply; error replies are not passed on.
class IDeviceQueryReply : public virtual IBase {
public:
    virtual void onReply(const nv::message& reply) = 0;
};

// Sends the request with the command to the handler path through the global
// handler; when objectField is not 0xFFFFFFFF and the object has an id, the
// field is set to it first. The connection layer installs it.
typedef void (*DeviceQuerySender)(const unsigned int* path, unsigned int cmd, nv::message& request,
                                  unsigned int objectField, IObject* object, IDeviceQueryReply* reply);
DeviceQuerySender setDeviceQuerySender(DeviceQuerySender sender);

struct QueryParam {
    char* name;      // field name (new[]), or null for the object's own id: passes
    unsigned int id; // field id of the request
};

struct queryenum {
    vector<QueryParam> params; // copied
    const unsigned int* path;  // copied, at most four ids
    unsigned int cmd;
    unsigned int valuesid;  // u32 array of the values
    unsigned int bvaluesid; // u32 array of the bold values, 0xFFFFFFFF for none
};

CEnum* cenum(const queryenum& q);
