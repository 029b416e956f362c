#pragma once
// The interface through which every value is shown, read back, checked,
// described, ordered and grouped. A value is passed as a pointer to its
// storage, whose layout each convertor fixes.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/string.h"

class IListener;

enum : unsigned int { CONVERTOR_TYPE_ID = 210 };

class IConvertor : public virtual IBase {
public:
    virtual ~IConvertor() {}
    void* cast(unsigned int id) override { return id == CONVERTOR_TYPE_ID ? this : nullptr; }

    virtual string format(const void* value) = 0;
    // Called after validate accepted the same text.
    virtual void parse(void* value, const string& text) = 0;
    virtual bool validate(const string& text) = 0;
    virtual bool hasValue(const void* value) = 0;
    virtual bool isBlank(const void*) { return false; }
    virtual string getTooltip(const string&) { return string(); }
    virtual void setDefault(void* value) = 0;
    virtual void clear(void* value) { setDefault(value); }
    virtual string describe() = 0;
    virtual IListener* notifier() = 0;
    virtual bool less(const void* a, const void* b) = 0;
    virtual uint32_t getCategory(void*) { return 0xFFFFFFFFu; }
    virtual string getCategoryName(void* value) { return format(value); }
    virtual uint32_t getFontStyle(const void*) { return 0; }
};
