#pragma once
// The slot family: host factories make a slot from its caption, each kind's
// id(...) binds it to a record field through the typed ids of nv::message
// and returns it, and the plug-in sets the public properties directly.
//
// Fixed here where the host's documentation leaves it open: the properties' order and types
// (those of every kind in Slot, the rest in the kind that uses them), the
// kinds' class tree, and Slot's table after its destructors: createView,
// getColumnAlignment, the constant-true operation, getFieldWidth (the
// constant-true one comes just before it, as the host's documentation says) and
// createFilterFor; SEnum adds realize after them. A slot master is the
// form's type.
#include "plugins/common/message.h"
#include "plugins/host/host_objects.h"

PLUGIN_BEGIN

class CEnum;
class CType;
class IWindowProducer;
class SlotList;

// The form a slot is realised in: the type whose slots it shows.
class SlotMaster {
public:
    CType* type = nullptr;
};

class Slot;

// The editors of one form, by slot: an editor finds the editor of another
// slot of the same form here (the band editor for the frequency editor).
class Views {
public:
    // The form keeps a reference to the view.
    QUENLIB_API void add(Slot* slot, IView* view);
    // The view of the slot in this form, or null.
    QUENLIB_API IView* find(Slot* slot);

private:
    vector<Slot*> slots;
    vector<ref<IView>> views;
};

// Moves one value between an object's record and the device's message in
// place of the slot kind's own field, for a value whose form in the record
// differs from the wire's. Table order after the destructors: read, write,
// holds, then three operations that do nothing.
class IField : public virtual IBase {
public:
    ~IField() override {}
    // Into the value from the message (a message without the field leaves
    // the value as it was).
    virtual void read(const nv::message& from, void* value) = 0;
    virtual void write(void* value, nv::message& to) = 0;
    virtual bool holds(const nv::message& from) = 0;
    virtual void doesNothing() {}
    virtual int answersZero() { return 0; }
    virtual int answersZeroToo() { return 0; }
};

class Slot : public virtual IBase {
public:
    ~Slot() override {}
    // The editor of the object's value (a view only, when readOnlyView is
    // set) in the form whose editors are views; a plug-in's own slot kind
    // overrides it.
    QUENLIB_API virtual IView* createView(IObject* object, bool readOnlyView, Views& views);
    virtual int getColumnAlignment() { return 0; }
    virtual int alwaysTrue() { return 1; }
    virtual int getFieldWidth() { return 0; }
    virtual IBase* createFilterFor(IEnum*) { return nullptr; }
    // The convertor that shows and parses the value in place of the
    // kind's own; the host takes a reference.
    QUENLIB_API Slot& convertor(IConvertor* shown);
    // The field object that moves the value; the host takes a reference.
    QUENLIB_API Slot& field(IField* moved);

    const char* caption = nullptr;
    const char* condition = nullptr; // the name of a slot condition
    const char* postfix = nullptr;   // unit text after the value
    int width = 0;                   // column width in pixels
    bool readOnly = false;
    bool optional = false;
    unsigned char flags = 0;       // the plug-ins OR in 2 or 4
    unsigned int fieldKey = 0;     // the bound field's full key, 0 without one
    unsigned int memberOffset = 0; // the value's place in an object's record
};

class ATextSlot : public Slot {
public:
    PLUGIN_INLINE_W4 int getFieldWidth() override { return 5; }
    PLUGIN_INLINE_W4 int getColumnAlignment() override { return -1; }
    PLUGIN_INLINE_P2 IBase* createFilterFor(IEnum*) override { return nullptr; }
};

class SString : public ATextSlot {
public:
    QUENLIB_API SString& id(nv::string_id field);
    unsigned int minLength = 0;
    unsigned int maxLength = 0xFFFFFFFFu;
    unsigned int textProperty = 0; // the host's text property (10 on keys)
    CEnum* enumeration = nullptr;  // names offered for the text
};

class SSecret : public SString {
public:
};

class SMultilineString : public SString {
public:
    unsigned int lineProperty = 0; // the host's line property (5 on LSA bodies)
};

// A configuration script: a text edited over several lines.
class SScript : public SString {
public:
};

