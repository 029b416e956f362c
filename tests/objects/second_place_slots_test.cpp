// The slots that stand for another slot's value in a second place or serve
// the form and the table without a field of their own: alias and column
// alias, the table filter, the mode toggle and the joined text.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/message.h"
#include "gen/form/iobject_pane.h"
#include "gen/slots/alias_slots.h"
#include "gen/slots/concat_slot.h"
#include "gen/slots/filter_slot.h"
#include "gen/slots/slot_buttons.h"
#include "gen/slots/toggle_slot.h"
#include "gen/type/ctype.h"
#include "gen/type/descriptor_error.h"
#include "gen/type/generic_object.h"
#include "kwt/persist/settings_message.h"
#include "tests/objects/test_type.h"
#include "tests/support/log_capture.h"
#include "views/skin.h"
#include "tests/support/std_text.h"

namespace {

// A realized type over the slot nodes, with one record.
struct AliasTyped {
    // The text goes between the brackets of the type's slot list, so it holds one or more slot
    // nodes separated by commas. Nothing is asserted here: a test checks `realized` itself, and
    // one that expects a refused slot still gets a type and a record to look at.
    explicit AliasTyped(const char* slots) : d((std::string("{path:[9], c:[") + slots + "]}").c_str())
    {
        type.read(d.root());
        realized = type.realize();
        record = type.newRecord();
        // Held for the fixture's lifetime and given back in the destructor, so pointers from
        // bytes() and value() must not outlive the fixture.
        record->addRef();
    }
    ~AliasTyped() { record->release(); }
    // Any slot of the name, aliases included; null when none.
    Slot* any(const char* name)
    {
        // Walks the slot list instead of calling type.slot(), which never answers an alias. The
        // first match wins, so with an original and its alias of one name, whichever comes first
        // in the list is returned.
        for (uint32_t i = 0; i < type.getSlots().size(); ++i) {
            Slot* s = type.getSlots()[i];
            if (s && s->name && std::string(s->name) == name)
                return s;
        }
        return nullptr;
    }
    // The slot must exist and T must be the type its field holds, for example uint32_t for a
    // number and string for a string: neither is checked. The reference points straight into the
    // record, so writing through it changes what the slots show.
    template <class T> T& value(const char* name) { return *reinterpret_cast<T*>(bytes() + any(name)->offset); }
    unsigned char* bytes() { return record->bytes(); }
    Descriptor d;
    CType type;
    bool realized;
    GenericObject* record;
};

// A form pane whose toolbar is the recording one (none when not given).
class ToolbarPane : public IObjectPane {
public:
    explicit ToolbarPane(RecordingButtons* b) : buttons(b) {}
    void addView(const char* name, IView* view, const string&) override
    {
        names.push_back(name ? name : "");
        views.push_back(view);
    }
    // The pointer arrives as void*, so the cast back adjusts nothing; the caller has to pass an
    // address that was an IPersistent* before it became void*.
    void addPersistent(void* p) override { persistents.push_back(static_cast<IPersistent*>(p)); }
    void* cast(unsigned int id) override
    {
        // The cast to ISlotButtons* comes before the conversion to void*, because the caller turns
        // the bare address back into that interface. With no buttons the request falls through to
        // the base pane, which is how the last toggle test gets a form without a toolbar.
        if (id == ISlotButtons::TYPE_ID && buttons)
            return static_cast<ISlotButtons*>(buttons.get());
        return IObjectPane::cast(id);
    }
    Reference<RecordingButtons> buttons;
    std::vector<std::string> names;
    std::vector<Reference<IView>> views;
    std::vector<IPersistent*> persistents;
};

// A table pane that keeps the value selector it is given.
class SelectorTable : public ITablePane {
public:
    // The overrides with empty bodies only make the class concrete; setValueSelector() is the one
    // call the filter test looks at.
    void addColumn(IColumnData*, const string&, uint32_t, const string&, bool, FilterFactory*, bool) override {}
    void addNamedColumn(const string&, FilterFactory*) override {}
    void setMapSelector(IMapProvider*, IEnum*) override {}
    void addMapProvider(IMapProvider*) override {}
    void addMap(IBase*) override {}
    uint32_t addStatusField(IObject*, const member&, IConvertor*, bool, int) override { return 0; }
    void setValueSelector(IValueFilter* f, IEnum* choices) override
    {
        filter = f;
        values = choices;
    }
    Reference<IValueFilter> filter;
    Reference<IEnum> values;
};

// The four cases with a separator cover each mix of empty and filled parts, so a stray " - " at
// either end would show. The last case leaves the key out, and the parts then meet directly as
// "ether1lan".
TEST(ConcatSlot, JoinsTwoPartsWithTheSeparatorOnlyWhenBothHaveText)
{
    struct Case {
        const char* first;
        const char* second;
        const char* sep; // descriptor text of the key, empty for none
        const char* expected;
    } cases[] = {
        {"ether1", "lan", "sep:' - ',", "ether1 - lan"},
        {"", "lan", "sep:' - ',", "lan"},
        {"ether1", "", "sep:' - ',", "ether1"},
        {"", "", "sep:' - ',", ""},
        {"ether1", "lan", "", "ether1lan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + std::string("|") + c.second + "|" + c.sep);
        // The separator text carries its own trailing comma, so an empty one leaves the node well
        // formed.
        AliasTyped t((std::string("{type:'string', name:'a', id:'s1'}, {type:'string', name:'b', id:'s2'},"
                                  "{type:'concat', name:'both', ") +
                      c.sep + "first:'a', second:'b'}")
                         .c_str());
        ASSERT_TRUE(t.realized);
        t.value<string>("a") = c.first;
        t.value<string>("b") = c.second;
        EXPECT_EQ(c.expected, text(t.any("both")->toString(t.bytes())));
    }
}

// A part may be given as a slot name or as a whole node written in place. The first half takes the
// node, the second a name that no slot has.
TEST(ConcatSlot, EmbeddedPartAndAPartNamingNothing)
{
    AliasTyped embedded("{type:'string', name:'a', id:'s1'},"
                        "{type:'concat', name:'both', sep:'/', first:'a', second:{type:'number', name:'n', id:'u5'}}");
    ASSERT_TRUE(embedded.realized);
    embedded.value<string>("a") = "x";
    SConcat* concat = static_cast<SConcat*>(embedded.any("both"));
    // The in-place slot's field is reached through the concat's own pointer, so a null one must
    // end the test before the write through its offset below.
    ASSERT_NE(nullptr, concat->second.embedded);
    *reinterpret_cast<uint32_t*>(embedded.bytes() + concat->second.embedded->offset) = 7;
    EXPECT_EQ("x/7", text(concat->toString(embedded.bytes())));

    // The count is compared with its value just before, so refusals from earlier tests don't
    // matter. The log capture likewise has to exist before the type is built, since the refusal is
    // logged during construction.
    unsigned int refusedBefore = refusedDescriptorCount();
    LogCapture log;
    AliasTyped missing("{type:'string', name:'a', id:'s1'}, {type:'concat', name:'both', first:'a', second:'nothere'}");
    EXPECT_TRUE(log.contains("concat <both> names no slot <nothere>")) << log.text();
    EXPECT_EQ(refusedBefore + 1, refusedDescriptorCount());
    EXPECT_EQ(nullptr, missing.any("both")) << "the type refuses the slot, not the program";
}

TEST(AliasSlots, FindTheirOriginalOrAreRefused)
{
    // Both aliases bear the name of their original; that shared name is what ties them to it.
    AliasTyped t("{type:'number', name:'mtu', id:'u1', postfix:'bytes'}, {type:'alias', name:'mtu'},"
                 "{type:'columnalias', name:'mtu'}");
    ASSERT_TRUE(t.realized);
    Slot* mtu = t.type.slot("mtu");
    ASSERT_NE(nullptr, mtu);
    EXPECT_FALSE(mtu->isAlias()) << "the type's lookup never answers an alias";
    int aliases = 0;
    for (uint32_t i = 0; i < t.type.getSlots().size(); ++i) {
        Slot* s = t.type.getSlots()[i];
        if (!s || !s->isAlias())
            continue;
        ++aliases;
        EXPECT_EQ(mtu->offset, s->offset) << "an alias shows the original's value";
        EXPECT_STREQ("bytes", s->postfix()) << "the postfix is copied";
        // Written by name and read back through the alias, which proves that the two share a field
        // and not just a label.
        t.value<uint32_t>("mtu") = 1500;
        EXPECT_EQ("1500", text(s->toString(t.bytes())));
    }
    // Without this count the loop would pass even if both aliases had been dropped, as its checks
    // would never run.
    EXPECT_EQ(2, aliases);

    // The alias's field is the original's: packed once per field, not
    // doubled, not lost.
    nv::message out;
    // The 1500 expected from the message is the value the loop above left in the record.
    t.type.getPacker()->pack(out, t.bytes());
    EXPECT_EQ(1500u, out.get(nv::u32_id(1), 0));

    for (const char* kind : {"alias", "columnalias"}) {
        SCOPED_TRACE(kind);
        unsigned int refusedBefore = refusedDescriptorCount();
        LogCapture log;
        AliasTyped missing(
            (std::string("{type:'number', name:'mtu', id:'u1'}, {type:'") + kind + "', name:'mru'}").c_str());
        EXPECT_TRUE(missing.realized) << "the type stays";
        EXPECT_TRUE(log.contains("ERROR: no original for alias <mru>")) << log.text();
        EXPECT_EQ(refusedBefore + 1, refusedDescriptorCount());
        EXPECT_EQ(nullptr, missing.any("mru"));
    }
}

// Conditions A (number 1) and B (number 2) over "n", values x and y.
const char* FILTERED = "{type:'number', name:'n', id:'u1'}, {type:'string', name:'s', id:'s2'},"
                       "{type:'cond', name:'isOne', c:[{on:'n', pred:{type:'number', value:[1]}}]},"
                       "{type:'cond', name:'isTwo', c:[{on:'n', pred:{type:'number', value:[2]}}]},"
                       "{type:'filter', name:'f', filteron:'s', conds:[{name:'A', on:'isOne'}, {name:'B', on:'isTwo'},"
                       " {name:'no on'}, {on:'isOne'}], values:{type:'static', map:['x','y','05']}}";

// Of the four conditions in the descriptor, one has no "on" and one no name, so only A and B
// appear. They stand between "all" and the fixed values, and "05" keeps its leading zero because
// values are text.
TEST(FilterSlot, ChoicesInOrderAndTheirNames)
{
    AliasTyped t(FILTERED);
    ASSERT_TRUE(t.realized);
    SelectorTable table;
    t.any("f")->addColumn(currentSkin(), &table);
    ASSERT_NE(nullptr, table.filter.get());
    // The two references have different interface types, so both are brought to IBase before their
    // addresses are compared.
    ASSERT_EQ(static_cast<IBase*>(table.filter.get()), static_cast<IBase*>(table.values.get()))
        << "one object is both the filter and its choices";
    vector<unsigned int> ids;
    table.values->values(ids);
    std::vector<std::string> names;
    for (uint32_t i = 0; i < ids.size(); ++i) {
        string name;
        EXPECT_TRUE(table.values->name(ids[i], &name));
        names.push_back(text(name));
    }
    EXPECT_EQ((std::vector<std::string>{"all", "A", "B", "x", "y", "05"}), names)
        << "conditions lacking a name or an \"on\" are skipped";
    ASSERT_EQ(6u, ids.size());
    // The entries that are not values count down from 0xFFFFFFFE: "all" is number 0, and condition
    // k has the id 0xFFFFFFFE - k, so B, number 2, is 0xFFFFFFFC.
    EXPECT_EQ(0xFFFFFFFEu, ids[0]) << "a choice box holds every id but 0xFFFFFFFF";
    EXPECT_EQ(0xFFFFFFFDu, ids[1]);
    EXPECT_EQ(0xFFFFFFFCu, ids[2]);
}

TEST(FilterSlot, RowsPassByConditionOrByTheWholeFormattedText)
{
    AliasTyped t(FILTERED);
    ASSERT_TRUE(t.realized);
    SFilter* slot = static_cast<SFilter*>(t.any("f"));
    Reference<TableFilter> filter(slot->createTableFilter());
    ASSERT_NE(nullptr, filter.get());
    vector<unsigned int> ids;
    filter->values(ids);
    // Relies on the order the test above pins down: all, A, B, x, y, 05. Index 4, "y", is not
    // used.
    const uint32_t ALL = ids[0], A = ids[1], B = ids[2], X = ids[3], FIVE = ids[5];
    // A condition looks at "n" alone, so {2, "q"} passes B whatever the text. A value looks at "s"
    // alone and in full: "xx" fails under "x", and "5" fails under "05" though the numbers are
    // equal.
    struct Case {
        uint32_t n;
        const char* s;
        uint32_t choice;
        bool passes;
    } cases[] = {
        {1, "x", ALL, true}, {1, "x", A, true},   {1, "x", B, false},    {2, "q", B, true},
        {2, "x", X, true},   {2, "xx", X, false}, {2, "5", FIVE, false}, {2, "05", FIVE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " " + c.s + " " + std::to_string(c.choice));
        t.value<uint32_t>("n") = c.n;
        t.value<string>("s") = c.s;
        EXPECT_EQ(c.passes, filter->test(t.record, filter.get(), c.choice));
    }

    // A new row added under a value gets it; under "all" or a condition it
    // is left alone.
    t.value<string>("s") = "before";
    // The two choices that must write nothing run first, while "before" is still in the field;
    // after the value choice has stored "x" the original text would be gone.
    filter->apply(t.record, filter.get(), A);
    filter->apply(t.record, filter.get(), ALL);
    EXPECT_EQ("before", text(t.value<string>("s")));
    filter->apply(t.record, filter.get(), X);
    EXPECT_EQ("x", text(t.value<string>("s")));
}

// A missing "filteron" is reported as an empty name. An "on" that names no condition refuses the
// whole filter, unlike a condition with no "on" at all, which is merely skipped.
TEST(FilterSlot, AFilterNamingNothingIsRefused)
{
    struct Case {
        const char* filter;
        const char* logged;
    } cases[] = {
        {"{type:'filter', name:'f', filteron:'gone'}", "filter <f> names no slot <gone>"},
        {"{type:'filter', name:'f'}", "filter <f> names no slot <>"},
        {"{type:'filter', name:'f', filteron:'n', conds:[{name:'A', on:'nocond'}]}",
         "filter <f> names no condition <nocond>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        unsigned int refusedBefore = refusedDescriptorCount();
        LogCapture log;
        AliasTyped t((std::string("{type:'number', name:'n', id:'u1'}, ") + c.filter).c_str());
        EXPECT_TRUE(t.realized);
        EXPECT_TRUE(log.contains(c.logged)) << log.text();
        EXPECT_EQ(refusedBefore + 1, refusedDescriptorCount());
        EXPECT_EQ(nullptr, t.any("f"));
    }
}

// The button shown is for the mode after the stored one, wrapping at the end. With three modes and
// 2 stored, "One" is shown; pressing it stores 0 and shows "Two". A stored 7 counts as 0, so "Two"
// is shown first and the press stores 1. A single mode follows itself.
TEST(ToggleSlot, ShowsTheNextModesButtonAndCyclesOnPresses)
{
    struct Case {
        const char* modes;
        uint32_t stored;
        // After each press: the mode and the one button shown.
        std::vector<std::pair<uint32_t, std::string>> steps;
        std::string shownFirst;
    } cases[] = {
        {"['Basic','Advanced']", 0, {{1, "Basic"}, {0, "Advanced"}, {1, "Basic"}}, "Advanced"},
        {"['Basic','Advanced']", 1, {{0, "Advanced"}}, "Basic"},
        {"['One','Two','Three']", 2, {{0, "Two"}, {1, "Three"}, {2, "One"}}, "One"},
        {"['One','Two','Three']", 7, {{1, "Three"}}, "Two"}, // a stored mode past the last is 0
        {"['Only']", 0, {{0, "Only"}}, "Only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.modes) + " from " + std::to_string(c.stored));
        AliasTyped t((std::string("{type:'toggle', name:'mode', id:20, modes:") + c.modes + "}").c_str());
        ASSERT_TRUE(t.realized);
        // Set before the view is made, because the first button shown is checked before any press.
        t.value<uint32_t>("mode") = c.stored;
        Reference<RecordingButtons> buttons(new RecordingButtons());
        ToolbarPane pane(buttons.get());
        Views views(t.type.getSlots().size());
        IView* view = t.any("mode")->addView(currentSkin(), &pane, t.bytes(), false, views);
        ASSERT_NE(nullptr, view);
        EXPECT_EQ(std::vector<std::string>{"mode"}, pane.names);
        EXPECT_EQ(1u, pane.persistents.size()) << "the mode is kept with the window's settings";
        EXPECT_EQ(std::vector<std::string>{c.shownFirst}, buttons->shown());
        for (const auto& step : c.steps) {
            // The one button shown is the one the user can press.
            uint32_t shownId = 0;
            // Looks up the visible button afresh for each step, since a press hides it and shows
            // the next.
            for (uint32_t id : buttons->order)
                if (buttons->buttons[id].visible)
                    shownId = id;
            buttons->press(shownId);
            EXPECT_EQ(step.first, t.value<uint32_t>("mode"));
            EXPECT_EQ(std::vector<std::string>{step.second}, buttons->shown());
        }
    }
}

TEST(ToggleSlot, ButtonIdsSavedModeAndAMissingToolbar)
{
    // With "id" the ids follow it; without, each button gets its own.
    struct IdCase {
        // The 5 among the modes is not a text, so it gets no button and uses up no id: 'b' follows
        // 'a' directly with 21.
        const char* node;
        std::vector<uint32_t> ids;
    } idCases[] = {
        {"{type:'toggle', name:'mode', id:20, modes:['a', 5, 'b', 'c']}", {20, 21, 22}},
        {"{type:'toggle', name:'mode', modes:['a','b']}", {100, 101}},
    };
    for (const IdCase& c : idCases) {
        SCOPED_TRACE(c.node);
        AliasTyped t(c.node);
        Reference<RecordingButtons> buttons(new RecordingButtons());
        ToolbarPane pane(buttons.get());
        Views views(t.type.getSlots().size());
        ASSERT_NE(nullptr, t.any("mode")->addView(currentSkin(), &pane, t.bytes(), false, views));
        EXPECT_EQ(c.ids, buttons->order);
    }

    // The mode is saved under the title and restored on reopening; a value
    // of another kind is ignored.
    AliasTyped t("{type:'toggle', name:'mode', modes:['Basic','Advanced']}");
    Reference<RecordingButtons> buttons(new RecordingButtons());
    ToolbarPane pane(buttons.get());
    Views views(t.type.getSlots().size());
    ASSERT_NE(nullptr, t.any("mode")->addView(currentSkin(), &pane, t.bytes(), false, views));
    IPersistent* persistent = pane.persistents.at(0);
    Reference<IMessage> settings(createMessage());
    // The second button is the one for "Advanced", mode 1, and the mode is saved as the text of
    // its number.
    buttons->press(buttons->order[1]);
    persistent->saveState(settings.get(), 0);
    ASSERT_NE(nullptr, settings->get(string("mode")));
    EXPECT_EQ("1", text(*settings->get(string("mode"))));

    // The rows run in order on one record, with no reset between them. The "1" row has to come
    // before the ignored ones, so that a kept mode (1) can be told from one reset to 0.
    // "99999999999" doesn't fit in 32 bits and is ignored, while "5" is a proper number past the
    // last mode and becomes 0.
    struct Restore {
        const char* saved;
        uint32_t mode;
    } restores[] = {{"0", 0}, {"1", 1}, {"basic", 1}, {"-1", 1}, {"99999999999", 1}, {"5", 0}};
    // Starts at 1 so that restoring "0" in the first row has to change something.
    t.value<uint32_t>("mode") = 1;
    for (const Restore& r : restores) {
        SCOPED_TRACE(r.saved);
        settings->set(string("mode"), string(r.saved));
        persistent->restoreState(settings.get());
        EXPECT_EQ(r.mode, t.value<uint32_t>("mode"));
    }

    // A form without a toolbar refuses the toggle's view, not the program.
    unsigned int refusedBefore = refusedDescriptorCount();
    LogCapture log;
    // The same type and slot gave a view above, so the missing toolbar is the only difference that
    // can cause the refusal.
    ToolbarPane bare(nullptr);
    EXPECT_EQ(nullptr, t.any("mode")->addView(currentSkin(), &bare, t.bytes(), false, views));
    EXPECT_TRUE(log.contains("toggle <mode> has no toolbar")) << log.text();
    EXPECT_EQ(refusedBefore + 1, refusedDescriptorCount());
}

} // namespace
