#pragma once
// What a table pane's selectors work with: a value filter decides which rows
// show for the value chosen above the table and prepares the objects the
// user adds under it; a map provider gives the object map of a key chosen
// in the map selector.
#include <stdint.h>

#include "foundation/base.h"

class IEnum;
class IGenericMap;
class IObject;

class IValueFilter : public virtual IBase {
public:
    virtual ~IValueFilter() {}
    // Whether the row of the object shows while the value is selected.
    virtual bool test(IObject* object, IEnum* values, uint32_t selected) = 0;
    // Prepares an object the user is about to add while the value is selected.
    virtual void apply(IObject* object, IEnum* values, uint32_t selected) = 0;
};

typedef bool (*ValueTest)(IObject* object, IEnum* values, uint32_t& selected);
typedef void (*ValueApply)(IObject* object, IEnum* values, uint32_t& selected);

// A filter over two plain functions (either may be null: every row shows,
// nothing is prepared).
IValueFilter* createValueFilter(ValueTest test, ValueApply apply);

class IMapProvider : public virtual IBase {
public:
    virtual ~IMapProvider() {}
    // The map for the key, null when there is none.
    virtual IGenericMap* getMap(uint32_t key) = 0;
};
