#pragma once
// The older host's object windows: the form of one device object, in
// tabs of captioned views, each view editing one member of the object in
// place. Rows can belong to a condition group: a group's rows show only
// while every condition bound to the group holds, a condition being a
// plug-in predicate over a view's current value (the form's, not yet the
// device's).
#include "plugins/host_older/older_actions.h"
#include "plugins/host_older/older_convertors.h"
#include "plugins/host_older/older_enums.h"
#include "plugins/host_older/older_interface.h"
#include "plugins/host_older/older_launcher.h"
#include "plugins/host_older/older_maps.h"
#include "plugins/host_older/older_objects.h"
#include "plugins/host_older/older_windows.h"

WAVOR2_BEGIN

class IView;

// Hears each change of a view's value that the user makes.
class IViewListener : public IBase {
public:
    virtual void viewChanged(IView* view) = 0;
};

// A view of the host: made by a factory below (count 0); the window that
// takes it acquires it. A view holds its listeners until they are removed.
class IView : public IBase {
public:
    virtual void addListener(IViewListener* listener) = 0;
    virtual void removeListener(IViewListener* listener) = 0;
};

// True while the row shows, for the view's member (`value` points at it).
typedef bool (*ViewCondition)(const void* value);

// Rows that belong to no group.
static const unsigned int NO_GROUP = 0;

class IWindowComponent;

class IObjectWindow : public IBase {
public:
    // A new condition group; answers its number (1, 2, ...).
    virtual unsigned int addConditionGroup() = 0;
    // The rows added below go to a new tab.
    virtual void addTab(const char* name) = 0;
    // A row: the caption and its view, in the group (NO_GROUP: always).
    virtual void addView(const char* caption, IView* view, unsigned int group) = 0;
    // The group shows only while the condition holds for the view.
    virtual void addCondition(unsigned int group, IView* view, ViewCondition condition) = 0;
    // Ends the current section of rows.
    virtual void addBreak() = 0;
    // Called once, after the last row.
    virtual void finish() = 0;
    // A component in the current tab, after the rows added so far (held).
    virtual void addComponent(IWindowComponent* component) = 0;
    // A button under the rows; the listener hears each press.
    virtual void addButton(const char* caption, IEventListener* listener) = 0;
    // An object that rows read besides the window's own (a record of
    // another holder), held while the window lives.
    virtual void addObject(IObject* object) = 0;
    // A captioned frame in the group around the rows after it, laid out
    // in `columns` columns, up to the next break.
    virtual void addFrame(const char* caption, unsigned int columns, unsigned int group) = 0;
};

// The window of the object (count 0); the window holds the object.
QUENLIB_OLDER_API IObjectWindow* createObjectWindow(IBase* parent, IObject* object, bool flag);

// The window of an object action: the host's Start and Stop run the
// action; the rows show the object the window is told to show (the
// action's result), and the plug-in's buttons follow them.
class IActionWindow : public IObjectWindow {
public:
    virtual void setShown(IObject* object) = 0;
};

// The window of the action (count 0); it holds the action. `flag` and
// `second` are the host's.
QUENLIB_OLDER_API IActionWindow* createActionWindow(IBase* parent, IObjectAction* action, bool flag, bool second);
// The window of a doit's request: its rows and the button (`caption`)
// that sends the doit's command with the request; `flag` and `text` are
// the host's. It holds the request.
QUENLIB_OLDER_API IObjectWindow* createDoitWindow(IBase* parent, IObject* request, const char* caption, bool flag,
                                                  const char* text);

// A part of a window that the window takes like a row (a small table in
// a frame): the window builds it in its place when the window is built
// and has it fill itself whenever it shows the object's values.
class IWindowComponent : public IBase {
public:
    virtual void build(IBase* parent) = 0;
    virtual void fill() = 0;
};

// Views, each over its member in the object the window shows.
// A text of at least `minLength` and at most `maxLength` characters.
QUENLIB_OLDER_API IView* stringView(string* value, unsigned int minLength, unsigned int maxLength);
// The same, shown as one mask character per character; typing replaces
// the text (keys).
QUENLIB_OLDER_API IView* maskedStringView(string* value, unsigned int minLength, unsigned int maxLength);
// A u32 by its name in the enumeration.
QUENLIB_OLDER_API IView* enumView(unsigned int* value, IEnum* names);
// A set of bits (the first number of a pair) by the names of the bits;
// `none` names the empty set (null: shown empty).
QUENLIB_OLDER_API IView* setView(unsigned int* value, IEnum* names, const char* none, unsigned int flag);
// Seconds from `minSeconds` to `maxSeconds`.
QUENLIB_OLDER_API IView* intervalView(unsigned int* value, unsigned int minSeconds, unsigned int maxSeconds);
QUENLIB_OLDER_API IView* booleanView(unsigned char* value);
// A text through the convertor (handed the member's place), `width`
// characters wide; `masked` shows it as mask characters.
QUENLIB_OLDER_API IView* textView(void* value, IConvertor* convertor, unsigned int width, bool masked);
// Two views in one row, the text between them.
QUENLIB_OLDER_API IView* compactDoubleView(IView* first, const char* between, IView* second);
// A list of u32 each named by the enumeration, from `minCount` to
// `maxCount` elements.
QUENLIB_OLDER_API IView* multiEnumView(vector<unsigned int>* values, IEnum* names, unsigned int minCount,
                                       unsigned int maxCount);

