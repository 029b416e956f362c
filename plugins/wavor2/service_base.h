#pragma once
// What wavor2's three services share: the counted base (starting at 0),
// the host's type query for services, no window by default, the type text
// "srvc" and no object.
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

class ServiceBase : public IService {
public:
    ServiceBase() : refcnt(0) {}
    IBase* acquire() override
    {
        ++refcnt;
        return this;
    }
    void release() override
    {
        if (countedRelease(refcnt))
            delete this;
    }
    int getRefcnt() const override { return refcnt; }
    void* cast(unsigned int id) override { return castService(this, id); }
    IBase* createWindow(IBase*) override { return nullptr; }
    const char* getPrefix() override { return "srvc"; }

private:
    int refcnt;
};

WAVOR2_END
