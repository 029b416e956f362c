#pragma once
// A fixed list of texts as an enumeration (values are positions), for the
// loader's combo boxes that offer what the address book store holds; a new
// list replaces it whole.
#include "foundation/string.h"
#include "foundation/vector.h"
#include "kwt/model/ienum.h"

IEnum* createTextListEnum(const vector<string>& texts);
