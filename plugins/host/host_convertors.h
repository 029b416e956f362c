#pragma once
// Convertors the host makes for a plug-in's own slot kinds, over members of
// an object's record: a member is a place in the record with the host's
// type of what lies there. The alternative convertor shows a value through
// the first of its convertors that has a text for it.
//
// Fixed here where the host's documentation leaves it open: a member is an
// offset and a type handle; the enumeration convertor takes the type's
// enumeration (a CEnum) and answers an empty text for a value it does not
// name; the date and time convertor shows a word pair (seconds of the day
// in the second word) as "mmm/dd/yyyy hh:mm:ss", UTC.
#include "plugins/common/counted_base.h"
#include "plugins/common/vector.h"
#include "plugins/host/host_objects.h"
#include "plugins/host/host_types.h"

PLUGIN_BEGIN

struct member {
    unsigned int offset;
    memberTypeHandle* type;
};

// A plain member of size bytes, and the pair of 32-bit words.
QUENLIB_API memberTypeHandle* mbr_type_generic(unsigned int size);
QUENLIB_API memberTypeHandle* mbr_type_NumberPair();

QUENLIB_API void init(member& m, unsigned int offset, memberTypeHandle* type);
QUENLIB_API void init(member& m, const member& from);
QUENLIB_API void destroy(member& m);

// The convertor i shows member i of the value; the first non-empty text wins.
QUENLIB_API IConvertor* altConvertor(const vector<member>& members, const vector<ref<IConvertor>>& convertors);
// The name of a 32-bit value (empty without one); editable tells whether
// other values may be typed.
QUENLIB_API IConvertor* enumConvertor(CEnum* names, unsigned int flags, bool editable);
QUENLIB_API IConvertor* dateAndTimeConvertor();
// A signed number within minimum..maximum; the third number is the host's.
QUENLIB_API IConvertor* integerConvertor(int minimum, int maximum, unsigned int hostNumber);
// The inner convertor's text followed by the unit (takes a reference).
QUENLIB_API IConvertor* postfixConvertor(IConvertor* inner, const char* unit);

PLUGIN_END
