#pragma once
// One record field seen through its convertor: the text, order, category
// and font style that a text column shows for a row. It holds the
// convertor for its lifetime and allocates nothing for a comparison, so
// sorting through it costs the convertor's own order and nothing more.
#include <stdint.h>

#include "foundation/base.h"
#include "foundation/member.h"
#include "foundation/string.h"
#include "views/convertor.h"

class IObject;

class ConvertedField {
public:
    ConvertedField(const member& field, IConvertor* convertor) : convertor(convertor) { init(this->field, field); }
    ~ConvertedField() { destroy(field); }

    void* value(IObject* row) const { return reinterpret_cast<char*>(row) + field.offset; }
    string text(IObject* row) const { return convertor->format(value(row)); }
    bool less(IObject* a, IObject* b) const { return convertor->less(value(a), value(b)); }
    bool hasValue(IObject* row) const { return convertor->hasValue(value(row)); }
    uint32_t category(IObject* row) const { return convertor->getCategory(value(row)); }
    string categoryName(IObject* row) const { return convertor->getCategoryName(value(row)); }
    // 1 bold, 2 italic, anything else the default font.
    uint32_t fontStyle(IObject* row) const { return convertor->getFontStyle(value(row)); }
    IConvertor* getConvertor() const { return convertor; }

private:
    ConvertedField(const ConvertedField&) = delete;
    ConvertedField& operator=(const ConvertedField&) = delete;

    member field;
    Reference<IConvertor> convertor;
};
