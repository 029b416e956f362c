#pragma once
// The interface through which every value is shown, read back, checked,
// described, ordered and grouped. A value is passed as a pointer to its
// storage, whose layout each convertor fixes; a convertor never owns it and
// writes into it only in parse, setDefault and clear.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/listener.h"
#include "foundation/string.h"
#include "foundation/type_ids.h"

enum : unsigned int { CONVERTOR_TYPE_ID = TYPE_ID_CONVERTOR };

class IConvertor : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_CONVERTOR };
    virtual ~IConvertor() {}
    void* cast(unsigned int id) override { return id == TYPE_ID ? this : nullptr; }

    // The one canonical text of the value (sizes, rates and ages excepted).
    virtual string format(const void* value) = 0;
    // Appends the text format gives to a text the caller keeps from one
    // call to the next, so that a repeated text needs no block of its own.
    // False, and nothing appended, where that text is a secret in the
    // clear: such a text goes only into a fresh one (format).
    virtual bool appendFormat(const void* value, string& to)
    {
        to += format(value);
        return true;
    }
    // A view of the text format gives where the value is that text as it
    // is stored (a plain text), so that a reader copies nothing; false
    // elsewhere, and for a secret always (it is shown masked or in the
    // clear, never as stored).
    virtual bool formatRef(const void* value, textref& view)
    {
        (void)value;
        (void)view;
        return false;
    }
    // Called after validate accepted the same text; bounds are not checked again.
    virtual void parse(void* value, const string& text) = 0;
    // Never changes a stored value.
    virtual bool validate(const string& text) = 0;
    virtual bool hasValue(const void* value) = 0;
    virtual bool isBlank(const void*) { return false; }
    virtual string getTooltip(const string&) { return string(); }
    virtual void setDefault(void* value) = 0;
    virtual void clear(void* value) { setDefault(value); }
    virtual string describe() = 0;
    // Null when texts already produced never go out of date.
    virtual IListener* notifier() = 0;
    // A strict weak order.
    virtual bool less(const void* a, const void* b) = 0;
    virtual uint32_t getCategory(void*) { return 0xFFFFFFFFu; }
    virtual string getCategoryName(void* value) { return format(value); }
    // 1 bold, 2 italic, anything else the default font.
    virtual uint32_t getFontStyle(const void*) { return 0; }
};
