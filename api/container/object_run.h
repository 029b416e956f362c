#pragma once
// What a command runner and a terminal opener share: each owns the one
// object a command button fills in, is always ready, and runs when that
// object's changes are committed. Only the run itself differs.
#include "api/container/runnable.h"
#include "api/packer/ipacker.h"

class ObjectRun : public IRunnable {
public:
    explicit ObjectRun(IObject* o) : object(o)
    {
        if (object)
            object->setOwner(this);
    }
    ~ObjectRun() override
    {
        if (object && object->getOwner() == this)
            object->setOwner(nullptr);
    }

    void addListener(IObject*, EventListener*) override {}
    void removeListener(IObject*, EventListener*) override {}
    void commitChanges(IObject* o, EventListener* result) override
    {
        if (o == object.get())
            run(result);
    }
    void refreshObject(IObject*, uint32_t) override {}
    bool isReady() override { return true; }
    bool canChange() override { return true; }
    void notifyChanged(IObject*) override {}
    IObject* getObject() override { return object; }
    void removeResultListener(EventListener*) override {}
    void setErrorTitle(const string&) override {}
    void setText(const string&) override {}
    string getText() override { return string(); }
    void* cast(unsigned int id) override { return id == TYPE_ID ? static_cast<IRunnable*>(this) : nullptr; }

protected:
    // The object as the message its packer makes (empty without a packer).
    nv::message packedObject()
    {
        nv::message msg;
        if (object && object->getPacker())
            object->getPacker()->pack(msg, object);
        return msg;
    }

    Reference<IObject> object;
};
