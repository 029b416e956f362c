/*
 * Exercises intrusive reference counting, lookup of interfaces by number and the heap block size
 * helpers. Small classes count their destructions, and the tests watch that counter and the
 * object's own count while Reference handles are copied, reassigned and dropped. The counter is
 * shared, so a test that reads it first sets it to zero.
 */
#include "foundation/base.h"

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

int destroyed = 0;

class Counted : public virtual IBase {
public:
    ~Counted() override { ++destroyed; }
};

class IShape : public virtual IBase {
public:
    enum { ID = 4711 };
    virtual int corners() = 0;
};

class IColoured : public virtual IBase {
public:
    enum { ID = 4712 };
    virtual int colour() = 0;
};

// Both interfaces inherit IBase virtually, so a Square has one IBase and with it one reference
// count.
class Square : public IShape, public IColoured {
public:
    ~Square() override { ++destroyed; }
    int corners() override { return 4; }
    int colour() override { return 7; }
    // The conversion to the interface type must come before the one to void*, because the two base
    // subobjects lie at different addresses. The caller has to cast the result back to that same
    // interface type.
    void* cast(unsigned int id) override
    {
        if (id == IShape::ID)
            return static_cast<IShape*>(this);
        if (id == IColoured::ID)
            return static_cast<IColoured*>(this);
        return IBase::cast(id);
    }
};

TEST(Counted, ReferenceLifetime)
{
    destroyed = 0;
    {
        Counted* object = new Counted;
        EXPECT_EQ(0, object->getReferenceCount());
        Reference<Counted> held(object);
        EXPECT_EQ(1, object->getReferenceCount());
        {
            // The copy adds a count and gives it back at the end of the inner block.
            Reference<Counted> copy(held);
            EXPECT_EQ(2, object->getReferenceCount());
        }
        EXPECT_EQ(1, object->getReferenceCount());
        // Assigning the object already held neither destroys nor recounts it.
        held = object;
        EXPECT_EQ(1, object->getReferenceCount());
        held = held;
        EXPECT_EQ(0, destroyed);
        EXPECT_EQ(1, object->getReferenceCount());
    }
    EXPECT_EQ(1, destroyed);
}

TEST(Counted, AssignmentReleasesTheOldObject)
{
    destroyed = 0;
    Reference<Counted> held(new Counted);
    // The new object is held and the old one released, so one destruction is seen at once.
    held = new Counted;
    EXPECT_EQ(1, destroyed);
    held = nullptr;
    EXPECT_EQ(2, destroyed);
    EXPECT_TRUE(held.get() == nullptr);
}

TEST(Counted, ReleasingANeverReferencedObjectDestroysIt)
{
    destroyed = 0;
    Counted* object = new Counted;
    // The count is still 0 here, and release must destroy the object rather than go below zero
    // unnoticed.
    object->release();
    EXPECT_EQ(1, destroyed);
}

TEST(Counted, CastAnswersOnlyImplementedInterfaces)
{
    destroyed = 0;
    Reference<Counted> plain(new Counted);
    for (unsigned int id : {0u, 1u, 109u, 200u, 0xFFFFFFFFu})
        EXPECT_EQ(nullptr, plain->cast(id)) << id;

    Reference<IShape> shape(new Square);
    IColoured* coloured = static_cast<IColoured*>(shape->cast(IColoured::ID));
    ASSERT_NE(nullptr, coloured);
    EXPECT_EQ(7, coloured->colour());
    EXPECT_EQ(static_cast<IShape*>(shape), shape->cast(IShape::ID));
    EXPECT_EQ(nullptr, shape->cast(1));
    // One count shared by both interfaces.
    Reference<IColoured> second(coloured);
    // One count for each of the two handles: cast itself has added none.
    EXPECT_EQ(2, shape->getReferenceCount());
    shape = nullptr;
    EXPECT_EQ(0, destroyed);
    second = nullptr;
    EXPECT_EQ(1, destroyed);
}

TEST(Counted, FunctionLocalStaticIsBuiltOnce)
{
    static int built = 0;
    struct Once {
        Once() { ++built; }
    };
    for (int i = 0; i < 3; ++i) {
        static Once once;
        (void)once;
    }
    EXPECT_EQ(1, built);
}

TEST(HeapBlock, SizeAndEnd)
{
    EXPECT_EQ(0u, heapBlockSize(nullptr));
    EXPECT_EQ(nullptr, heapBlockEnd(nullptr));
    void* block = malloc(40);
    // The size asked for is expected, not a rounded-up capacity.
    EXPECT_EQ(40u, heapBlockSize(block));
    EXPECT_EQ(static_cast<char*>(block) + 40, heapBlockEnd(block));
    free(block);
}

} // namespace
