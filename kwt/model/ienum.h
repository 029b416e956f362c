#pragma once
// A list of values with names (type id 200).
#include "foundation/base.h"
#include "foundation/string.h"
#include "foundation/vector.h"

#include "foundation/listener.h"
#include "foundation/type_ids.h"

class IEnum : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_ENUM };
    virtual void values(vector<unsigned int>& list) = 0;
    virtual bool name(unsigned int value, string* text) = 0;
    virtual string getText(unsigned int value)
    {
        (void)value;
        return string();
    }
    virtual unsigned int getFontStyle(unsigned int value)
    {
        (void)value;
        return 0;
    }
    // The change notifier of a list that can change in use; null when fixed.
    virtual IListener* notifier() = 0;
    void* cast(unsigned int id) override { return id == TYPE_ID ? this : IBase::cast(id); }
};