class SNumber : public ATextSlot {
public:
    QUENLIB_API SNumber& id(nv::u32_id field);
    // A number shown for a bool field (a row's type that picks its icon).
    QUENLIB_API SNumber& id(nv::bool_id field);
    // The field, and the value shown when an object lacks it.
    QUENLIB_API SNumber& id(nv::u32_id field, unsigned int absentValue);
    PLUGIN_INLINE_W4 int getColumnAlignment() override { return 1; }
    unsigned int minimum = 0;
    unsigned int maximum = 0xFFFFFFFFu;
    unsigned int defaultValue = 0;
    unsigned int defaultNumber = 0; // the host's second default property
    bool hasDefault = false;
    CEnum* enumeration = nullptr; // names of some values (an interval's 0)
    unsigned int numberBase = 0;  // the host's number property (16: hexadecimal)
};

class SInteger : public SNumber {
public:
};

class SDecimal : public SNumber {
public:
};

class SBitrate : public SNumber {
public:
};

class SBytes : public SNumber {
public:
};

class SUnit : public SNumber {
public:
};

class SInterval : public SNumber {
public:
    unsigned int intervalSetting = 0; // the host's interval property
};

class SFixedPoint : public SNumber {
public:
    unsigned int divisor = 1;   // stored units per shown unit
    unsigned int precision = 0; // the host's second fixed-point property
};

class SBigNumber : public ATextSlot {
public:
    QUENLIB_API SBigNumber& id(nv::u64_id field);
};

class SBigDecimal : public SBigNumber {
public:
};

class SBigBytes : public SBigNumber {
public:
};

class IConvertor;

// A date and time in two u32 fields (date, time). A plug-in may make its
// own kind from it (the host's constructor is exported): its table then
// gives the convertor of the value and answers hasNames() with 1 when some
// values show a name instead of a date.
class SDateAndTime : public ATextSlot {
public:
    QUENLIB_API SDateAndTime();
    QUENLIB_API SDateAndTime& id(nv::u32_id field);
    QUENLIB_API SDateAndTime& id(nv::u32_id date, nv::u32_id time);
    PLUGIN_INLINE_P2 int getFieldWidth() override { return 12; }
    // The convertor of the value (null: the host's own date and time).
    virtual IConvertor* createConvertor() { return nullptr; }
    virtual int hasNames() { return 0; }
    CEnum* enumeration = nullptr;
};

class SIPAddress : public ATextSlot {
public:
    QUENLIB_API SIPAddress& id(nv::be32_id field);
};

class SMACAddress : public ATextSlot {
public:
    QUENLIB_API SMACAddress& id(nv::raw_id field);
};

class SEnum : public ATextSlot {
public:
    QUENLIB_API SEnum& id(nv::u32_id field);
    // Names for a bool field (value 0 and 1).
    QUENLIB_API SEnum& id(nv::bool_id field);
    // Called once the slot belongs to a form; a plug-in's own enumeration
    // slot extends it.
    QUENLIB_API virtual void realize(SlotMaster* master);
    CEnum* enumeration = nullptr;
    unsigned int defaultValue = 0;
    Slot* otherValues = nullptr; // number slot for values without a name
    unsigned char enumFlags = 0; // the host's enumeration flags (bits 0, 1, 2: the first, second and third)
};

class SSet : public ATextSlot {
public:
    QUENLIB_API SSet& id(nv::u32_id field);
    // The set's field and a second field (0xFFFFFFFF: none).
    QUENLIB_API SSet& id(nv::u32_id field, unsigned int secondField);
    QUENLIB_API SSet& id(nv::u32_array_id field);
    CEnum* enumeration = nullptr;
    unsigned int defaultSet = 0;     // bit n: value n
    unsigned char setProperties = 0; // bit n: the host's set property n
    unsigned int layout = 0;         // the host's layout property
};

class SBool : public Slot {
public:
    QUENLIB_API SBool& id(nv::bool_id field);
    QUENLIB_API SBool& id(nv::u32_id field);
    bool defaultOn = false;
};

class SFlag : public Slot {
public:
    QUENLIB_API SFlag& id(nv::bool_id field);
    QUENLIB_API SFlag& id(nv::u32_id field);
    // The letter shows while the u32 field equals the value.
    QUENLIB_API SFlag& id(nv::u32_id field, unsigned int value);
    const char* letter = nullptr;   // shown in the flags column when set
    unsigned char flagProperty = 0; // the host's flag property
};

class SGroup : public Slot {
public:
    QUENLIB_API SGroup& id(nv::bool_id field);
    QUENLIB_API SGroup& add(Slot& member);
};

