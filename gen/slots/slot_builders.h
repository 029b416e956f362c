#pragma once
// Slots built in code instead of read from a descriptor: one builder per
// keyword, named after it. Each makes the slot with every key at its
// default and the given name (copied; a null name leaves the slot nameless),
// ready for the class's id() binders and the type's add(). The type that
// takes the slot owns it.
#include "gen/slots/bar_number_slots.h"
#include "gen/slots/enum_slot.h"
#include "gen/slots/flag_slots.h"
#include "gen/slots/number_slots.h"
#include "gen/slots/text_list_slots.h"
#include "gen/slots/text_slots.h"
#include "gen/slots/wrapper_slots.h"

// Texts.
SString& sstring(const char* name);
SSecret& ssecret(const char* name);
// One value of the list (taken: the slot owns it), shown by name.
SEnum& senum(const char* name, CEnum* values);
// The table filter over the named slot with the values (taken), named as
// that slot; a slot for callers that see the table's own filter type.
Slot& sfilterOf(const char* filterOnName, CEnum* values);
SPassword& spassword(const char* name);
SScript& sscript(const char* name);
SVersion& sversion(const char* name);
SMultilineString& smultilineString(const char* name);
SPacket& spacket(const char* name);
SStringArray& sstringArray(const char* name);
SComment& scomment();

// 32-bit numbers and quantities.
SNumber& snumber(const char* name);
SNumber& sinteger(const char* name);
SNumber& sasNumber(const char* name);
SNumber& stimeZone(const char* name);
SNumber& sdecimal(const char* name);
SNumber& sbytes(const char* name);
SNumber& skbytes(const char* name);
SNumber& sunit(const char* name);
SNumber& sbitrate(const char* name);
SNumBar& snumBar(const char* name);
SFixedPoint& sfixedPoint(const char* name);

// 64-bit numbers and quantities.
SBigNumber& sbigNumber(const char* name);
SBigNumber& sbigDecimal(const char* name);
SBigNumber& sbigBytes(const char* name);
SBigNumber& sbigUnit(const char* name);
SBigNumber& sbigBitrate(const char* name);

// Truth values, wrappers, flags and row categories. The wrappers take their
// inner slot through slot(); a category builder without a name keeps the
// category's own ("active", "invalid", "dynamic", "default").
SBool& sbool(const char* name);
SOpt& sopt(const char* name);
SNot& snot(const char* name);
SFlag& sflag(const char* name, char letter);
SNumFlag& snumFlag();
SCategory& senable(const char* name);
SCategory& sactive(const char* name);
SCategory& sinvalid();
SCategory& sdynamic();
SCategory& spreset();
