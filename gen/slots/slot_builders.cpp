/*
 * Makes slots on the heap from code, where no descriptor node exists. Most builders choose a class
 * and, where one class serves several keywords, the kind that tells them apart; the helpers in the
 * unnamed namespace then set the name. The result comes back as a reference of the slot's own
 * class, so a caller can go on configuring it in the same expression. Nothing here keeps or frees
 * the slot, so the reference has to end up with a type that takes it.
 */
#include "gen/slots/slot_builders.h"

#include "gen/slots/filter_slot.h"

namespace {

// T is deduced from the pointer, so the caller gets the concrete class back and not a plain Slot.
// A null name skips setName altogether, so whatever name the constructor left stays in place.
template <class T> T& named(T* slot, const char* name)
{
    if (name)
        slot->setName(name);
    return *slot;
}

SNumber& number(const char* name, SNumber::Kind kind) { return named(new SNumber(kind), name); }
SBigNumber& bigNumber(const char* name, SBigNumber::Kind kind) { return named(new SBigNumber(kind), name); }
SCategory& category(const char* name, SCategory::Kind kind) { return named(new SCategory(kind), name); }

} // namespace

SString& sstring(const char* name) { return named(new SString(), name); }
SSecret& ssecret(const char* name) { return named(new SSecret(), name); }

// The naming is left to sfilter. Its pointer is dereferenced untested, so it has to answer a slot.
Slot& sfilterOf(const char* filterOnName, CEnum* values) { return *sfilter(filterOnName, values); }

SEnum& senum(const char* name, CEnum* values)
{
    SEnum& slot = named(new SEnum(), name);
    slot.values = values;
    return slot;
}
SPassword& spassword(const char* name) { return named(new SPassword(), name); }
SScript& sscript(const char* name) { return named(new SScript(), name); }
SVersion& sversion(const char* name) { return named(new SVersion(), name); }
SMultilineString& smultilineString(const char* name) { return named(new SMultilineString(), name); }
SPacket& spacket(const char* name) { return named(new SPacket(), name); }
SStringArray& sstringArray(const char* name) { return named(new SStringArray(), name); }
SComment& scomment() { return *new SComment(); }

// These builders share SNumber and differ only in the kind. Each kind has to match the one that
// the factory's keyword table passes for the same keyword, as KBYTES does for skbytes and
// "kbytes"; otherwise a slot built in code would differ from one read from a descriptor.
SNumber& snumber(const char* name) { return number(name, SNumber::NUMBER); }
SNumber& sinteger(const char* name) { return number(name, SNumber::INTEGER); }
SNumber& sasNumber(const char* name) { return number(name, SNumber::AS_NUMBER); }
SNumber& stimeZone(const char* name) { return number(name, SNumber::TIMEZONE); }
SNumber& sdecimal(const char* name) { return number(name, SNumber::DECIMAL); }
SNumber& sbytes(const char* name) { return number(name, SNumber::BYTES); }
SNumber& skbytes(const char* name) { return number(name, SNumber::KBYTES); }
SNumber& sunit(const char* name) { return number(name, SNumber::UNIT); }
SNumber& sbitrate(const char* name) { return number(name, SNumber::BITRATE); }
SNumBar& snumBar(const char* name) { return named(new SNumBar(), name); }
SFixedPoint& sfixedPoint(const char* name) { return named(new SFixedPoint(), name); }

SBigNumber& sbigNumber(const char* name) { return bigNumber(name, SBigNumber::NUMBER); }
SBigNumber& sbigDecimal(const char* name) { return bigNumber(name, SBigNumber::DECIMAL); }
SBigNumber& sbigBytes(const char* name) { return bigNumber(name, SBigNumber::BYTES); }
SBigNumber& sbigUnit(const char* name) { return bigNumber(name, SBigNumber::UNIT); }
SBigNumber& sbigBitrate(const char* name) { return bigNumber(name, SBigNumber::BITRATE); }

SBool& sbool(const char* name) { return named(new SBool(), name); }
SOpt& sopt(const char* name) { return named(new SOpt(), name); }
SNot& snot(const char* name) { return named(new SNot(), name); }

SFlag& sflag(const char* name, char letter)
{
    SFlag& slot = named(new SFlag(), name);
    slot.letter = letter;
    return slot;
}

SNumFlag& snumFlag() { return *new SNumFlag(); }
SCategory& senable(const char* name) { return category(name, SCategory::ENABLE); }
SCategory& sactive(const char* name) { return category(name, SCategory::ACTIVE); }
SCategory& sinvalid() { return category(nullptr, SCategory::INVALID); }
SCategory& sdynamic() { return category(nullptr, SCategory::DYNAMIC); }
SCategory& spreset() { return category(nullptr, SCategory::PRESET); }