class SToggle : public Slot {
public:
    QUENLIB_API SToggle& add(const char* choice);
    unsigned int hostNumber = 0; // the host's number property
};

class STuple : public Slot {
public:
    QUENLIB_API STuple& add(Slot& part);
    const char* separator = nullptr;
    unsigned char tupleFlags[3] = {0, 0, 0}; // the host's three tuple flag bytes
};

class SMultiTuple : public Slot {
public:
    QUENLIB_API SMultiTuple& add(Slot& part);
    PLUGIN_INLINE_P2 SMultiTuple& sep(const char* text)
    {
        separatorText = text;
        return *this;
    }
    const char* separatorText = nullptr;
};

class SMultiNumber : public Slot {
public:
    QUENLIB_API SMultiNumber& id(nv::u32_array_id field);
    Slot* element = nullptr;
    CEnum* enumeration = nullptr;
    unsigned int multiProperty = 0; // the host's multi property
    unsigned int countProperty = 0; // the host's count property
};

class SMultiString : public Slot {
public:
    QUENLIB_API SMultiString& id(nv::string_array_id field);
    Slot* element = nullptr;
};

class SNumberRange : public Slot {
public:
    QUENLIB_API SNumberRange& id(nv::u32_id field0, nv::u32_id field1);
    unsigned int minimum = 0;
    unsigned int maximum = 0xFFFFFFFFu;
};

class SNumberRangeList : public Slot {
public:
    QUENLIB_API SNumberRangeList& id(nv::u32_array_id field);
};

class SIntegerRange : public Slot {
public:
    QUENLIB_API SIntegerRange& id(nv::u32_id field0, nv::u32_id field1);
    int minimum = 0;
    int maximum = 0;
};

class SStatus : public Slot {
public:
    QUENLIB_API SStatus& path(const unsigned int* handlers);
    QUENLIB_API SStatus& add(Slot& part);
    PLUGIN_INLINE_W4_P2 SStatus& autoRefresh(unsigned int period)
    {
        refreshPeriod = period;
        return *this;
    }
    PLUGIN_INLINE_W4_P2 SStatus& cmd(unsigned int commandId, unsigned int argument)
    {
        command = commandId;
        commandArgument = argument;
        return *this;
    }
    PLUGIN_INLINE_W4 SStatus& autoStart()
    {
        startsItself = true;
        return *this;
    }
    // The status object of the object (its owner holds it), or null.
    QUENLIB_API IObject* statusOf(IObject* object);
    unsigned int refreshPeriod = 0;
    unsigned int command = 0;
    unsigned int commandArgument = 0;
    bool startsItself = false;
};

class SStatusBar : public Slot {
public:
    QUENLIB_API SStatusBar& add(Slot& part);
    unsigned char barProperty = 0; // the host's status bar property
};

class SDeck : public Slot {
public:
    QUENLIB_API SDeck& add(unsigned int value, SlotList& pane);
    // Opens the pane shown for the value; add(Slot&) puts slots into it.
    QUENLIB_API SDeck& pane(unsigned int value);
    QUENLIB_API SDeck& add(Slot& slot);
    const char* switchSlot = nullptr; // the slot whose value selects the pane
};

class STab : public Slot {
public:
    bool firstTab = false; // the host's mark of a type's first tab
};

class SSeparator : public Slot {
public:
};

class SComment : public Slot {
public:
};

class SEnable : public Slot {
public:
    QUENLIB_API SEnable& id(nv::bool_id field);
};

class SWindow : public Slot {
public:
    IWindowProducer* (*producer)(IObject* object) = nullptr;
};

class SContextMenu : public Slot {
public:
    void (*action)(IObject* object) = nullptr;
};

class SDoit : public Slot {
public:
    QUENLIB_API SDoit& path(const unsigned int* handlers);
    QUENLIB_API SDoit& icon(void* module, int number);
    // A value the command takes, asked for in a form before it is sent.
    QUENLIB_API SDoit& add(Slot& field);
    unsigned int command = 0;
    const char* confirmation = nullptr;  // asked first when set
    int commandProperty = -1;            // the host's command property, -1 unset
    const char* title = nullptr;         // the title of the form of its values
    const char* buttonCaption = nullptr; // the form's button that sends it
};

