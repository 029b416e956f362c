// What crosses into the older host keeps the i686 layout the host was built
// against: three-pointer texts and vectors, the record's handle and body,
// and a formatting state without a table pointer.
#include <stddef.h>

#include "plugins/wavor2/support/message.h"
#include "plugins/wavor2/support/ostream.h"

WAVOR2_BEGIN

#if defined(__i386__)
static_assert(sizeof(string) == 12, "string: begin, end, capacity end");
static_assert(sizeof(vector<uint32_t>) == 12, "vector: begin, end, capacity end");
static_assert(sizeof(nv::message) == 4, "the record is one body pointer");
static_assert(sizeof(nv::fieldNode) == 8, "list node head: key, next");
static_assert(offsetof(nv::messageBody, u32s) == 4, "the u32 table follows the bool table pointer");
static_assert(offsetof(nv::messageBody, inlineBoolKey) == 24, "inline bool after the lists");
static_assert(offsetof(nv::messageBody, refs) == 36, "count after the pass-through bytes");
static_assert(sizeof(nv::messageBody) == 44, "body size");
static_assert(sizeof(ios) == 32, "the older formatting state has no table pointer");
#endif

WAVOR2_END
