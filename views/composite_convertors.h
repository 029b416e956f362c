#pragma once
// Convertors built from other convertors. A member given here addresses an
// inner value relative to the composite's own value pointer.
#include "foundation/member.h"
#include "foundation/vector.h"
#include "views/convertor.h"

// A presence byte at the value, the inner value at its position. With
// emptyMeansAbsent the empty text is valid and stores "absent".
IConvertor* optConvertor(const member& inner, IConvertor* convertor, bool emptyMeansAbsent);
// A value that may stay empty: the empty text resets it to its default.
IConvertor* optionalConvertor(IConvertor* convertor);
// Two values shown as one text around a separator.
IConvertor* doubleConvertor(const member& first, IConvertor* firstConvertor, const member& second,
                            IConvertor* secondConvertor, const string& separator);
// One value in several shapes: the first alternative that has a value shows
// it, the first that accepts a text reads it.
IConvertor* altConvertor(const vector<member>& positions, const vector<Reference<IConvertor>>& convertors);
// The same with a stored u32 selector naming the alternative that holds it.
IConvertor* altConvertor(const member& selector, const vector<member>& positions,
                         const vector<Reference<IConvertor>>& convertors, const vector<unsigned int>& selectors);
// Display only: the inner 32-bit value, then a negation byte shown as "!".
IConvertor* tristateConvertor(IConvertor* convertor);
// Display only: a fixed text before or after the inner text.
IConvertor* prefixConvertor(IConvertor* convertor, const string& prefix);
IConvertor* prefixConvertor(const member& inner, IConvertor* convertor, const string& prefix, bool onlyWhenSet);
IConvertor* postfixConvertor(IConvertor* convertor, const string& suffix);
