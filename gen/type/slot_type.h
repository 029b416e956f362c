#pragma once
// A plain type that a slot makes from its children and owns (an object's
// item, a table's detail). It holds nothing besides a type's own parts, so,
// made and realized while a set is open and nothing of no set taken, it may
// go unread with its slot to the set's drop (CType::noteGoesWhole).
#include "gen/type/ctype.h"

class CSlotType : public CType {
protected:
    bool holdsOnlySetObjects() const override { return ownPartsOfSet(); }
};
