// The general packer, the object record's defaults and the container
// registries.
#include <gtest/gtest.h>

#include "api/container/container_registry.h"
#include "api/container/provider_name.h"
#include "api/object/object.h"
#include "api/object/service.h"
#include "api/packer/packer.h"
#include "kwt/persist/settings_values.h"
#include "tests/objects/field_fixture.h"

namespace {

// Checks a packer that copies between a record and a message, the answers an object gives when it
// overrides little, and registries that find pointers by paths of ids. The packer tests send one
// record through pack, unpack and access by tag. The object tests use small classes that override
// single methods, which shows what the inherited ones derive from them. The map tests share one
// registry behind free functions, so each takes out what it put in; the last test has a registry
// of its own.
const uint32_t PACKED_ID = 0x20;

TEST(Packer, ListsInInsertionOrderAndFirstTagWins)
{
    FieldRecord r;
    Reference<IPacker> packer(createPacker());
    // Two flag packers share one word: the pack list's order shows in the
    // word only through OR, so the order is checked with two numbers on one
    // key, where the later write wins.
    packer->add(fldNumber(memberOf(r, r.number), nv::u32_id(PACKED_ID)), 7);
    // The tag is repeated as well as the key: packing lets the later entry win, while access by
    // tag stops at the first.
    packer->add(fldNumber(memberOf(r, r.pair, mbr_type_generic(4)), nv::u32_id(PACKED_ID)), 7);
    // The id number is the same, but a string id makes another key, so this field does not collide
    // with the two numbers.
    packer->addUnpackOnly(fldString(memberOf(r, r.text), nv::string_id(PACKED_ID)), 9);

    // The two numbers differ so that the message tells which entry wrote last: 1 is written first,
    // then 2 replaces it.
    r.number = 1;
    r.pair.first = 2;
    r.text = "kept";
    nv::message out;
    packer->pack(out, &r);
    EXPECT_EQ(2u, out.getU32(nv::u32_id(PACKED_ID).key(), 0)) << "pack runs in insertion order";
    EXPECT_FALSE(out.hasField(nv::string_id(PACKED_ID).key())) << "unpack-only fields are never packed";

    // Unpacking goes through every entry: the single 40 reaches both numbers, and the unpack-only
    // text is filled too.
    nv::message in;
    in.set(nv::u32_id(PACKED_ID), 40);
    in.set(nv::string_id(PACKED_ID), string("new"));
    packer->unpack(in, &r);
    EXPECT_EQ(40u, r.number);
    EXPECT_EQ(40u, r.pair.first);
    EXPECT_STREQ("new", r.text.c_str());

    // A value that differs from the unpacked 40 shows which of the two tag-7 entries was written.
    uint32_t value = 5;
    EXPECT_TRUE(packer->setValue(7, &r, &value));
    EXPECT_EQ(5u, r.number) << "the first entry of a tag answers";
    EXPECT_EQ(40u, r.pair.first);
    uint32_t read = 0;
    EXPECT_TRUE(packer->getValue(7, &r, &read));
    EXPECT_EQ(5u, read);

    // No entry has tag 8: both calls report false and the record keeps its 5.
    EXPECT_FALSE(packer->setValue(8, &r, &value));
    EXPECT_FALSE(packer->getValue(8, &r, &read));
    EXPECT_EQ(5u, r.number);
    EXPECT_TRUE(packer->hasUnpackField(9));
    EXPECT_FALSE(packer->hasPackField(9));
    EXPECT_TRUE(packer->hasPackField(7));
    EXPECT_FALSE(packer->hasUnpackField(8));
}

TEST(Packer, ReleasesItsFields)
{
    FieldRecord r;
    IField* field = fldNumber(memberOf(r, r.number), nv::u32_id(PACKED_ID));
    // The test's own reference keeps the field alive after the packer has gone, so that its count
    // can still be read.
    field->addRef();
    {
        Reference<IPacker> packer(createPacker());
        // This takes two references, one for the pack list and one for the unpack list; the
        // unpack-only entry below adds one. With the test's own that makes 1 + 2 + 1 = 4.
        packer->add(field, 1);
        packer->addUnpackOnly(field, 2);
        EXPECT_EQ(4, field->getReferenceCount()) << "one reference per list entry";
    }
    // The packer gave back its three references when the inner scope ended.
    EXPECT_EQ(1, field->getReferenceCount());
    field->release();
}

// A record made in code: a packer with a tag-5 subtype.
class CodeObject : public IObject {
public:
    uint32_t subtype = 0;
    CodeObject(bool withSubtype)
    {
        packer = createPacker();
        if (withSubtype) {
            member m;
            // The field is described by its distance from the start of the object, which is how
            // the packer reaches the word when it is given the object.
            init(m,
                 static_cast<uint32_t>(reinterpret_cast<unsigned char*>(&subtype) -
                                       reinterpret_cast<unsigned char*>(this)),
                 mbr_type_generic(4));
            // The inherited getSubtype finds its word by this tag; without the entry it answers
            // with an empty string.
            packer->add(fldNumber(m, nv::u32_id(PACKED_ID)), FIELD_TAG_SUBTYPE);
            destroy(m);
        }
    }
    // The pointer is lent: the object's own reference keeps the packer alive, so it is valid as
    // long as the object is.
    IPacker* getPacker() override { return packer; }
    Reference<IPacker> packer;
};

// Overrides the two methods that other defaults lean on: getName answers with toString, and
// canRemove with canClone.
class Named : public CodeObject {
public:
    Named() : CodeObject(false) {}
    string toString() override { return string("ether1"); }
    bool canClone() override { return false; }
};

// An owner whose provider name is what the test looks for: an object's getType answers with it.
class Owner : public IObjectOwner {
public:
    void addListener(IObject*, EventListener*) override {}
    void removeListener(IObject*, EventListener*) override {}
    void commitChanges(IObject*, EventListener*) override {}
    void refreshObject(IObject*, uint32_t) override {}
    bool isReady() override { return true; }
    bool canChange() override { return true; }
    string getProviderName() override { return string("owner-name"); }
    void notifyChanged(IObject*) override {}
};

TEST(ObjectBase, Defaults)
{
    Reference<CodeObject> plain(new CodeObject(true));
    EXPECT_EQ(1, plain->getReferenceCount());
    EXPECT_FALSE(plain->hasID());
    // All bits set means that no id was given; getParentID uses the same value.
    EXPECT_EQ(0xFFFFFFFFu, plain->getID());
    EXPECT_EQ(nullptr, plain->getOwner());
    plain->setID(7);
    EXPECT_TRUE(plain->hasID());
    // Without an override the type id is the object's own id.
    EXPECT_EQ(7u, plain->getTypeId());
    // The cast gives the address of the producer base, which need not be that of the whole object,
    // so the expected pointer is converted too.
    EXPECT_EQ(static_cast<IWindowProducer*>(plain.get()), plain->cast(110));
    EXPECT_EQ(nullptr, plain->cast(1));
    EXPECT_EQ(nullptr, plain->cast(1004));
    EXPECT_STREQ("unknown", plain->getName().c_str());
    EXPECT_TRUE(plain->canRemove());
    EXPECT_EQ(0xFFFFFFFFu, plain->getParentID());

    // The characters are taken from the low byte up: 0x61 is 'a', 0x62 'b', 0x63 'c' and 0x64 'd'.
    plain->subtype = 0x64636261;
    EXPECT_STREQ("abcd", plain->getSubtype().c_str());
    // The two upper bytes are zero and still count, so the length is not found by looking for a
    // terminator.
    plain->subtype = 0x00006261;
    EXPECT_EQ(4u, plain->getSubtype().length()) << "always four characters";

    Reference<Named> named(new Named());
    EXPECT_STREQ("ether1", named->getName().c_str());
    EXPECT_FALSE(named->canRemove()) << "canRemove follows canClone";
    EXPECT_TRUE(named->getSubtype().empty());

    Owner owner;
    // The owner lives on the stack; this reference keeps its count from reaching zero while the
    // object uses it.
    owner.addRef();
    named->setOwner(&owner);
    EXPECT_STREQ("owner-name", named->getType().c_str());

    // An object with no packer at all must still answer getSubtype, with an empty string.
    PlaceholderObject head;
    EXPECT_EQ(nullptr, head.getPacker());
    EXPECT_TRUE(head.getSubtype().empty());
}

TEST(ObjectBase, TypeWithoutOwnerIsAnAssertion)
{
    // The statement runs in a child process, so its abort does not end the test run; the empty
    // pattern accepts any output.
    EXPECT_DEATH(
        {
            Named n;
            n.getType();
        },
        "");
}

class Service : public IService {
public:
    explicit Service(const char* s) : subtype(s) {}
    IBase* createWindow() override { return nullptr; }
    IBase* createWindow(void*) override { return nullptr; }
    string getType() override { return string("srvc"); }
    string getSubtype() override { return subtype; }
    unsigned int getTypeId() override { return 0; }
    string subtype;
};

TEST(ObjectBase, ServiceProducerComparesTheWholeSubtype)
{
    Service xy("xy"), x("x");
    // Neither direction may match on a common start: "x" does not find "xy", nor "xy" find "x".
    EXPECT_EQ(nullptr, xy.getProducer(string("x")));
    EXPECT_EQ(static_cast<IWindowProducer*>(&x), x.getProducer(string("x")));
    EXPECT_EQ(nullptr, x.getProducer(string("xy")));
    EXPECT_EQ(&x, castService(&x, 110));
    EXPECT_EQ(nullptr, castService(&x, 1005));
}

TEST(ContainerRegistries, FirstOfEqualPathsAnswersUntilItLeaves)
{
    // Two arrays with the same ids: a path is looked up by its contents, not by its address.
    const uint32_t a[] = {40, 2, 0xFFFFFFFF};
    const uint32_t b[] = {40, 2, 0xFFFFFFFF};
    // A leading part of a registered path is a different path.
    const uint32_t shorter[] = {40, 0xFFFFFFFF};
    // The test compares these pointers and never reads through them.
    ObjectMap* first = reinterpret_cast<ObjectMap*>(0x1000);
    ObjectMap* second = reinterpret_cast<ObjectMap*>(0x2000);
    registerObjectMap(first, a);
    registerObjectMap(second, b);
    EXPECT_EQ(first, getObjectMap(b));
    EXPECT_EQ(nullptr, getObjectMap(shorter));
    EXPECT_EQ(nullptr, getObjectHolder(a)) << "maps and holders are apart";
    unregisterObjectMap(second, a); // not this path's first: the first stays
    EXPECT_EQ(first, getObjectMap(a));
    registerObjectMap(second, b);
    unregisterObjectMap(first, a);
    EXPECT_EQ(second, getObjectMap(a));
    // The second map was registered twice, so it is taken out twice, which leaves the path empty.
    unregisterObjectMap(second, b);
    unregisterObjectMap(second, b);
    EXPECT_EQ(nullptr, getObjectMap(a));
}

// Buckets are made in the order the maps come, not in the order of their
// first ids: each is still found, and none once they left.
TEST(ContainerRegistries, MapsOfScatteredFirstIdsAreEachFound)
{
    const uint32_t count = 40;
    uint32_t paths[count][3];
    for (uint32_t i = 0; i < count; ++i) {
        // 37 shares no factor with the prime 101, so forty steps never repeat: 3000, 3037, 3074,
        // 3010 and so on.
        paths[i][0] = 3000 + (i * 37) % 101; // distinct, neither rising nor falling
        paths[i][1] = i;
        paths[i][2] = 0xFFFFFFFF;
        registerObjectMap(reinterpret_cast<ObjectMap*>(static_cast<uintptr_t>(0x1000 + 16 * i)), paths[i]);
    }
    for (uint32_t i = 0; i < count; ++i)
        EXPECT_EQ(reinterpret_cast<ObjectMap*>(static_cast<uintptr_t>(0x1000 + 16 * i)), getObjectMap(paths[i]))
            << paths[i][0];
    for (uint32_t i = 0; i < count; ++i)
        unregisterObjectMap(reinterpret_cast<ObjectMap*>(static_cast<uintptr_t>(0x1000 + 16 * i)), paths[i]);
    for (uint32_t i = 0; i < count; ++i)
        EXPECT_EQ(nullptr, getObjectMap(paths[i])) << paths[i][0];
}

// A container's provider name is its path's ids, then its kind's marker,
// each as packArray16 writes them (the names the lookups and the saved
// window lists use).
TEST(ContainerNames, ProviderNamesArePathIdsPackedAsSixteenBits)
{
    const uint32_t end = 0xFFFFFFFF;
    struct Case {
        uint32_t path[8];
    } cases[] = {
        {{end}},
        {{24, end}},
        {{24, 1, end}},
        {{0x12345, 0xFFFF, 0x10000, end}},
        {{1, 2, 3, 4, 5, 6, end}},
        {{1, 2, 3, 4, 5, 6, 7, end}}, // past the longest path: its first ids only
    };
    for (const Case& c : cases) {
        vector<unsigned int> ids;
        // The bound cuts the seven-id path to its first six, so that row expects the same names as
        // the one before it.
        for (uint32_t i = 0; i < MAX_PATH_IDS && c.path[i] != end; ++i)
            ids.add(c.path[i]);
        // Taken before the marker is added, because a map's name has none.
        const string map = packArray16(ids);
        ids.add(PROVIDER_HOLDER);
        const string holder = packArray16(ids);
        SCOPED_TRACE(ids.size());
        EXPECT_TRUE(mapProviderName(c.path) == map);
        EXPECT_TRUE(containerProviderName(c.path, PROVIDER_HOLDER) == holder);
    }
    EXPECT_TRUE(mapProviderName(nullptr).empty());
    // With no path just the marker is left, and one sixteen-bit value takes two characters.
    EXPECT_EQ(2u, containerProviderName(nullptr, PROVIDER_QUERY).length());
}

TEST(ContainerRegistries, HugeIdsAndLookupsGrowNothing)
{
    ContainerRegistry registry;
    // The id lies just below the terminator, so storage indexed by first id would be enormous.
    const uint32_t huge[] = {0xFFFFFFF0u, 0xFFFFFFFF};
    const uint32_t small[] = {3, 0xFFFFFFFF};
    const uint32_t other[] = {0x7FFFFFFF, 0xFFFFFFFF};
    int x = 0, y = 0;
    registry.add(&x, huge); // one bucket, not four thousand million
    registry.add(&y, small);
    EXPECT_EQ(&x, registry.find(huge));
    EXPECT_EQ(&y, registry.find(small));
    EXPECT_EQ(nullptr, registry.find(other));
    // Paths longer than the six ids never match.
    const uint32_t tooLong[] = {3, 1, 1, 1, 1, 1, 1, 1, 0xFFFFFFFF};
    // Shares its first id with the small path, yet must find neither that entry nor its own.
    registry.add(&x, tooLong);
    EXPECT_EQ(nullptr, registry.find(tooLong));
}

} // namespace
