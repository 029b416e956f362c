#include <gtest/gtest.h>

#include <stdint.h>
#include <string.h>

#include "kwt/clipboard/handle_bytes.h"

namespace {

TEST(HandleBytes, RoundTripInThePointerWidthOfTheBuild)
{
    uintptr_t handles[] = {0, 1, 0x12345678u, static_cast<uintptr_t>(-1)};
    for (uintptr_t handle : handles) {
        unsigned char bytes[HANDLE_BYTES];
        encodeHandleBytes(handle, bytes);
        uintptr_t back = 0;
        ASSERT_TRUE(decodeHandleBytes(bytes, HANDLE_BYTES, &back));
        EXPECT_EQ(back, handle);
    }
}

// A block from a build of the other width, or cut or padded, names no window
// of this build, even when its first bytes would.
TEST(HandleBytes, BlocksOfAnyOtherSizeAreRefused)
{
    unsigned char bytes[16];
    memset(bytes, 0, sizeof bytes);
    bytes[0] = 0x42;
    size_t otherWidth = HANDLE_BYTES == 8 ? 4 : 8;
    size_t sizes[] = {0, 1, otherWidth, HANDLE_BYTES + 1, sizeof bytes};
    for (size_t size : sizes) {
        uintptr_t handle = 7;
        EXPECT_FALSE(decodeHandleBytes(bytes, size, &handle)) << size;
        EXPECT_EQ(handle, 7u) << size;
    }
    uintptr_t handle = 7;
    EXPECT_FALSE(decodeHandleBytes(nullptr, HANDLE_BYTES, &handle));
}

} // namespace