class SButton : public Slot {
public:
    void (*callback)(void* context) = nullptr;
    unsigned int hostNumber = 0; // the host's number property
};

// Wrappers over one inner slot, bound to a bool field: an optional value
// (the bool says whether it is present) and a negation (the bool says
// "not").
class SOpt : public Slot {
public:
    QUENLIB_API SOpt& id(nv::bool_id field);
    QUENLIB_API SOpt& slot(Slot& inner);
};

class SNot : public Slot {
public:
    QUENLIB_API SNot& id(nv::bool_id field);
    QUENLIB_API SNot& slot(Slot& inner);
};

// An IPv4 network: address and mask.
class SNetwork : public ATextSlot {
public:
    QUENLIB_API SNetwork& id(nv::be32_id address, nv::be32_id mask);
    unsigned char networkProperty = 0; // the host's network property
};

// An IPv6 network: address and prefix length.
class SNetwork6 : public ATextSlot {
public:
    QUENLIB_API SNetwork6& id(nv::addr6_id address, nv::u32_id length);
};

class SIP6Address : public ATextSlot {
public:
    QUENLIB_API SIP6Address& id(nv::addr6_id field);
};

class SMultiIPAddress : public Slot {
public:
    QUENLIB_API SMultiIPAddress& id(nv::be32_array_id field);
    Slot* element = nullptr;
};

class SMultiIP6Address : public Slot {
public:
    QUENLIB_API SMultiIP6Address& id(nv::addr6_array_id field);
    Slot* element = nullptr;
};

// A list of number ranges in one u32 array (BGP communities, peers).
class SMultiNumberRange : public Slot {
public:
    QUENLIB_API SMultiNumberRange& id(nv::u32_array_id field);
    Slot* element = nullptr;
};

// One BGP community (the element of community lists).
class SCommunity : public ATextSlot {
public:
};

// A filter of a table by the names an enumeration offers.
class SFilter : public Slot {
public:
    CEnum* enumeration = nullptr;
};

// One of several slots holds the value (an IPv4 or IPv6 address).
class SUnion : public Slot {
public:
    QUENLIB_API SUnion& add(Slot& choice);
    unsigned char unionFlag = 0; // the host's union flag
};

// A time since an event, counted by the device in seconds.
class SAge : public ATextSlot {
public:
    QUENLIB_API SAge& id(nv::u32_id field);
};

// The row marks the host keeps: dynamic and invalid entries.
class SDynamic : public Slot {
public:
};

class SInvalid : public Slot {
public:
};

// A column that shows another slot of the type, named by its caption.
class SColumnAlias : public Slot {
public:
};