// A MAC address (six bytes) as "00:0C:42:01:02:03"; the optional form
// takes an empty text for no address.
QUENLIB_OLDER_API IView* macAddressView(byte_vector* value, bool optional);
// A u32 in `radix` from `minValue` to `maxValue`, with the unit after
// it; the optional form shows 0 as empty and takes an empty text for 0.
QUENLIB_OLDER_API IView* numberView(unsigned int* value, unsigned int radix, unsigned int minValue,
                                    unsigned int maxValue, const char* unit, bool optional);
// A signed value in a u32 from `minValue` to `maxValue`; an empty text
// stands for the lower bound.
QUENLIB_OLDER_API IView* optIntegerView(unsigned int* value, int minValue, int maxValue);
// A signed value in a u32 from `minValue` to `maxValue`; an empty text is
// refused.
QUENLIB_OLDER_API IView* integerView(unsigned int* value, int minValue, int maxValue);
// A signed value in a u32 from `minValue` to `maxValue`, or `unset`,
// which shows empty and is what an empty text stands for.
QUENLIB_OLDER_API IView* optIntegerDefaultView(unsigned int* value, int minValue, int maxValue, unsigned int unset);
// A signed value in a u32 from `minValue` to `maxValue` with its unit; an
// empty text is refused.
QUENLIB_OLDER_API IView* integerUnitView(unsigned int* value, int minValue, int maxValue, const char* unit);
// A u32 as numberView shows it, or one of the values `specials` names,
// shown and typed by its name.
QUENLIB_OLDER_API IView* specialNumberView(unsigned int* value, IEnum* specials, unsigned int radix,
                                           unsigned int minValue, unsigned int maxValue, const char* unit);
// A text that may be empty, of at most `maxLength` characters.
QUENLIB_OLDER_API IView* optStringView(string* value, unsigned int minLength, unsigned int maxLength);
// Two views in one row, the text between them (the host's other form of
// compactDoubleView).
QUENLIB_OLDER_API IView* doubleView(IView* first, IView* second, const char* between);

// A range of two u32 (`values[0]` to `values[1]`) in `radix`, each from
// `minValue` to `maxValue`, typed as "<low>-<high>" with low <= high.
QUENLIB_OLDER_API IView* rangeView(unsigned int* values, unsigned int radix, unsigned int minValue,
                                   unsigned int maxValue);

// A u32 in units of 1/`scale` second from `minValue` to `maxValue`
// (in those units), shown and typed in seconds with up to the decimals
// the scale has, the unit after it ("0.5 s" for 50 at scale 100).
QUENLIB_OLDER_API IView* scaledIntervalView(unsigned int* value, unsigned int scale, unsigned int minValue,
                                            unsigned int maxValue, const char* unit);
// A u32 in units of 1/`scale` shown with the decimals the scale has and
// the unit after it ("12.5 %" for 125 at scale 10).
QUENLIB_OLDER_API IView* fixedPointView(unsigned int* value, unsigned int scale, const char* unit);
// An IPv4 address in a u32 (the first octet in the lowest byte) as
// "10.0.0.1"; `optional` takes an empty text for 0.0.0.0.
QUENLIB_OLDER_API IView* ipAddressView(unsigned int* value, bool optional);
// A text through the convertor, shown only; `width` and `flag` are the
// host's.
QUENLIB_OLDER_API IView* roTextView(void* value, IConvertor* convertor, unsigned int width, unsigned int flag);
// A signed value in a u32 with its unit, shown only.
QUENLIB_OLDER_API IView* roIntegerView(unsigned int* value, const char* unit);
// Any view, shown only (takes the view's reference).
QUENLIB_OLDER_API IView* readOnlyView(IView* view);

// Read-only views: shown, never typed into.
QUENLIB_OLDER_API IView* roOptMACAddressView(byte_vector* value);
QUENLIB_OLDER_API IView* roNumberView(unsigned int* value, unsigned int radix, const char* suffix);

// The host's tabs of an interface's form: "General" (name, type, MTU and
// the host's own rows; `flag` is the host's), the traffic counters, and a
// status tab over a status record, which the window then holds (the rows
// added next go to it).
QUENLIB_OLDER_API void createGeneralTab(IObjectWindow* window, Interface* object, bool flag);
QUENLIB_OLDER_API void createTrafficTab(IObjectWindow* window, Interface* object);
QUENLIB_OLDER_API void createStatusTab(IObjectWindow* window, IObject* record);
// The interface's flag word: its three flag bytes, the first lowest.
QUENLIB_OLDER_API unsigned int interfaceFlagWord(IObject* object);
// The host's ARP modes.
QUENLIB_OLDER_API IEnum* createArpsEnum();

// A text convertor: from `minLength` to `maxLength` characters.
QUENLIB_OLDER_API IConvertor* stringConvertor(unsigned int minLength, unsigned int maxLength);
// The interfaces of the host's table for which the filter holds, by id.
QUENLIB_OLDER_API IEnum* createFilteredInterfaceEnum(ObjectFilter filter);
// The device's certificates by id.
QUENLIB_OLDER_API IEnum* createCertificateEnum();
// A name for a new interface: the base followed by the first number no
// interface of the host's table has ("wlan1", "wlan2", ...).
QUENLIB_OLDER_API string getUnusedInterfaceName(const char* base);

WAVOR2_END
