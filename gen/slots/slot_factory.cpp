// Invariants: the table is sorted by the bytes of its keywords (a test
// checks it); a keyword is found through an index of the table built once
// (gen/slots/word_index.h), so every lookup compares one keyword whatever
// the descriptors hold (a set looks up tens of thousands), and the maker
// of a built kind comes with it; nothing but the node's "type" child is
// read.
#include "gen/slots/slot_factory.h"

#include <string.h>

#include "foundation/jsnode.h"
#include "foundation/stream.h"
#include "gen/slots/about_slot.h"
#include "gen/slots/alias_slots.h"
#include "gen/slots/autoset_slot.h"
#include "gen/slots/address_slots.h"
#include "gen/slots/bar_number_slots.h"
#include "gen/slots/change_rate_slots.h"
#include "gen/slots/concat_slot.h"
#include "gen/slots/deck_slot.h"
#include "gen/slots/descriptor_keys.h"
#include "gen/slots/context_menu_slot.h"
#include "gen/slots/doit_slot.h"
#include "gen/slots/enum_slot.h"
#include "gen/slots/file_slot.h"
#include "gen/slots/filter_slot.h"
#include "gen/slots/flag_slots.h"
#include "gen/slots/graph_slot.h"
#include "gen/slots/grid_multi_number_slot.h"
#include "gen/slots/group_slot.h"
#include "gen/slots/hyperlink_slot.h"
#include "gen/slots/layout_slots.h"
#include "gen/slots/lookup_slot.h"
#include "gen/slots/multi_address_slots.h"
#include "gen/slots/multi_bits_slots.h"
#include "gen/slots/multi_record_slot.h"
#include "gen/slots/multi_slots.h"
#include "gen/slots/multi_tuple_slot.h"
#include "gen/slots/number_slots.h"
#include "gen/slots/number_table_slot.h"
#include "gen/slots/object_slot.h"
#include "gen/slots/object_type_slot.h"
#include "gen/slots/prefix_slot.h"
#include "gen/slots/range_slots.h"
#include "gen/slots/set_slot.h"
#include "gen/slots/slot.h"
#include "gen/slots/status_bar_slot.h"
#include "gen/slots/status_slot.h"
#include "gen/slots/table_slot.h"
#include "gen/slots/text_list_slots.h"
#include "gen/slots/text_slots.h"
#include "gen/slots/time_slots.h"
#include "gen/slots/toggle_slot.h"
#include "gen/slots/tristate_slot.h"
#include "gen/slots/tuple_slot.h"
#include "gen/slots/union_slot.h"
#include "gen/slots/value_binding.h"
#include "gen/slots/word_index.h"
#include "gen/slots/wrapper_slots.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/slot_condition.h"

