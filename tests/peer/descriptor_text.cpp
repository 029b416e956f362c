/*
 * Builds descriptor text, a list of services holding types holding slots, together with the table
 * specs and counts that describe the same content. file() repeats service(), which calls type(),
 * which calls slot() and predicate(); the fixed services are written out by hand with their specs
 * beside them. Choices are drawn through below(), so adding, dropping or reordering a draw changes
 * the text that follows. The serial, the keyword position, the counts and the specs carry over
 * from one call to the next, and `current` lets slot() record fields in the spec of the map type
 * being written.
 */
#include "tests/peer/descriptor_text.h"

#include <stdio.h>

#include <vector>

#include "foundation/message_fields.h"
#include "tests/support/slot_grammar.h"

namespace peer {

namespace {

// Every slot keyword a descriptor may name except "cond" (conditions are
// written on their own) and "networkmap" (which makes nothing), in the
// grammar's order.
const std::vector<std::string>& vocabulary()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid and type() can index the list afresh for every slot.
    static const std::vector<std::string> words = [] {
        std::vector<std::string> kept;
        for (const char* keyword : SLOT_GRAMMAR)
            if (std::string(keyword) != "cond" && std::string(keyword) != "networkmap")
                kept.push_back(keyword);
        return kept;
    }();
    return words;
}

// Slots that hold one flag of the object: at most one of each in a type.
bool isFlagSlot(const std::string& k)
{
    return k == "enable" || k == "active" || k == "invalid" || k == "dynamic" || k == "preset" || k == "comment";
}

// type() and service() share these words. The length of the array is the bound they pass to
// below(), so adding a word changes later choices too, not just the chance of seeing the new one.
const char* const words[] = {"address", "bridge",   "client", "filter",   "gateway", "host",    "lease", "link",
                             "mangle",  "neighbor", "pool",   "port",     "queue",   "route",   "rule",  "server",
                             "tunnel",  "user",     "vlan",   "wireless", "profile", "monitor", "limit", "schedule"};
const char* const groups[] = {"Routing", "System", "Tools", "Queues", "Wireless", "Files"};

// Adds no escaping, so the text passed in must not contain a single quote of its own.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Changes an ASCII lower-case first letter only: "vlan" becomes "Vlan", while an empty text or one
// that starts with anything else comes back as it was. The parameter is a copy, so the caller's
// word keeps its case.
std::string capitalised(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// Writes the letter and the number in hexadecimal, then moves field on by one through the
// reference, so each call uses up a number: with field at 26, 'u' gives "u1a" and leaves 27. Code
// that also needs the number itself has to read field before this call. Sixteen bytes hold the
// letter, at most eight digits and the terminator.
std::string fieldId(char letter, uint32_t& field)
{
    char text[16];
    snprintf(text, sizeof text, "%c%x", letter, field++);
    return text;
}

const char* const staticValues = "{type:'static',map:{'0':'none','1':'low','2':'medium','3':'high'}}";

} // namespace

// Answers a condition that is true or false for the standing peer, as the caller asks. A false one
// costs one draw; a true one costs two when there are add-ons, because below(4) is then asked
// first, and one when there are none.
std::string DescriptorWriter::predicate(bool holds)
{
    // Facts of the standing peer: arch and family "x86", a password set,
    // capability words 1,2,3 (bits 0, 33, 64 and 65), no daughter board,
    // add-on names "d0" ... of the set's own files.
    static const char* const trueOnes[] = {
        "{type:'arch',value:'x86'}",
        "{type:'haspwd'}",
        "{type:'zorvel'}",
        "{type:'syscap',value:33}",
        "{type:'board',value:'x86'}",
        "{type:'not',pred:{type:'arch',value:'mipsbe'}}",
        "{type:'or',pred:[{type:'arch',value:'ppc'},{type:'syscap',value:64}]}",
    };
    // Bit 7 is clear in the first capability word, and 4096 lies past the 96 bits of the three
    // words. The last entry needs both of its sides to fail: the arch is not "tile", and the board
    // "x86" does not match the pattern.
    static const char* const falseOnes[] = {
        "{type:'arch',value:'mipsbe'}",
        "{type:'not',pred:{type:'haspwd'}}",
        "{type:'syscap',value:7}",
        "{type:'syscap',value:4096}",
        "{type:'daughterboard',value:'wireless-card'}",
        "{type:'addon',value:'no-such-package'}",
        "{type:'or',pred:[{type:'arch',value:'tile'},{type:'board',value:'^RB[0-9]+$',re:1}]}",
    };
    // The names run from "d0" to "d" followed by addons - 1. The test for addons comes before the
    // draw, so below() is not called with a bound of zero.
    if (holds && addons > 0 && below(4) == 0)
        return "{type:'addon',value:'d" + std::to_string(below(static_cast<uint32_t>(addons))) + "'}";
    return holds ? trueOnes[below(sizeof trueOnes / sizeof trueOnes[0])]
                 : falseOnes[below(sizeof falseOnes / sizeof falseOnes[0])];
}

// Tries the keywords from top to bottom and returns at the first match, so a special case has to
// stand above a general one that lists the same keyword. The field parameter is the type's next
// free number and moves on by as many ids as the slot takes. One call may return two sibling
// nodes, as the rates do.
std::string DescriptorWriter::slot(const std::string& k, const std::string& name, uint32_t& field)
{
    const std::string head = "{type:" + quoted(k) + ",name:" + quoted(name) + ",title:" + quoted(capitalised(name));
    // The extra text is an argument, so a companion id inside it is taken before this body runs.
    // The companion gets the lower number and the slot's own id the next one, and field here is
    // already the slot's own. Only fields of the letters s, u, b and q are recorded for the rows;
    // companions and the other letters appear in the text alone.
    auto with = [&](char letter, const std::string& extra = std::string()) {
        if (current && (letter == 's' || letter == 'u' || letter == 'b' || letter == 'q'))
            current->fields.push_back(TableField{letter, field});
        return head + ",id:" + quoted(fieldId(letter, field)) + extra + "}";
    };
    // A flag has no id and leaves field alone. The spec notes three of the six; "active",
    // "invalid" and "preset" appear only in the text. With no current spec, as in an item type,
    // nothing is noted.
    if (k == "enable" || k == "active" || k == "invalid" || k == "dynamic" || k == "preset" || k == "comment") {
        if (current) {
            current->enable = current->enable || k == "enable";
            current->dynamic = current->dynamic || k == "dynamic";
            current->comment = current->comment || k == "comment";
        }
        return "{type:" + quoted(k) + "}";
    }
    // The draw chooses between a default value and a length limit, so both forms turn up for each
    // of these keywords.
    if (k == "string" || k == "secret" || k == "password" || k == "script" || k == "version" || k == "packet")
        return with('s', below(2) ? ",def:'none'" : ",max:64");
    if (k == "multilinestring")
        return with('s', ",lines:4");
    // A list names its element's kind; the element binds no field.
    if (k == "multinumber" || k == "multiipaddr" || k == "multinumberrange" || k == "multistring" || k == "multiraw" ||
        k == "multibignumber") {
        // The capital letter follows what the array holds: S for strings, R for raw, Q for big
        // numbers, and U for numbers, IPv4 addresses and ranges alike. With field at 9,
        // "multiipaddr" gets the id 'U9' and the element type 'ipaddr'.
        const char letter = k == "multistring" ? 'S' : k == "multiraw" ? 'R' : k == "multibignumber" ? 'Q' : 'U';
        const std::string element = k == "multinumber"        ? "number"
                                    : k == "multiipaddr"      ? "ipaddr"
                                    : k == "multinumberrange" ? "numberrange"
                                    : k == "multistring"      ? "string"
                                    : k == "multiraw"         ? "raw"
                                                              : "bignumber";
        return with(letter, ",c:[{type:" + quoted(element) + "}]");
    }
    // Lists of two fields name both; bits and tristates name their values.
    if (k == "multiip6addr")
        return with('A', ",c:[{type:'ip6addr'}]");
    // With field at 5 the mask list becomes 'U5' and the network list 'U6', since the extra text
    // is built first; the next slot starts at 7.
    if (k == "multinetwork")
        return with('U', ",maskid:" + quoted(fieldId('U', field)) + ",c:[{type:'network'}]");
    // The two arrays differ in kind: the addresses go in an A array and their masks in a U array.
    if (k == "multinetwork6")
        return with('A', ",maskid:" + quoted(fieldId('U', field)) + ",c:[{type:'network6'}]");
    if (k == "multimacnetwork")
        return with('R', ",maskid:" + quoted(fieldId('R', field)) + ",c:[{type:'macnetwork'}]");
    // Both kinds pack their elements into one plain number with a mask beside it, hence the small
    // u. They differ only in the element, an enm for the bits and a tristate for the other.
    if (k == "multibits" || k == "multitristate")
        return with('u', ",maskid:" + quoted(fieldId('u', field)) + ",c:[{type:" +
                             quoted(k == "multibits" ? "enm" : "tristate") + ",values:" + staticValues + "}]");
    // A number table's words are rows of two plain numbers.
    if (k == "numbertable")
        return with('U', ",c:[{type:'number',name:'Port'},{type:'number',name:'Count'}]");
    // The first literal is made a std::string because two char pointers cannot be added with +.
    if (k == "gridmultinumber")
        return with('U', std::string(",maxsize:8,values:") + staticValues + ",c:[{type:'number'}]");
    if (k == "multitristatearray")
        return with('U', ",oid:" + quoted(fieldId('U', field)) + ",c:[{type:'tristate',values:" + staticValues + "}]");
    if (k == "stringarray")
        return with('S');
    // A slot of two fields names both: the address and its port or mask.
    if (k == "ipaddrandport")
        return with('u', ",portid:" + quoted(fieldId('u', field)));
    // The mask is a second u field that gets the number before the address: with field at 5,
    // maskid is 'u5' and id is 'u6'. Only 'u6' is recorded for the rows.
    if (k == "network")
        return with('u', ",maskid:" + quoted(fieldId('u', field)));
    if (k == "macnetwork")
        return with('r', ",maskid:" + quoted(fieldId('r', field)));
    // A link names an interface of the fixed interface list.
    if (k == "hyperlink")
        return with('u', ",path:[20,0]");
    if (k == "numberrange" || k == "community")
        return with('u', ",highid:" + quoted(fieldId('u', field)));
    // Differs from the range above in the property's name, idhigh in place of highid, so the two
    // branches cannot be merged.
    if (k == "integerrange")
        return with('u', ",idhigh:" + quoted(fieldId('u', field)));
    if (k == "network6")
        return with('a', ",maskid:" + quoted(fieldId('u', field)));
    if (k == "raw" || k == "macaddr" || k == "macnetwork" || k == "multimacnetwork")
        return with(k == "multimacnetwork" ? 'R' : 'r');
    // One draw decides between a number with bounds and one with a default and an explicit radix.
    if (k == "number")
        return with('u', below(2) ? ",min:1,max:4096" : ",def:1500,radix:10");
    if (k == "numbar")
        return with('u', ",max:100,scale:10,colors:[{level:80,label:'high',color:'#ff0000'}]");
    if (k == "fixedpoint")
        return with('u', ",scale:100,low:0,high:100000");
    if (k == "integer" || k == "unit" || k == "bytes" || k == "kbytes" || k == "bitrate" || k == "decimal" ||
        k == "timezone" || k == "as" || k == "age" || k == "interval" || k == "date" || k == "dateandtime" ||
        k == "clockdate" || k == "clocktime" || k == "ipaddr" || k == "netmask" || k == "ipaddrandport" ||
        k == "network" || k == "numberrange" || k == "integerrange" || k == "community" || k == "multibits" ||
        k == "multitristate")
        return with('u');
    if (k == "enm" || k == "set")
        return with('u', std::string(",values:") + staticValues);
    if (k == "numberlist" || k == "numberrangelist" || k == "multinumber" || k == "multiipaddr" ||
        k == "multinetwork" || k == "multinumberrange" || k == "multitristatearray" || k == "gridmultinumber" ||
        k == "numbertable")
        return with('U');
    if (k == "bignumber" || k == "bigdecimal" || k == "bigbytes" || k == "bigunit" || k == "bigbitrate")
        return with('q');
    if (k == "multibignumber")
        return with('Q');
    // The draw is made for "ip6addr" alone, because the keyword is tested first. When an interface
    // is named, it takes the lower number: with field at 4 the result has ifaceid 'u4' and id
    // 'a5'.
    if (k == "ip6addr" || k == "network6" || k == "addr")
        // An address with its interface names the interface's u32 field.
        return with('a', k == "ip6addr" && below(2) ? ",ifaceid:" + quoted(fieldId('u', field)) : "");
    if (k == "multiip6addr" || k == "multinetwork6")
        return with('A');
    if (k == "bool")
        return with('b', below(2) ? ",def:1" : "");
    // The same keyword binds either a bool or a number compared with 3. Only the chosen side of
    // the conditional is evaluated, so one field number is used and one field is recorded, under
    // the letter that was written.
    if (k == "flag")
        return below(2) ? with('b', ",hint:'F'") : with('u', ",val:3,hint:'T'");
    if (k == "numflag")
        return with('u', ",c:{'1':['running','R'],'2':['slave','S'],'4':['passive','P']}");
    // The inner string is numbered before the bool that wraps it: with field at 8 they become 's8'
    // and 'b9'. The rows carry the outer bool only.
    if (k == "not")
        return with('b',
                    ",c:{type:'string',name:" + quoted(name + "Inner") + ",id:" + quoted(fieldId('s', field)) + "}");
    // Both ids are made without the helper above, so neither the value nor the bool that switches
    // it on is recorded in the spec.
    if (k == "opt")
        return head + ",c:{type:'number',name:" + quoted(name + "Value") + ",id:" + quoted(fieldId('u', field)) +
               "},id:" + quoted(fieldId('b', field)) + "}";
    // The inner pair is built before the kinds are told apart, so it uses up a number even for
    // "multituple", which writes two lists of its own. With field at 5 those lists get 6 and 7.
    // The gap does no harm, since ids must differ but need not be consecutive. None of these kinds
    // records fields in the spec.
    if (k == "tristate" || k == "tuple" || k == "union" || k == "multituple" || k == "multi") {
        // A tristate needs an owner: it always comes inside a compound slot.
        const std::string inner = "{type:'tristate',name:" + quoted(name + "State") + ",values:" + staticValues +
                                  "},{type:'number',name:" + quoted(name + "Count") +
                                  ",id:" + quoted(fieldId('u', field)) + "}";
        // A tristate of its own is refused (it can never bind an id): its
        // keyword comes as the element of a tuple.
        const std::string owner =
            k == "tristate" ? "{type:'tuple',name:" + quoted(name) + ",title:" + quoted(capitalised(name)) : head;
        // A list of pairs: two lists of their own arrays.
        if (k == "multituple")
            return head + ",sep:' via ',c:[{type:'multiipaddr',name:" + quoted(name + "Address") +
                   ",id:" + quoted(fieldId('U', field)) +
                   ",c:[{type:'ipaddr'}]},{type:'multinumber',name:" + quoted(name + "Count") +
                   ",id:" + quoted(fieldId('U', field)) + ",c:[{type:'number'}]}]}";
        // A list of records: each element a tuple packed in a nested message.
        if (k == "multi")
            return owner + ",id:" + quoted(fieldId('M', field)) + ",c:[{type:'tuple',name:" + quoted(name + "Element") +
                   ",c:[" + inner + "]}]}";
        // Reached by "tuple", "union" and "tristate". For the last one the owner is a tuple that
        // carries the slot's name, and the tristate is its first element.
        return owner + ",c:[" + inner + "]}";
    }
    if (k == "changerate" || k == "bigchangerate" || k == "bigbitchangerate") {
        // The counter the rate follows comes first.
        const bool big = k != "changerate";
        // The rate binds no id and points at the counter by name, so both nodes must use this
        // string. A slot called "changerate3" is preceded by a number called "changerate3Counter";
        // the two big rates follow a bigbytes counter in a q field instead.
        const std::string source = name + "Counter";
        return "{type:" + quoted(big ? "bigbytes" : "number") + ",name:" + quoted(source) +
               ",id:" + quoted(fieldId(big ? 'q' : 'u', field)) + "}," + head + ",value:" + quoted(source) + "}";
    }
    if (k == "concat")
        return head + ",first:{type:'string',name:" + quoted(name + "First") + ",id:" + quoted(fieldId('s', field)) +
               "},second:{type:'string',name:" + quoted(name + "Second") + ",id:" + quoted(fieldId('s', field)) +
               "},sep:'/'}";
    // A second place of a value names the type's "name" slot; a toggle
    // switches between two modes.
    if (k == "alias" || k == "columnalias")
        return "{type:" + quoted(k) + ",name:'name',title:" + quoted(capitalised(name)) + "}";
    // Can rely on a slot called "name", because type() writes one at the head of every type.
    if (k == "filter")
        return head + ",filteron:'name',values:" + staticValues + "}";
    if (k == "toggle")
        return head + ",modes:['Basic','Advanced']}";
    // Each container gets one string child, so none is empty. The child's id is in the text but
    // not in the spec.
    if (k == "deck" || k == "group" || k == "tab" || k == "grid" || k == "gridcell" || k == "toolbar" ||
        k == "statusbar" || k == "graphbox")
        return head + ",c:[{type:'string',name:" + quoted(name + "Text") + ",id:" + quoted(fieldId('s', field)) + "}]}";
    // Draws one of eight commands, 0xfe0003 to 0xfe000a, and writes it in decimal: the lowest
    // comes out as 16646147.
    if (k == "doit" || k == "autoset" || k == "contextmenu")
        return head + ",cmd:" + std::to_string(0xfe0003 + below(8)) + "}";
    if (k == "table" || k == "object" || k == "lookup" || k == "status") {
        // Draws 20 to 79. That includes the interface and item tables at 20 and 60, and stays
        // below the fixed tables at 80 and 81 and the generated ones, which start at 100.
        const uint32_t table = 20 + below(60);
        const std::string path = ",path:[" + std::to_string(table) + ",0]";
        // A lookup finds its record's name among the other map's names;
        // the interface table's is "Name".
        const std::string other = table == 20 ? "'Name'" : "'name'";
        return head + path + (k == "lookup" ? ",src:'name',dst:" + other + ",val:" + other + "}" : "}");
    }
    // Slots without a value of their own: layout, references, graphs.
    return head + "}";
}

// Writes one type and, if it is a map, adds the spec of its table. The first type of a service is
// a map without a draw; a later one is a map in two cases out of three. The order inside matters:
// the spec must exist before the slots, so that they can record their fields in it.
std::string DescriptorWriter::type(bool first, uint32_t serviceSerial, uint32_t index)
{
    const bool map = first || below(3) != 0;
    if (map)
        ++made.mapTypes;
    const std::string word = words[below(sizeof words / sizeof words[0])];
    // Above the fixed tables (20 interfaces, 60 items).
    const uint32_t pathHead = 100 + serviceSerial % 4000;
    // The second type of service 7 gets the path [107,1]. Heads repeat after 4000 serials, so
    // service 4007 would get 107 again; paths are unique only while the serials in use span fewer
    // than that.
    std::string out = "{type:" + quoted(map ? "map" : "item") +
                      ",title:" + quoted(capitalised(word) + " " + std::to_string(index + 1)) +
                      ",name:" + quoted(capitalised(word)) + ",path:[" + std::to_string(pathHead) + "," +
                      std::to_string(index) + "],nameval:'name'";
    // Cleared first, so that the slots of an item type are not recorded in the spec of an earlier
    // map.
    current = nullptr;
    if (map) {
        // The table's rules follow from the serials alone, so that the
        // random stream (and so every file) stays as it was.
        TableSpec spec;
        spec.path = {pathHead, index};
        // The index is below 3, so n differs for every type and n % 3 is the index itself: the
        // first type of a service is unordered and the others are ordered. Service 1's second type
        // has n = 4, which is ordered, movable and addable, with 3 + 148 % 40 = 31 rows. Service
        // 2's second has n = 7, which is neither movable nor addable.
        const uint32_t n = serviceSerial * 3 + index;
        spec.ordered = n % 3 != 0;
        spec.movable = spec.ordered && n % 2 == 0;
        spec.addable = n % 7 != 0;
        spec.name = word;
        // A few rows mostly, a few hundred now and then.
        spec.rows = n % 40 == 0 ? 200 + n % 150 : 3 + (n * 37) % 40;
        // Each property is written only when the spec departs from the plain case, so text and
        // spec state the same three decisions. Whoever changes a rule above must keep these tests
        // in step with it.
        if (!spec.ordered)
            out += ",ordered:0";
        if (spec.movable)
            out += ",nonmovable:0";
        if (!spec.addable)
            out += ",nonaddable:1";
        specs.push_back(spec);
        // This points into specs itself, so nothing may be added to or removed from specs until
        // the type is finished and the pointer is cleared.
        current = &specs.back();
    }
    // One type in five has a condition, and half of those conditions are false for the peer. The
    // type has been counted and has its spec by then, so the counts include types whose condition
    // does not hold.
    if (below(5) == 0)
        out += ",pred:" + predicate(below(2) == 0);
    std::vector<std::string> slots;
    // Numbering starts again at 1 in each type. The fixed slots take s1, b2, u3 and u4, so the
    // first slot from the vocabulary starts at 5.
    uint32_t field = 1;
    slots.push_back("{type:'string',name:'name',title:'Name',id:" + quoted(fieldId('s', field)) + "}");
    // A condition on a bool slot of its own, governing a later slot, its
    // colour and the type's highlight.
    if (current)
        current->fields.push_back(TableField{'b', field});
    slots.push_back("{type:'bool',name:'shown',title:'Shown',id:" + quoted(fieldId('b', field)) + "}");
    slots.push_back("{type:'cond',name:'whenShown',c:[{on:'shown',pred:{type:'bool',value:1}}]}");
    // Refers back to 'whenShown' and forward to 'kind', which is the next slot in the list. Its
    // second part is a fact about the peer and names no slot.
    slots.push_back("{type:'cond',name:'whenOther',hide:1,oron:'whenShown',c:[{on:'kind',pred:{type:'number',"
                    "value:[1,3]}},{pred:" +
                    predicate(below(2) == 0) + "}]}");
    // Has to come before the slot's text, because building the id moves field on. Here field is 3,
    // so the spec and the 'u3' in the text agree.
    if (current)
        current->fields.push_back(TableField{'u', field});
    slots.push_back("{type:'number',name:'kind',title:'Kind',id:" + quoted(fieldId('u', field)) + ",on:'whenShown'}");
    // Hidden, and not recorded in the spec; it is there for the treeon that some types end with.
    slots.push_back("{type:'number',name:'parent',id:" + quoted(fieldId('u', field)) + ",hide:1}");
    // This is 6 to 25 attempts, not slots written: a repeated flag is passed over below.
    const uint32_t count = 6 + below(20);
    bool flags[6] = {};
    for (uint32_t i = 0; i < count; ++i) {
        // The position moves on at each attempt and is kept between types and services, so the
        // whole vocabulary is walked in order and wraps round at its end. Coverage therefore
        // depends on the number of attempts and not on luck.
        const std::string k = vocabulary()[nextKeyword++ % vocabulary().size()];
        if (isFlagSlot(k)) {
            static const char* const flagSlots[] = {"enable", "active", "invalid", "dynamic", "preset", "comment"};
            size_t f = 0;
            // Ends because isFlagSlot() has accepted k and both lists hold the same six names. A
            // name added there must be added here and to the flag branch of slot() as well.
            while (k != flagSlots[f])
                ++f;
            // The keyword and the index i are used up, but no field number is. The names of the
            // slots that follow therefore show a gap in their suffixes.
            if (flags[f])
                continue;
            flags[f] = true;
        }
        slots.push_back(slot(k, k + std::to_string(i), field));
    }
    out += ",c:[";
    for (size_t i = 0; i < slots.size(); ++i)
        out += (i ? ",\n" : "\n") + slots[i];
    out += "]";
    // Both conditions and 'kind' are among the fixed slots, so these names resolve in every type,
    // whatever the vocabulary supplied.
    out += ",colors:[{on:'whenShown',color:'#0000c0'},{on:'whenOther',color:'#808080'}],highlight:'whenOther'";
    // The three draws cover 30 to 49, 50 to 69 and 70 to 89, so a type's icons differ from one
    // another. The last key is in hexadecimal, unlike the first two.
    if (below(2) == 0)
        out += ",iconon:'kind',icons:{'0':" + std::to_string(30 + below(20)) +
               ",'1':" + std::to_string(50 + below(20)) + ",'0x3':" + std::to_string(70 + below(20)) + "}";
    // One type in three names its hidden 'parent' slot here.
    if (below(3) == 0)
        out += ",treeon:'parent'";
    current = nullptr;
    return out + "}";
}

// Takes the next serial and counts the service before its text exists. file() therefore has to put
// both back when it decides not to use the result.
std::string DescriptorWriter::service()
{
    const uint32_t n = ++serial;
    ++made.services;
    const std::string word = words[below(sizeof words / sizeof words[0])];
    // The serial makes the name unique even when the word repeats, as in "Vlan 12". The prio runs
    // from 110 to 909, so it is never below that of the fixed Interfaces (100) and Items (105).
    std::string out = "{name:" + quoted(capitalised(word) + " " + std::to_string(n)) +
                      ",title:" + quoted(capitalised(word) + " List " + std::to_string(n)) +
                      ",prio:" + std::to_string(110 + below(800));
    // Each optional part below costs a draw whether it is written or not. Moving one of these
    // tests changes the rest of the service and all that is generated after it.
    if (below(3) != 0)
        out += ",group:" + quoted(groups[below(sizeof groups / sizeof groups[0])]);
    if (below(2) == 0)
        out += ",icon:" + std::to_string(1 + below(60));
    if (below(6) == 0)
        out += ",groupIcon:" + std::to_string(1 + below(60));
    if (below(10) == 0)
        out += ",nonpublic:1";
    if (below(4) == 0)
        out += ",pred:" + predicate(below(2) == 0);
    out += ",c:[";
    // One to three types. More than three would break type()'s arithmetic, where serial * 3 +
    // index must give each type a number of its own.
    const uint32_t types = 1 + below(3);
    // Passing true for the first type makes sure that every service has at least one map, and so a
    // table.
    for (uint32_t t = 0; t < types; ++t)
        out += (t ? ",\n" : "\n") + type(t == 0, n, t);
    return out + "]}";
}

// Answers six service entries joined by commas, without the outer brackets, which is the form
// file() takes for its first and last text. The specs are written by hand next to the text, so a
// changed path or id has to be changed in both.
std::string DescriptorWriter::interfacesService()
{
    // The Files service's map is the file store's table (72), kept by the
    // store, so it is no generated map type.
    made.services += 6;
    made.mapTypes += 2;
    // The field numbers are those of the ids in the text, which are hexadecimal: 0x12 is 'u12'
    // (number), 0x13 'q13' (bytes), 0x14 'u14' (mtu) and 0x15 'u15' (link). The name, 's10', goes
    // in nameField and not in the list.
    TableSpec interfaces;
    interfaces.path = {20, 0};
    interfaces.enable = interfaces.dynamic = interfaces.comment = true;
    interfaces.name = "ether";
    interfaces.nameField = 0x10;
    // Every interface starts with the usual MTU. The link numbers of
    // ether1-ether8, vlan1 and vlan2 are numbers the device gives its
    // interfaces, apart from the rows' ids.
    interfaces.fields = {{'u', 0x12}, {'q', 0x13}, {'u', 0x14, {1500}}, {'u', 0x15, {2, 3, 4, 5, 6, 7, 8, 9, 12, 13}}};
    interfaces.interfaces = true;
    // Only this table and the next get a spec here. The files, resources, clock and identity in
    // the text are served by other parts of the peer, so they have none.
    specs.push_back(interfaces);
    // The table `fill` makes rows for: name s10, number u11.
    TableSpec items;
    items.path = {60, 0};
    items.name = "item";
    items.nameField = 0x10;
    items.fields = {{'u', 0x11}};
    items.rows = 20;
    specs.push_back(items);
    // Slots refer to each other by name: the rate to 'bytes', both of these to 'counting', and the
    // graph's curves to 'CPU Load', 'Disk Load' and 'Uptime'. Renaming a slot means renaming those
    // uses as well. The status bars repeat ids of slots above them and so show the same fields
    // again. The literals form one text, with the refresh time as the only part filled in at run
    // time.
    return "{name:'Interfaces',title:'Interface List',prio:100,icon:12,c:[\n"
           "{type:'map',title:'Interface',name:'Interface',nameval:'Name',path:[20,0],c:[\n"
           "{type:'enable'},\n"
           "{type:'dynamic'},\n"
           "{type:'invalid'},\n"
           "{type:'string',name:'Name',title:'Name',id:'s10',width:120},\n"
           "{type:'number',name:'number',title:'Number',id:'u12',width:70},\n"
           "{type:'number',name:'mtu',title:'MTU',id:'u14',width:60},\n"
           "{type:'number',name:'link',title:'Link',id:'u15',nonpublic:1},\n"
           "{type:'cond',name:'counting',c:[{on:'invalid',pred:{type:'bool',value:0}}]},\n"
           "{type:'comment'},\n"
           "{type:'bigbytes',name:'bytes',title:'Bytes',id:'q13',on:'counting',width:100},\n"
           "{type:'bigbitchangerate',name:'rate',title:'Tx Rate',value:'bytes',on:'counting',width:100}]}]},\n"
           "{name:'Items',title:'Item List',prio:105,c:[\n"
           "{type:'map',title:'Item',name:'Item',nameval:'name',path:[60,0],c:[\n"
           "{type:'string',name:'name',title:'Name',id:'s10'},\n"
           "{type:'number',name:'number',title:'Number',id:'u11'}]}]},\n"
           "{name:'Files',title:'File List',prio:110,c:[\n"
           "{type:'map',title:'File',name:'File',nameval:'File Name',path:[72],c:[\n"
           "{type:'string',name:'File Name',title:'File Name',id:'s1',width:200},\n"
           "{type:'bytes',name:'Size',title:'Size',id:'u3',width:80},\n"
           "{type:'number',name:'type',title:'Type',id:'u2'},\n"
           "{type:'number',name:'container',title:'Container',id:'u4'},\n"
           "{type:'string',name:'basename',title:'Base Name',id:'s5'}]}]},\n"
           // The device's resources (tests/peer/device_objects.h), which
           // advance on every poll: the graph samples at the uptime.
           "{name:'Resources',title:'Resources',prio:115,group:'System',c:[\n"
           "{type:'item',title:'Resources',name:'Resources',path:[24,2],autorefresh:" +
           std::to_string(resourcesRefreshMs) +
           ",c:[\n"
           "{type:'interval',name:'Uptime',title:'Uptime',id:'u1'},\n"
           "{type:'number',name:'CPU Load',title:'CPU Load',id:'u3',postfix:'%'},\n"
           "{type:'bytes',name:'Free Memory',title:'Free Memory',id:'u4'},\n"
           "{type:'number',name:'Disk Load',title:'Disk Load',id:'u7',postfix:'%'},\n"
           "{type:'bignumber',name:'jiffies',title:'Jiffies',id:'q2'},\n"
           "{type:'string',name:'Architecture Name',title:'Architecture Name',id:'s5'},\n"
           "{type:'string',name:'Board Name',title:'Board Name',id:'s6'},\n"
           "{type:'graph',name:'Load',title:'Load',"
           "curves:[{name:'CPU Load',time:'Uptime'},{name:'Disk Load',time:'Uptime'}]},\n"
           "{type:'statusbar',c:[{type:'number',name:'CPU',id:'u3',postfix:'%'},"
           "{type:'interval',name:'Up',id:'u1'}]},\n"
           "{type:'about'}]}]},\n"
           // The device's clock and identity (tests/peer/device_objects.h):
           // their holders give the session its clock, title and dashboard.
           // The session reads the clock itself; the identity follows the
           // device from the start.
           "{name:'Clock',title:'Clock',prio:116,group:'System',c:[\n"
           "{type:'item',title:'Clock',name:'Clock',path:[24,0],c:[\n"
           "{type:'clocktime',name:'Time',title:'Time',id:'u1'},\n"
           "{type:'clockdate',name:'Date',title:'Date',id:'u2'},\n"
           "{type:'timezone',name:'GMT Offset',title:'GMT Offset',id:'u3'},\n"
           "{type:'statusbar',c:[{type:'clocktime',name:'Time',id:'u1'}]}]}]},\n"
           "{name:'Identity',title:'Identity',prio:117,group:'System',c:[\n"
           "{type:'item',title:'Identity',name:'Identity',path:[24,1],autostart:1,c:[\n"
           "{type:'string',name:'Identity',title:'Identity',id:'s1'},\n"
           "{type:'string',name:'Version',title:'Version',id:'s2'}]}]}";
}

// Writes one service with a map that holds one slot or more for each kind of value, and a second
// map for its link and lookup to point at. Values are chosen by hand, so what a slot shows can be
// worked out from its list.
std::string DescriptorWriter::valueKindsService()
{
    made.services += 1;
    made.mapTypes += 2;
    TableSpec kinds;
    kinds.path = {80, 0};
    kinds.name = "kind";
    kinds.nameField = 0x10;
    kinds.rows = 3;
    std::string slots;
    // Writes a slot and records the fields its rows carry.
    auto add = [&](const std::string& node, std::vector<TableField> fields = std::vector<TableField>()) {
        // The empty text itself tells that no separator is due yet, so slots must hold nothing
        // before the first call.
        slots += (slots.empty() ? "\n" : ",\n") + node;
        // A slot added without a list records nothing. That suits the lookup, which has no field,
        // and the name, whose field is already given by nameField.
        for (TableField& f : fields)
            kinds.fields.push_back(f);
    };
    const std::string levels = staticValues;
    // Addresses travel in network order: 192.168.88.1 is c0 a8 58 01.
    const uint32_t host = 0x0158a8c0, other = 0x0a00000a, net10 = 0x0000000a, net192 = 0x0000a8c0;
    const uint32_t mask24 = 0x00ffffff, mask16 = 0x0000ffff;
    // Exactly 19676 days of 86400 seconds, so a date field carries no time of day; the times below
    // are separate numbers of seconds.
    const uint32_t midnight = 1700006400; // 2023-11-15 00:00 UTC
    add("{type:'string',name:'name',title:'Name',id:'s10'}");
    add("{type:'ipaddr',name:'Address',title:'Address',id:'u11'}", {{'u', 0x11, {host, other, 0}}});
    add("{type:'netmask',name:'Netmask',title:'Netmask',id:'u12'}", {{'u', 0x12, {mask24, mask16}}});
    add("{type:'ipaddrandport',name:'Service',title:'Service',id:'u13',portid:'u14'}",
        {{'u', 0x13, {0x0100007f, host}}, {'u', 0x14, {8080, 443}}});
    add("{type:'network',name:'Network',title:'Network',id:'u15',maskid:'u16'}",
        {{'u', 0x15, {net10, net192}}, {'u', 0x16, {mask24, mask16}}});
    add("{type:'ip6addr',name:'IPv6 Address',title:'IPv6 Address',id:'a17'}", {{'a', 0x17}});
    // A strict network (no "hostnonzero"): the device keeps no host bits.
    add("{type:'network6',name:'IPv6 Network',title:'IPv6 Network',id:'a18',maskid:'u19'}",
        {{'a', 0x18, {1, 2, 3}}, {'u', 0x19, {64, 48}}});
    add("{type:'addr',name:'Host',title:'Host',allow:'46'}");
    add("{type:'macaddr',name:'MAC Address',title:'MAC Address',id:'r1a'}", {{'r', 0x1a}});
    add("{type:'macnetwork',name:'MAC Network',title:'MAC Network',id:'r1b',maskid:'r1c'}", {{'r', 0x1b}, {'r', 0x1c}});
    add("{type:'enm',name:'Level',title:'Level',id:'u1d',values:" + levels + "}", {{'u', 0x1d, {1, 2, 3}}});
    // The value 3 has bits 0 and 1, and 5 has bits 0 and 2. The mask 7 covers bits 0 to 2, so both
    // values lie inside it.
    add("{type:'set',name:'Flags',title:'Flags',id:'u1e',maskid:'u1f',values:" + levels + "}",
        {{'u', 0x1e, {3, 5}}, {'u', 0x1f, {7}}});
    // The mapping has one number per child, in order: 5 stands for the level and 6 for the count.
    // The values recorded for u20 are these same two, so each row selects a child that exists.
    add("{type:'union',name:'Either',title:'Either',id:'u20',mapping:[5,6],c:["
        "{type:'enm',name:'Either Level',id:'u21',values:" +
            levels +
            "},"
            "{type:'number',name:'Either Count',id:'u22'}]}",
        {{'u', 0x20, {5, 6}}, {'u', 0x21, {2}}, {'u', 0x22, {40, 41}}});
    add("{type:'tuple',name:'Pair',title:'Pair',sep:':',c:[{type:'number',name:'Pair First',id:'u23'},"
        "{type:'number',name:'Pair Second',id:'u24'}]}",
        {{'u', 0x23}, {'u', 0x24, {7, 8}}});
    // The tristate has no id of its own, so the count is the only field the rows carry for this
    // slot.
    add("{type:'tuple',name:'Match',title:'Match',c:[{type:'tristate',name:'Match State',values:" + levels +
            "},{type:'number',name:'Match Count',id:'u25'}]}",
        {{'u', 0x25}});
    // The link names a partner by its id, the lookup by its code.
    add("{type:'hyperlink',name:'Partner',title:'Partner',id:'u26',path:[80,1]}", {{'u', 0x26, {2, 3, 9}}});
    add("{type:'number',name:'code',title:'Code',id:'u27'}", {{'u', 0x27, {1, 2, 9}}});
    // Has no field of its own: it compares the 'code' slot above (u27) with the partner's 'code'
    // (u11) and shows that partner's name. All three names must match slots in the two maps.
    add("{type:'lookup',name:'Partner Name',title:'Partner Name',path:[80,1],src:'code',dst:'code',val:'name'}");
    add("{type:'file',name:'Files'}");
    add("{type:'objtype',name:'Kind',title:'Kind'}");
    add("{type:'tuple',name:'Limit',title:'Limit',sep:' ',c:[{type:'number',name:'Limit Low',id:'u28'},"
        "{type:'prefix',name:'up to ',c:[{type:'number',name:'Limit High',id:'u29',opt:1}]}]}",
        {{'u', 0x28}, {'u', 0x29, {100, 200}}});
    add("{type:'date',name:'Date',title:'Date',id:'u2a'}", {{'u', 0x2a, {midnight}}});
    // The day and the time travel in two fields. The seconds 3661 and 45000 are 01:01:01 and
    // 12:30:00.
    add("{type:'dateandtime',name:'Date and Time',title:'Date and Time',id:'u2b',timeid:'u2c'}",
        {{'u', 0x2b, {midnight}}, {'u', 0x2c, {3661, 45000}}});
    add("{type:'clockdate',name:'Clock Date',title:'Clock Date',id:'u2d'}", {{'u', 0x2d, {midnight}}});
    // 47100 seconds are 13 hours and 5 minutes, so the clock shows 13:05:00.
    add("{type:'clocktime',name:'Clock Time',title:'Clock Time',id:'u2e'}", {{'u', 0x2e, {47100}}});
    add("{type:'interval',name:'Interval',title:'Interval',id:'u2f'}", {{'u', 0x2f, {90, 3600}}});
    add("{type:'age',name:'Age',title:'Age',id:'u30'}", {{'u', 0x30, {120}}});
    // The lower end is 1000 in its only value, so both upper ends, 2000 and 3000, give a range in
    // the right order.
    add("{type:'numberrange',name:'Ports',title:'Ports',id:'u31',highid:'u32'}",
        {{'u', 0x31, {1000}}, {'u', 0x32, {2000, 3000}}});
    add("{type:'integerrange',name:'Range',title:'Range',id:'u33',idhigh:'u34'}",
        {{'u', 0x33, {10}}, {'u', 0x34, {20}}});
    add("{type:'community',name:'Community',title:'Community',id:'u35',highid:'u36'}",
        {{'u', 0x35, {100}}, {'u', 0x36, {7, 8}}});
    add("{type:'numberlist',name:'Numbers',title:'Numbers',id:'U37'}", {{'U', 0x37}});
    // The array is flat, with the low and the high end of each range in turn: 1 to 5 and 10 to 20.
    // Its length has to stay even.
    add("{type:'numberrangelist',name:'Number Ranges',title:'Number Ranges',id:'U38'}", {{'U', 0x38, {1, 5, 10, 20}}});
    add("{type:'multinumber',name:'Multi Numbers',title:'Multi Numbers',id:'U39',c:[{type:'number'}]}", {{'U', 0x39}});
    add("{type:'multiipaddr',name:'Addresses',title:'Addresses',id:'U3a',c:[{type:'ipaddr'}]}",
        {{'U', 0x3a, {host, other}}});
    add("{type:'multiip6addr',name:'IPv6 Addresses',title:'IPv6 Addresses',id:'A3b',c:[{type:'ip6addr'}]}",
        {{'A', 0x3b}});
    // The two arrays belong together by position, so they need the same length: the first network
    // goes with the first mask.
    add("{type:'multinetwork',name:'Networks',title:'Networks',id:'U3c',maskid:'U3d',c:[{type:'network'}]}",
        {{'U', 0x3c, {net10, net192}}, {'U', 0x3d, {mask24, mask16}}});
    add("{type:'multinetwork6',name:'IPv6 Networks',title:'IPv6 Networks',id:'A3e',maskid:'U3f',"
        "c:[{type:'network6'}]}",
        {{'A', 0x3e}, {'U', 0x3f, {128, 128}}}); // host addresses: a network has no host bits
    add("{type:'multimacnetwork',name:'MAC Networks',title:'MAC Networks',id:'R40',maskid:'R41',"
        "c:[{type:'macnetwork'}]}",
        {{'R', 0x40}, {'R', 0x41}});
    add("{type:'multibignumber',name:'Big Numbers',title:'Big Numbers',id:'Q42',c:[{type:'bignumber'}]}",
        {{'Q', 0x42}});
    add("{type:'multistring',name:'Texts',title:'Texts',id:'S43',c:[{type:'string'}]}", {{'S', 0x43}});
    add("{type:'multiraw',name:'Blobs',title:'Blobs',id:'R44',c:[{type:'raw'}]}", {{'R', 0x44}});
    add("{type:'multinumberrange',name:'Port Ranges',title:'Port Ranges',id:'U45',c:[{type:'numberrange'}]}",
        {{'U', 0x45, {80, 90}}});
    add("{type:'multibits',name:'Bits',title:'Bits',id:'u46',maskid:'u47',c:[{type:'enm',values:" + levels + "}]}",
        {{'u', 0x46, {5, 6}}, {'u', 0x47, {15}}});
    // The mask 10 picks bits 1 and 3, and the value 2 sets bit 1 alone. One state is thus on, one
    // is off, and bits 0 and 2 are left unset.
    add("{type:'multitristate',name:'States',title:'States',id:'u48',maskid:'u49',c:[{type:'tristate',values:" +
            levels + "}]}",
        {{'u', 0x48, {2}}, {'u', 0x49, {10}}});
    add("{type:'multitristatearray',name:'State List',title:'State List',id:'U4a',oid:'U4b',"
        "c:[{type:'tristate',values:" +
            levels + "}]}",
        {{'U', 0x4a, {1, 3}}, {'U', 0x4b, {0, 1}}});
    // The ids u1 and s2 belong to the nested message of an element, so they may repeat numbers
    // used by the map without a clash.
    add("{type:'multi',name:'Elements',title:'Elements',id:'M4c',c:[{type:'tuple',name:'Element',c:["
        "{type:'number',name:'Element Number',id:'u1'},{type:'string',name:'Element Name',id:'s2'}]}]}",
        {{'M', 0x4c}});
    add("{type:'multituple',name:'Routes',title:'Routes',sep:' via ',c:["
        "{type:'multiipaddr',name:'Route Gateway',id:'U4d',c:[{type:'ipaddr'}]},"
        "{type:'multinumber',name:'Route Distance',id:'U4e',c:[{type:'number'}]}]}",
        {{'U', 0x4d, {host, other}}, {'U', 0x4e, {1, 2}}});
    add("{type:'gridmultinumber',name:'Grid',title:'Grid',id:'U4f',maxsize:8,values:" + levels +
            ",c:[{type:'number'}]}",
        {{'U', 0x4f, {0, 5, 3, 7}}});
    // Four words make two rows: port 22 with count 4, and port 80 with count 9.
    add("{type:'numbertable',name:'Port Counts',title:'Port Counts',id:'U50',"
        "c:[{type:'number',name:'Port'},{type:'number',name:'Count'}]}",
        {{'U', 0x50, {22, 4, 80, 9}}});
    // This stores a copy, so it has to follow the last add(); a field added later would reach the
    // text but not the table.
    specs.push_back(kinds);

    // The link's and the lookup's map: names and codes.
    TableSpec partners;
    partners.path = {80, 1};
    partners.name = "partner";
    partners.nameField = 0x10;
    partners.fields = {{'u', 0x11}};
    partners.rows = 5;
    specs.push_back(partners);
    return "{name:'Value kinds',title:'Value kinds',prio:120,c:[\n"
           "{type:'map',title:'Value kinds',name:'Value kind',nameval:'name',path:[80,0],c:[" +
           slots +
           "]},\n"
           "{type:'map',title:'Value partners',name:'Value partner',nameval:'name',path:[80,1],c:[\n"
           "{type:'string',name:'name',title:'Name',id:'s10'},\n"
           "{type:'number',name:'code',title:'Code',id:'u11'}]}]}";
}

// Writes three services with one map and three holders. Only the map counts as a map type, while
// all four get a spec.
std::string DescriptorWriter::formLayoutsService()
{
    made.services += 3;
    made.mapTypes += 1;
    TableSpec layouts;
    // Four rows, and four port numbers listed for u12, 8080 to 8083, one for each row.
    layouts.path = {81, 0};
    layouts.name = "layout";
    layouts.nameField = 0x10;
    layouts.enable = layouts.comment = true;
    layouts.rows = 4;
    // Kind 1 shows the "Port" page, 2 the "Path" page; the group is open on
    // even rows; every row has both limits, rates and notes.
    layouts.fields = {{'u', 0x11, {1, 2}}, {'u', 0x12, {8080, 8081, 8082, 8083}},
                      {'s', 0x13},         {'b', 0x14},
                      {'u', 0x15, {10}},   {'u', 0x16, {90}},
                      {'u', 0x17},         {'u', 0x18},
                      {'u', 0x19},         {'u', 0x1a},
                      {'s', 0x1b}};
    specs.push_back(layouts);
    // The status section's holders, one per row (by the row's id).
    TableSpec counters;
    // The path is the one the 'Counters' status slot of the layout map names, so the two must be
    // changed together.
    counters.path = {81, 2};
    counters.holder = true;
    counters.parentField = STD_ID;
    specs.push_back(counters);
    // The name "balanced" goes into field 1, which the form shows as 'Mode', and field 2 holds the
    // 'Limit' of 64.
    TableSpec settings;
    settings.path = {81, 1};
    settings.holder = true;
    settings.name = "balanced";
    settings.nameField = 1;
    settings.fields = {{'u', 2, {64}}};
    specs.push_back(settings);
    TableSpec reset;
    reset.path = {81, 3};
    reset.holder = true;
    reset.name = "reset";
    specs.push_back(reset);
    // The keys of 'kind', the vals of the deck's panes and the values recorded for u11 are the
    // same 1 and 2; a row with another number would match no pane. Slots inside panes, groups and
    // grids take their ids from the map's own numbers, so these must be unique across the whole
    // type and not just within their container.
    return "{name:'Form layouts',title:'Form layouts',prio:125,c:[\n"
           "{type:'map',title:'Layout',name:'Layout',nameval:'name',path:[81,0],c:[\n"
           "{type:'enable'},\n"
           "{type:'string',name:'name',title:'Name',id:'s10'},\n"
           "{type:'enm',name:'kind',title:'Kind',id:'u11',values:{type:'static',map:{'1':'port','2':'path'}}},\n"
           "{type:'deck',name:'target',selon:'kind',panes:["
           "{vals:[1],c:[{type:'number',name:'port',title:'Port',id:'u12'}]},"
           "{vals:[2],c:[{type:'string',name:'path',title:'Path',id:'s13'}]}]},\n"
           "{type:'group',name:'Limits',title:'Limits',id:'b14',c:["
           "{type:'number',name:'low',title:'Low',id:'u15',opt:1},"
           "{type:'number',name:'high',title:'High',id:'u16',opt:1}]},\n"
           "{type:'status',name:'Counters',title:'Counters',path:[81,2],autorefresh:500,c:["
           "{type:'number',name:'hits',title:'Hits',id:'u1'}]},\n"
           "{type:'comment'},\n"
           "{type:'tab',name:'Rates'},\n"
           "{type:'grid',name:'Rates',cols:2,c:["
           "{type:'number',name:'rx',title:'Rx',id:'u17'},{type:'number',name:'tx',title:'Tx',id:'u18'},"
           "{type:'number',name:'rx burst',title:'Rx Burst',id:'u19'},"
           "{type:'number',name:'tx burst',title:'Tx Burst',id:'u1a'}]},\n"
           "{type:'tab',name:'Notes'},\n"
           "{type:'string',name:'notes',title:'Notes',id:'s1b'}]}]},\n"
           // A holder read and written with its commands and polled while
           // its form is open; one that is only ever set.
           "{name:'Layout Settings',title:'Layout Settings',prio:126,c:[\n"
           "{type:'item',title:'Layout Settings',name:'Layout Settings',path:[81,1],"
           "getcmd:0xfe000d,setcmd:0xfe000e,autorefresh:300,c:[\n"
           "{type:'string',name:'Mode',title:'Mode',id:'s1'},\n"
           "{type:'number',name:'Limit',title:'Limit',id:'u2'}]}]},\n"
           "{name:'Layout Reset',title:'Layout Reset',prio:127,c:[\n"
           "{type:'item',title:'Layout Reset',name:'Layout Reset',path:[81,3],setcmd:0xfe000e,c:[\n"
           "{type:'number',name:'Delay',title:'Delay',id:'u1'}]}]}";
}

// Puts first, generated services and last between brackets. The size steers only the generated
// part: last is added afterwards without being measured, so it lengthens the file. An empty first
// or last is left out along with its comma.
std::string DescriptorWriter::file(size_t bytes, const std::string& first, const std::string& last)
{
    std::string out = "[\n" + first;
    bool any = !first.empty();
    // Services are whole: the last one goes in when at least half of it
    // falls inside the size, so that files are as long as asked on average.
    while (out.size() + 3 < bytes) {
        // Generating a service changes all four of these, and its length is known only afterwards,
        // so they are noted before each attempt.
        const DescriptorCounts before = made;
        const uint32_t serialBefore = serial;
        const size_t keywordBefore = nextKeyword;
        const size_t specsBefore = specs.size();
        const std::string next = service();
        // With 10000 bytes asked and 9000 written, a service of 2000 is dropped (9000 + 1000 + 4
        // is over) and one of 1990 goes in (9999). The test for any lets the first entry in
        // whatever its length, so a small size still yields a service.
        if (any && out.size() + next.size() / 2 + 4 > bytes) {
            // Counts, serial, keyword position and specs go back together, so they describe only
            // what was written. The draws are not taken back: the next file() goes on from where
            // the dropped service left the stream.
            made = before;
            serial = serialBefore;
            nextKeyword = keywordBefore;
            specs.resize(specsBefore);
            break;
        }
        out += (any ? ",\n" : "") + next;
        any = true;
    }
    if (!last.empty())
        out += (any ? ",\n" : "") + last;
    return out + "\n]\n";
}

} // namespace peer
