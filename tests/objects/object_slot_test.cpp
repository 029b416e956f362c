// The embedded object: its sub-object's values packed in a nested message
// or among the owner's own fields, both ways, and its one view that passes
// enabling and showing on to the sub-object's views.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/message.h"
#include "gen/slots/object_slot.h"
#include "gen/slots/slot_factory.h"
#include "gen/type/ctype.h"
#include "gen/type/generic_object.h"
#include "gen/type/generic_packer.h"
#include "tests/objects/test_type.h"
#ifdef _WIN32
#include "gen/form/object_pane.h"
#include "tests/kwt_widget/widget_board.h"
#include "tests/support/gui_pump.h"
#endif

namespace {

const uint32_t MTU = 1;  // u32 of the sub-object
const uint32_t NAME = 2; // string of the owner

uint32_t mtuOf(SObject* slot, void* record)
{
    GenericObject* sub = static_cast<GenericObject*>(slot->subObject(record));
    Slot* mtu = slot->itemType()->slot("mtu");
    return *reinterpret_cast<uint32_t*>(sub->bytes() + mtu->offset);
}

struct SlotOwner {
    explicit SlotOwner(const char* objectNode)
        : d((std::string("[{type:'string', name:'name', id:'s2'},") + objectNode + "]").c_str())
    {
        for (const JSNode* n = d.root()->value.child; n; n = n->next)
            type.add(createSlot(n, nullptr));
        type.realize();
        slot = static_cast<SObject*>(type.slot("o"));
        record = slot ? type.newRecord() : nullptr;
    }
    ~SlotOwner()
    {
        if (record)
            type.freeRecord(record);
    }
    Descriptor d;
    TestType type;
    SObject* slot = nullptr;
    void* record = nullptr;
};

// With "id" the sub-object travels in the nested message 0x28000000 | id;
// a message without it leaves the sub-object alone. Without "id" its
// fields stand among the owner's.
TEST(ObjectSlot, NestedAndFlatPackingBothWays)
{
    struct Case {
        const char* node;
        bool nested;
    } cases[] = {
        {"{type:'object', name:'o', id:5, c:[{type:'integer', name:'mtu', id:'u1'}]}", true},
        {"{type:'object', name:'o', c:[{type:'integer', name:'mtu', id:'u1'}]}", false},
    };
    const uint32_t nestedKey = nv::message_id(5).key();
    EXPECT_EQ(0x28000005u, nestedKey);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        SlotOwner o(c.node);
        ASSERT_NE(nullptr, o.slot);
        ASSERT_NE(nullptr, o.slot->subObject(o.record)) << "made with the record";
        EXPECT_EQ(c.nested, o.slot->nested());

        nv::message sub;
        sub.set(nv::u32_id(MTU), 1500u);
        nv::message in;
        in.set(nv::string_id(NAME), string("ether1"));
        if (c.nested)
            in.setMessage(nestedKey, sub);
        else
            in.set(nv::u32_id(MTU), 1500u);
        o.type.packer->unpack(in, o.record);
        EXPECT_EQ(1500u, mtuOf(o.slot, o.record));

        nv::message out;
        o.type.packer->pack(out, o.record);
        EXPECT_EQ(c.nested, out.hasField(nestedKey));
        const nv::message& carrier = c.nested ? out.getMessage(nestedKey, nv::message()) : out;
        EXPECT_EQ(1500u, carrier.get(nv::u32_id(MTU), 0u));
        EXPECT_EQ(c.nested, !out.has(nv::u32_id(MTU))) << "nested values stay out of the owner's fields";

        // A message without the nested field leaves the sub-object alone.
        if (c.nested) {
            nv::message bare;
            bare.set(nv::string_id(NAME), string("ether2"));
            EXPECT_FALSE(o.slot->getField()->has(bare));
            o.type.packer->unpack(bare, o.record);
            EXPECT_EQ(1500u, mtuOf(o.slot, o.record));
        }
    }
}

// The view collects the sub-object's views and passes enabling, disabling,
// showing and hiding on; it takes no row itself and is never modified.
TEST(ObjectSlot, OneViewRelaysEnablingAndShowingToTheInnerViews)
{
    SlotOwner o("{type:'object', name:'o', id:5, c:[{type:'integer', name:'mtu', id:'u1'},"
                "{type:'integer', name:'mru', id:'u3'}]}");
    ASSERT_NE(nullptr, o.slot);
    struct Pane : IObjectPane {
        void addView(const char* name, IView* view, const string&) override
        {
            names.push_back(name ? name : "");
            views.push_back(view);
        }
        void addPersistent(void*) override {}
        IObject* setObject(IObject* object) override
        {
            IObject* before = current;
            current = object;
            objects.push_back(object);
            return before;
        }
        IObject* current = nullptr;
        std::vector<std::string> names;
        std::vector<IView*> views;
        std::vector<IObject*> objects;
    } pane;
    Skin skin;
    {
        Views views(static_cast<uint32_t>(o.type.slots.size()));
        IView* view = o.slot->addView(&skin, &pane, o.record, false, views);
        ASSERT_NE(nullptr, view);
        EXPECT_EQ((std::vector<std::string>{"mtu", "mru", "o"}), pane.names);
        ASSERT_EQ(2u, pane.objects.size());
        EXPECT_EQ(o.slot->subObject(o.record), pane.objects[0]) << "the inner views belong to the sub-object";
        EXPECT_EQ(nullptr, pane.objects[1]) << "and the owner's object comes back";
        EXPECT_EQ(nullptr, view->createTitle());
        EXPECT_EQ(nullptr, view->createEditor(nullptr));
        EXPECT_FALSE(view->isModified());
        EXPECT_TRUE(view->isValid());
    }
#ifdef _WIN32
    // In a form the inner views are real and laid out: the counts reach
    // them.
    Reference<Board> board = showBoard();
    {
        ObjectPane form(nullptr, PANE_FORM, true);
        place(board.get(), form.window(), Rect(0, 0, 300, 200));
        Views views(static_cast<uint32_t>(o.type.slots.size()));
        IView* view = o.slot->addView(&skin, &form, o.record, false, views);
        ASSERT_NE(nullptr, view);
        pumpPending();
        IView* mtu = form.findView(o.slot->subObject(o.record), "mtu");
        ASSERT_NE(nullptr, mtu);
#else
    {
        Views views(static_cast<uint32_t>(o.type.slots.size()));
        IView* view = o.slot->addView(&skin, &pane, o.record, false, views);
        IView* mtu = nullptr;
#endif
        view->disable();
        EXPECT_FALSE(view->isEnabled());
        if (mtu) {
            EXPECT_FALSE(mtu->isEnabled());
        }
        view->enable();
        EXPECT_TRUE(view->isEnabled());
        if (mtu) {
            EXPECT_TRUE(mtu->isEnabled());
        }
        view->hide();
        view->hide();
        EXPECT_FALSE(view->isVisible());
        if (mtu) {
            EXPECT_FALSE(mtu->isVisible());
        }
        view->show();
        EXPECT_FALSE(view->isVisible()) << "two hides need two shows";
        view->show();
        EXPECT_TRUE(view->isVisible());
        if (mtu) {
            EXPECT_TRUE(mtu->isVisible());
        }
    }
#ifdef _WIN32
    clearBoard(board.get());
    pumpPending();
#endif
}

} // namespace
