// Element buffers: aligned for any element, made and destroyed through the
// accessor.
#include "kwt/view/element_buffer.h"

#include "views/accessor.h"

#include <gtest/gtest.h>

#include <stdint.h>

namespace {

// Elements of the given size that record their construction.
class CountingAccessor : public IAccessor {
public:
    explicit CountingAccessor(unsigned int size) : size(size) {}
    unsigned int elementSize() override { return size; }
    void initElement(void* e) override
    {
        ++made;
        last = e;
    }
    void destroyElement(void*) override { ++destroyed; }
    unsigned int count(const void*) override { return 0; }
    void get(const void*, unsigned int, void*) override {}
    void clear(void*) override {}
    void add(void*, const void*) override {}
    unsigned int size;
    int made = 0, destroyed = 0;
    void* last = nullptr;
};

TEST(ElementBufferTest, AlignedForAnyElementAndDestroyedOnce)
{
    for (unsigned int size : {0u, 1u, 4u, 12u, 16u, 40u}) {
        Reference<CountingAccessor> a(new CountingAccessor(size));
        for (int i = 0; i < 8; ++i) {
            ElementBuffer b(a.get());
            EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(b.get()) % alignof(max_align_t)) << size;
            EXPECT_EQ(b.get(), a->last);
            // A double or a 64-bit number fits at the start of any buffer.
            if (size >= 8)
                *static_cast<double*>(b.get()) = 1.5;
        }
        EXPECT_EQ(8, a->made);
        EXPECT_EQ(8, a->destroyed);
    }
}

} // namespace