namespace {

// "ip6addr" has one maker: it picks the zoned class when the node has an
// "ifaceid" child.
const SlotKeyword KEYWORDS[] = {
    {"about", SLOT_CLASS, makeAboutSlot},                                                           // SAbout
    {"active", SLOT_CLASS, [](const JSNode* n) { return makeCategorySlot(n, SCategory::ACTIVE); }}, // SActive
    {"addr", SLOT_CLASS, makeSlotOf<SAddress>},                                                     // SAddress
    {"age", SLOT_CLASS, makeSlotOf<SAge>},                                                          // SAge
    {"alias", SLOT_CLASS, makeAliasSlot},                                                           // SAlias
    {"as", SLOT_CLASS, [](const JSNode* n) { return makeNumberSlot(n, SNumber::AS_NUMBER); }},      // SAsNumber
    {"autoset", SLOT_CLASS, makeAutoSetSlot},                                                       // SAutoSet
    {"bigbitchangerate", SLOT_CLASS,
     [](const JSNode* n) { return makeChangeRateSlot(n, true, true); }}, // SBigBitChangeRate
    {"bigbitrate", SLOT_CLASS,
     [](const JSNode* n) { return makeBigNumberSlot(n, SBigNumber::BITRATE); }},                       // SBigBitrate
    {"bigbytes", SLOT_CLASS, [](const JSNode* n) { return makeBigNumberSlot(n, SBigNumber::BYTES); }}, // SBigBytes
    {"bigchangerate", SLOT_CLASS, [](const JSNode* n) { return makeChangeRateSlot(n, true, false); }}, // SBigChangeRate
    {"bigdecimal", SLOT_CLASS,
     [](const JSNode* n) { return makeBigNumberSlot(n, SBigNumber::DECIMAL); }},                         // SBigDecimal
    {"bignumber", SLOT_CLASS, [](const JSNode* n) { return makeBigNumberSlot(n, SBigNumber::NUMBER); }}, // SBigNumber
    {"bigunit", SLOT_CLASS, [](const JSNode* n) { return makeBigNumberSlot(n, SBigNumber::UNIT); }},     // SBigUnit
    {"bitrate", SLOT_CLASS, [](const JSNode* n) { return makeNumberSlot(n, SNumber::BITRATE); }},        // SBitrate
    {"bool", SLOT_CLASS, makeBoolSlot},                                                                  // SBool
    {"buttonsep", SLOT_CLASS, makeSlotOf<SButtonSeparator>},
    {"bytes", SLOT_CLASS, [](const JSNode* n) { return makeNumberSlot(n, SNumber::BYTES); }},        // SBytes
    {"changerate", SLOT_CLASS, [](const JSNode* n) { return makeChangeRateSlot(n, false, false); }}, // SChangeRate
    {"clockdate", SLOT_CLASS, makeSlotOf<SClockDate>},                                               // SClockDate
    {"clocktime", SLOT_CLASS, makeSlotOf<SClockTime>},                                               // SClockTime
    {"columnalias", SLOT_CLASS, makeColumnAliasSlot},                                                // SColumnAlias
    {"comment", SLOT_CLASS, makeCommentSlot},                                                        // SComment
    {"community", SLOT_CLASS, makeSlotOf<SCommunity>},                                               // SCommunity
    {"concat", SLOT_CLASS, makeConcatSlot},                                                          // SConcat
    {"cond", SLOT_CONDITION, nullptr},                                                               // SlotCondition
    {"contextmenu", SLOT_CLASS, makeContextMenuSlot},                                                // SContextMenu
    {"date", SLOT_CLASS, makeSlotOf<SDate>},                                                         // SDate
    {"dateandtime", SLOT_CLASS, makeSlotOf<SDateAndTime>},                                           // SDateAndTime
    {"decimal", SLOT_CLASS, [](const JSNode* n) { return makeNumberSlot(n, SNumber::DECIMAL); }},    // SDecimal
    {"deck", SLOT_CLASS, makeSlotOf<SDeck>},
    {"doit", SLOT_CLASS, makeDoitSlot},
    {"dynamic", SLOT_CLASS, [](const JSNode* n) { return makeCategorySlot(n, SCategory::DYNAMIC); }}, // SDynamic
    {"enable", SLOT_CLASS, [](const JSNode* n) { return makeCategorySlot(n, SCategory::ENABLE); }},   // SEnable
    {"enm", SLOT_CLASS, makeEnumSlot},                                                                // SEnum
    {"file", SLOT_CLASS, makeSlotOf<SFile>},                                                          // SFile
    {"filter", SLOT_CLASS, makeFilterSlot},                                                           // SFilter
    {"fixedpoint", SLOT_CLASS, makeFixedPointSlot},                                                   // SFixedPoint
    {"flag", SLOT_CLASS, makeFlagSlot},                                                               // SFlag
    {"graph", SLOT_CLASS, makeGraphSlot},                                                             // SGraph
    {"graphbox", SLOT_CLASS, makeGraphBoxSlot},                                                       // SGraphBox
    {"grid", SLOT_CLASS, makeSlotOf<SGrid>},
    {"gridcell", SLOT_CLASS, makeSlotOf<SGridCell>},
    {"gridmultinumber", SLOT_CLASS, makeSlotOf<SGridMultiNumber>},
    {"group", SLOT_CLASS, makeSlotOf<SGroup>},
    {"hyperlink", SLOT_CLASS, makeSlotOf<SHyperlink>},                                                // SHyperlink
    {"integer", SLOT_CLASS, [](const JSNode* n) { return makeNumberSlot(n, SNumber::INTEGER); }},     // SInteger
    {"integerrange", SLOT_CLASS, makeSlotOf<SIntegerRange>},                                          // SIntegerRange
    {"interval", SLOT_CLASS, makeSlotOf<SInterval>},                                                  // SInterval
    {"invalid", SLOT_CLASS, [](const JSNode* n) { return makeCategorySlot(n, SCategory::INVALID); }}, // SInvalid
    {"ip6addr", SLOT_CLASS, makeIp6AddressSlot},                  // SIP6Address or SIP6ZonedAddress with "ifaceid"
    {"ipaddr", SLOT_CLASS, makeSlotOf<SIPAddress>},               // SIPAddress
    {"ipaddrandport", SLOT_CLASS, makeSlotOf<SIPAddressAndPort>}, // SIPAddressAndPort
    {"kbytes", SLOT_CLASS, [](const JSNode* n) { return makeNumberSlot(n, SNumber::KBYTES); }}, // SKBytes
    {"label", SLOT_CLASS, makeSlotOf<SLabel>},                                                  // SLabel
    {"lookup", SLOT_CLASS, makeSlotOf<SLookup>},                                                // SLookup
    {"macaddr", SLOT_CLASS, makeSlotOf<SMACAddress>},                                           // SMACAddress
    {"macnetwork", SLOT_CLASS, makeSlotOf<SMACNetwork>},                                        // SMACNetwork
    {"multi", SLOT_CLASS, makeSlotOf<SMulti>},                                                  // SMulti
    {"multibignumber", SLOT_CLASS, makeSlotOf<SMultiBigNumber>},                                // SMultiBigNumber
    {"multibits", SLOT_CLASS, makeSlotOf<SMultiBits>},                                          // SMultiBits
    {"multiip6addr", SLOT_CLASS, makeSlotOf<SMultiIP6Address>},                                 // SMultiIP6Address
    {"multiipaddr", SLOT_CLASS, makeSlotOf<SMultiIPAddress>},                                   // SMultiIPAddress
    {"multilinestring", SLOT_CLASS, makeMultilineSlot},                                         // SMultilineString
    {"multimacnetwork", SLOT_CLASS, makeSlotOf<SMultiMACNetwork>},                              // SMultiMACNetwork
    {"multinetwork", SLOT_CLASS, makeSlotOf<SMultiNetwork>},                                    // SMultiNetwork
    {"multinetwork6", SLOT_CLASS, makeSlotOf<SMultiNetwork6>},                                  // SMultiNetwork6
    {"multinumber", SLOT_CLASS, makeSlotOf<SMultiNumber>},                                      // SMultiNumber
    {"multinumberrange", SLOT_CLASS, makeSlotOf<SMultiNumberRange>},                            // SMultiNumberRange
    {"multiraw", SLOT_CLASS, makeSlotOf<SMultiRaw>},                                            // SMultiRaw
    {"multistring", SLOT_CLASS, makeSlotOf<SMultiString>},                                      // SMultiString
    {"multitristate", SLOT_CLASS, makeMultiTristateSlot},                                       // SMultiBits
    {"multitristatearray", SLOT_CLASS, makeSlotOf<SMultiTristateArray>},                        // SMultiTristateArray
    {"multituple", SLOT_CLASS, makeSlotOf<SMultiTuple>},                                        // SMultiTuple
    {"netmask", SLOT_CLASS, makeSlotOf<SNetmask>},                                              // SNetmask
    {"network", SLOT_CLASS, makeSlotOf<SNetwork>},                                              // SNetwork
    {"network6", SLOT_CLASS, makeSlotOf<SNetwork6>},                                            // SNetwork6
    {"networkmap", SLOT_NOTHING, nullptr},                                                      // no slot and no error
    {"not", SLOT_CLASS, makeNotSlot},                                                           // SNot
    {"numbar", SLOT_CLASS, makeNumBarSlot},                                                     // SNumBar
    {"number", SLOT_CLASS, [](const JSNode* n) { return makeNumberSlot(n, SNumber::NUMBER); }}, // SNumber
    {"numberlist", SLOT_CLASS, makeSlotOf<SNumberList>},                                        // SNumberList
    {"numberrange", SLOT_CLASS, makeSlotOf<SNumberRange>},                                      // SNumberRange
    {"numberrangelist", SLOT_CLASS, makeSlotOf<SNumberRangeList>},                              // SNumberRangeList
    {"numbertable", SLOT_CLASS, makeSlotOf<SNumberTable>},                                      // SNumberTable
    {"numflag", SLOT_CLASS, makeNumFlagSlot},                                                   // SNumFlag
    {"object", SLOT_CLASS, makeObjectSlot},                                                     // SObject
    {"objtype", SLOT_CLASS, makeSlotOf<SObjType>},                                              // SObjType
    {"opt", SLOT_CLASS, makeOptSlot},                                                           // SOpt
    {"packet", SLOT_CLASS, makePacketSlot},                                                     // SPacket
    {"password", SLOT_CLASS, makePasswordSlot},                                                 // SPassword
    {"prefix", SLOT_CLASS, makeSlotOf<SPrefix>},                                                // SPrefix
    {"preset", SLOT_CLASS, [](const JSNode* n) { return makeCategorySlot(n, SCategory::PRESET); }}, // SPreset
    {"raw", SLOT_CLASS, makeRawSlot},                                                               // SRaw
    {"script", SLOT_CLASS, makeScriptSlot},                                                         // SScript
    {"secret", SLOT_CLASS, makeSecretSlot},                                                         // SSecret
    {"separator", SLOT_CLASS, makeSlotOf<SSeparator>},                                              // SSeparator
    {"set", SLOT_CLASS, makeSetSlot},                                                               // SSet
    {"status", SLOT_CLASS, makeStatusSlot},                                                         // SStatus
    {"statusbar", SLOT_CLASS, makeStatusBarSlot},                                                   // SStatusBar
    {"string", SLOT_CLASS, makeStringSlot},                                                         // SString
    {"stringarray", SLOT_CLASS, makeStringArraySlot},                                               // SStringArray
    {"tab", SLOT_CLASS, makeSlotOf<STab>},
    {"table", SLOT_CLASS, makeTableSlot},
    {"timezone", SLOT_CLASS, [](const JSNode* n) { return makeNumberSlot(n, SNumber::TIMEZONE); }}, // STimeZone
    {"toggle", SLOT_CLASS, makeToggleSlot},                                                         // SToggle
    {"toolbar", SLOT_CLASS, makeSlotOf<SToolbar>},
    {"tristate", SLOT_CLASS, makeTristateSlot},                                             // STristate
    {"tuple", SLOT_CLASS, makeSlotOf<STuple>},                                              // STuple
    {"union", SLOT_CLASS, makeSlotOf<SUnion>},                                              // SUnion
    {"unit", SLOT_CLASS, [](const JSNode* n) { return makeNumberSlot(n, SNumber::UNIT); }}, // SUnit
    {"version", SLOT_CLASS, makeVersionSlot},                                               // SVersion
};

// Derived from the array, so adding a row needs no second edit. The same count sizes the bitmap
// below and the keyword index. A row's position is its identity in all three places: the index
// answers it, KEYWORDS is read with it, and it selects the bit in the bitmap.
const uint32_t KEYWORD_COUNT = sizeof KEYWORDS / sizeof KEYWORDS[0];

// One bit per table row: the keywords skipped in this run.
uint8_t reported[(KEYWORD_COUNT + 7) / 8];

// Lets the index read the keywords by row number, which is why the number it answers later can be
// used directly as a position in KEYWORDS.
const char* keywordAt(uint32_t i) { return KEYWORDS[i].keyword; }

// A row's maker beside its keyword in the index, so that a slot of a built
// kind reads no row after the lookup; 0 for the rows of other kinds.
uint64_t makerAt(uint32_t i)
{
    // The function pointer goes through uintptr_t to fit the index's 64-bit value, and createSlot
    // takes it back by the same steps in reverse; the two conversions have to stay a pair. A
    // result of 0 says only that there is no function to call, not why, so createSlot must then
    // look at the row's kind.
    return KEYWORDS[i].kind == SLOT_CLASS ? reinterpret_cast<uintptr_t>(KEYWORDS[i].make) : 0;
}

// Both lookups, findSlotKeyword and createSlot, go through here, so they cannot disagree about
// which row a keyword has.
const WordIndex& keywordIndex()
{
    // A static inside a function is constructed when control first reaches it, so the first lookup
    // pays for building the index and later ones reuse it. The language also guarantees a single
    // construction if several threads arrive at once.
    static const WordIndex index(KEYWORD_COUNT, keywordAt, makerAt);
    return index;
}

// Looks at the direct children only and stops at the first one with the key "type": a second
// "type" is ignored, and one nested deeper is not seen. The child's value is not examined, so the
// caller has to check that it is text.
const JSNode* typeChild(const JSNode* node)
{
    for (const JSNode* c = firstChild(node); c; c = c->next)
        if (isKey(c, "type"))
            return c;
    // Reached when no child matched, which includes a node without children.
    return nullptr;
}

} // namespace