QUENLIB_API SString& sstring(const char* caption);
QUENLIB_API SSecret& ssecret(const char* caption);
QUENLIB_API SMultilineString& smultilineString(const char* caption);
QUENLIB_API SNumber& snumber(const char* caption);
QUENLIB_API SInteger& sinteger(const char* caption);
QUENLIB_API SDecimal& sdecimal(const char* caption);
QUENLIB_API SBitrate& sbitrate(const char* caption);
QUENLIB_API SBytes& sbytes(const char* caption);
QUENLIB_API SUnit& sunit(const char* caption);
QUENLIB_API SInterval& sinterval(const char* caption);
QUENLIB_API SFixedPoint& sfixedPoint(const char* caption);
QUENLIB_API SBigDecimal& sbigDecimal(const char* caption);
QUENLIB_API SBigBytes& sbigBytes(const char* caption);
QUENLIB_API SDateAndTime& sdateAndTime(const char* caption);
QUENLIB_API SIPAddress& sipAddress(const char* caption);
QUENLIB_API SMACAddress& smacAddress(const char* caption);
QUENLIB_API SEnum& senum(const char* caption);
QUENLIB_API SSet& sset(const char* caption);
QUENLIB_API SBool& sbool(const char* caption);
QUENLIB_API SFlag& sflag(const char* caption);
QUENLIB_API SGroup& sgroup(const char* caption);
QUENLIB_API SToggle& stoggle(const char* caption);
QUENLIB_API STuple& stuple(const char* caption);
QUENLIB_API SMultiTuple& smultiTuple(const char* caption);
QUENLIB_API SMultiNumber& smultiNumber(const char* caption);
QUENLIB_API SMultiString& smultiString(const char* caption);
QUENLIB_API SNumberRange& snumberRange(const char* caption);
QUENLIB_API SNumberRangeList& snumberRangeList(const char* caption);
QUENLIB_API SIntegerRange& sintegerRange(const char* caption);
QUENLIB_API SStatus& sstatus(const char* caption);
QUENLIB_API SStatusBar& sstatusBar(const char* caption);
QUENLIB_API SDeck& sdeck(const char* caption);
QUENLIB_API STab& stab(const char* caption);
QUENLIB_API SSeparator& sseparator(const char* caption);
QUENLIB_API SComment& scomment(const char* caption);
QUENLIB_API SEnable& senable(const char* caption);
QUENLIB_API SWindow& swindow(const char* caption);
QUENLIB_API SContextMenu& scontextMenu(const char* caption);
QUENLIB_API SDoit& sdoit(const char* caption);
// A button that calls back with the object's context.
QUENLIB_API SButton& sbutton(const char* caption, void (*callback)(void*));
QUENLIB_API SFlag& sflag(const char* caption, char letter);
QUENLIB_API SScript& sscript(const char* caption);
QUENLIB_API SOpt& sopt(const char* caption);
QUENLIB_API SNot& snot(const char* caption);
QUENLIB_API SNetwork& snetwork(const char* caption);
QUENLIB_API SNetwork6& snetwork6(const char* caption);
QUENLIB_API SIP6Address& sip6Address(const char* caption);
QUENLIB_API SMultiIPAddress& smultiIPAddress(const char* caption);
QUENLIB_API SMultiIP6Address& smultiIP6Address(const char* caption);
QUENLIB_API SMultiNumberRange& smultiNumberRange(const char* caption);
QUENLIB_API SCommunity& scommunity(const char* caption);
QUENLIB_API SFilter& sfilter(const char* caption, CEnum* enumeration);
QUENLIB_API SUnion& sunion(const char* caption);
QUENLIB_API SAge& sage(const char* caption);
QUENLIB_API SDynamic& sdynamic(const char* caption);
QUENLIB_API SInvalid& sinvalid(const char* caption);
// The alias's caption names the slot it shows.
QUENLIB_API SColumnAlias& scolumnAlias(const char* caption);

// A named condition: clauses test a slot's value (inside the named status
// or deck slot when a container is given); orOn names a second condition.
class SlotCondition {
public:
    QUENLIB_API SlotCondition& on(const char* slot, bool (*test)(const void* value));
    QUENLIB_API SlotCondition& on(const char* container, const char* slot, bool (*test)(const void* value));
    QUENLIB_API SlotCondition& orOn(const char* otherCondition);

    const char* name = nullptr;
    unsigned char hide = 0;
    unsigned char hideDynamically = 0;
};

QUENLIB_API SlotCondition& scond(const char* name);

// An ordered list of slots that types and decks take whole.
class SlotList {
public:
    QUENLIB_API SlotList& add(Slot& slot);
    QUENLIB_API SlotList& add(const SlotList& other);
    // A condition of the list's condition part (a type takes them with
    // the slots).
    QUENLIB_API SlotList& add(SlotCondition& condition);
};

QUENLIB_API SlotList& slotList();

// The host's editors over a value of an object's record, each with the
// enumeration of what it offers (the view takes a reference): a choice of
// one value (editable: other values may be typed), a small set of values
// as check boxes, and a set shown in the host's layout.
QUENLIB_API IView* enumView(const char* caption, void* value, IEnum* names, bool editable);
QUENLIB_API IView* smallSetView(const char* caption, void* value, IEnum* names, bool editable);
QUENLIB_API IView* setView(const char* caption, void* value, IEnum* names, unsigned int layout);
// The enumeration of an enumeration descriptor's names (no reference taken).
QUENLIB_API IEnum* createEnum(CEnum* names);
// A text editor over a value through the convertor (the view takes a
// reference); flags are the host's.
QUENLIB_API IView* textView(const char* caption, void* value, IConvertor* convertor, unsigned int flags);

// Editors laid out in rows of the given number of columns.
class IObjectGrid : public IView {
public:
    ~IObjectGrid() override {}
    // One more editor in the current row, with its unit after it (the grid
    // takes a reference).
    virtual void add(IView* editor, const char* postfix) = 0;
    virtual void endRow() = 0;
};
QUENLIB_API IObjectGrid* createObjectGrid(IObject* object, const char* caption, unsigned int columns);

PLUGIN_END
