#pragma once
// Column filter factories: each turns an operator and an operand text into a
// predicate over a row's record, or gives none when the text does not read.
// The member says where the column's value lies in the record.
#include "foundation/member.h"
#include "foundation/message.h"
#include "foundation/vector.h"
#include "kwt/model/filter_factory.h"
#include "views/convertor.h"

class IAccessor;
class IEnum;
class IFieldPacker;

// Operator codes and names, as the filter row shows them.
enum FilterOperator : unsigned int {
    FILTER_CONTAINS = 0,
    FILTER_CONTAINS_NOT = 1,
    FILTER_IS = 2,
    FILTER_IS_NOT = 3,
    FILTER_IN = 4,
    FILTER_NOT_IN = 5,
    FILTER_LESS = 6,
    FILTER_LESS_OR_EQUAL = 7,
    FILTER_GREATER = 8,
    FILTER_GREATER_OR_EQUAL = 9,
};

// "contains not", "is not" and "not in": what an absent value passes.
bool isNegativeOperator(unsigned int op);
// The operator names as an enumeration.
IEnum* createOperatorEnum();

// A predicate that also carries a request for the device (type id 212).
class DeviceFilterPredicate : public FilterPredicate {
public:
    enum { TYPE_ID = TYPE_ID_DEVICE_FILTER };
    void* cast(unsigned int id) override { return id == TYPE_ID ? this : nullptr; }
    virtual nv::message filterMessage() = 0;
};

FilterFactory* numberFilterFactory(const member& m, unsigned int base, IEnum* names);
FilterFactory* integerFilterFactory(const member& m);
FilterFactory* bigNumberFilterFactory(const member& m);
FilterFactory* fixedPointFilterFactory(const member& m, unsigned int scale);
FilterFactory* intervalFilterFactory(const member& m, unsigned int unitsPerSecond);
FilterFactory* ageFilterFactory(const member& m);
FilterFactory* rangeFilterFactory(const member& m);
FilterFactory* integerRangeFilterFactory(const member& m);
FilterFactory* stringFilterFactory(const member& m, IEnum* names);
FilterFactory* rawFilterFactory(const member& m, IConvertor* convertor, IEnum* names);
FilterFactory* enumFilterFactory(const member& m, IEnum* names);
FilterFactory* setFilterFactory(const member& m, IEnum* names);
FilterFactory* boolFilterFactory(const member& m, bool invert);
FilterFactory* numFlagFilterFactory(const member& m, unsigned int flag);
FilterFactory* optFilterFactory(const member& m, FilterFactory* inner);
FilterFactory* notFilterFactory(const member& m, FilterFactory* inner);
FilterFactory* arrayFilterFactory(const member& m, IAccessor* accessor, FilterFactory* element);
FilterFactory* altFilterFactory(const vector<member>& positions, const vector<Reference<FilterFactory>>& factories,
                                const vector<Reference<IConvertor>>& convertors);
FilterFactory* altFilterFactory(const member& selector, const vector<Reference<FilterFactory>>& factories,
                                const vector<unsigned int>& selectors);

FilterFactory* ipAddressFilterFactory(const member& m);
FilterFactory* ip6AddressFilterFactory(const member& m);
FilterFactory* macFilterFactory(const member& m);
FilterFactory* networkFilterFactory(const member& m, IFieldPacker* packer);
FilterFactory* ip6NetworkFilterFactory(const member& m, IFieldPacker* packer);
FilterFactory* networkAddressFilterFactory(const member& m);
FilterFactory* addressFilterFactory(const member& m, IFieldPacker* packer, IConvertor* convertor, IEnum* scopes,
                                    IEnum* tables);
