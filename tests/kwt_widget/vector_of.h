#pragma once
// The program's vector filled from a list, for tables of test cases.
#include <initializer_list>

#include "foundation/vector.h"

template <class T> vector<T> vectorOf(std::initializer_list<T> items)
{
    vector<T> out;
    for (T const& item : items)
        out.add(item);
    return out;
}