// Hands out the table itself and not a copy, so the caller must not free it, and the rows stay
// valid as long as the program runs. The count is written without a test, so the pointer must not
// be null. Valid rows run from 0 to count - 1.
const SlotKeyword* slotKeywords(uint32_t* count)
{
    *count = KEYWORD_COUNT;
    return KEYWORDS;
}

// Answers the whole row, for callers that want the kind as well as the maker. A row that is found
// does not promise a slot: "cond" and "networkmap" both have rows with a null maker, so test make
// before calling it.
const SlotKeyword* findSlotKeyword(const char* keyword)
{
    const uint32_t at = keywordIndex().find(keyword);
    // NOT_FOUND is no row number, so it has to be sorted out before KEYWORDS is indexed.
    return at == WordIndex::NOT_FOUND ? nullptr : &KEYWORDS[at];
}

// Clears the bits of all rows at once. The sizeof gives the size in bytes because reported is an
// array in this scope; through a pointer it would give the pointer's size. The array's length is
// rounded up to whole bytes, so 9 rows would take (9 + 7) / 8 = 2. Static storage starts at zero,
// so the first run reports correctly even without this call.
void startSlotRun() { memset(reported, 0, sizeof reported); }

// Works in two stages. The quick one finds the type text, looks it up and calls the maker that the
// index hands over; a slot from it ends the work. Only when there is no maker, or it answered
// null, is the table row read, and its kind decides between silence, a condition and the report of
// a skipped keyword. Null therefore has several meanings, and the caller cannot tell from it alone
// whether the descriptor was refused or the slot merely left out.
Slot* createSlot(const JSNode* node, SlotCondition** conditionOut)
{
    const JSNode* type = typeChild(node);
    // The kind is tested before the text is used below, so a "type" holding something other than a
    // string is treated like a missing one. This exit leaves *conditionOut untouched, as do the
    // others except the condition case, so a caller that reads it afterwards has to set it
    // beforehand.
    if (!type || type->kind != JSNode::JS_STRING)
        return nullptr;
    // Filled by find with what makerAt gave for the row, so one lookup yields both the row number
    // and the function.
    uint64_t maker = 0;
    const uint32_t at = keywordIndex().find(type->value.text, &maker);
    // An unknown keyword has to leave here, because the code below uses the row number to index
    // both KEYWORDS and the bitmap, and NOT_FOUND lies outside both.
    if (at == WordIndex::NOT_FOUND) {
        string line("unknown slot type ");
        line += type->value.text;
        // The number passed is the line of this very call, so adding or removing lines above it
        // changes what is passed on.
        refuseDescriptor(line, "gen/slots", __LINE__);
        return nullptr;
    }
    // A maker answers null for a form of its keyword that is not built yet.
    if (maker)
        if (Slot* made = reinterpret_cast<SlotMaker>(static_cast<uintptr_t>(maker))(node))
            return made;
    // Two ways lead here: the row had no maker, or its maker answered null. The row tells them
    // apart. For "networkmap" the maker is 0 and the kind SLOT_NOTHING, so the result is null
    // without a message; a class row leaves the switch and goes on to the report.
    const SlotKeyword* row = &KEYWORDS[at];
    // Each kind has its own case and there is no default, so a compiler that checks switches over
    // enums can point here when a kind is added.
    switch (row->kind) {
    case SLOT_NOTHING: return nullptr;
    case SLOT_CONDITION:
        // Without conditionOut the node's other keys are not read at all, so a mistake in them
        // goes unnoticed on such a call. With it, the old value is overwritten even when read
        // answers null.
        if (conditionOut)
            *conditionOut = SlotCondition::read(node);
        // A condition is not a slot, so the answer is null even when one was read; the caller has
        // to look at conditionOut.
        return nullptr;
    case SLOT_CLASS: break;
    }
    // The row number is split into a byte and a bit: row 13 is in byte 13 / 8 = 1 at bit 13 % 8 =
    // 5, so the mask is 32. The test keeps a keyword used thousands of times to one line per run.
    // Different forms of one keyword share its bit, so only the first form skipped is logged.
    if (!(reported[at / 8] & (1u << (at % 8)))) {
        // The old byte is combined in because it also holds the marks of neighbouring rows. The
        // operands are promoted to wider integers, and the cast narrows the result back to a byte.
        reported[at / 8] = static_cast<uint8_t>(reported[at / 8] | (1u << (at % 8)));
        // Unlike an unknown keyword, this goes to the log and not through refuseDescriptor, since
        // the keyword itself is valid; the caller just gets no slot for the node.
        logStream << "slot type " << row->keyword << " is not built yet: its slots are skipped" << endl;
    }
    return nullptr;
}
