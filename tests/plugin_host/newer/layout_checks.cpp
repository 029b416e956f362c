// The i686 layouts that the host shares with the plug-ins, checked where a
// plug-in DLL is compiled: a mismatch fails the build.
#include "plugins/common/message_node.h"
#include "plugins/host/quenlib.h"

#if defined(ZV_PLUGIN_DLL) && defined(__i386__)
// A pointer takes 4 bytes on i686, so three of them make 12.
static_assert(sizeof(string) == 12, "string: begin, end, capacity end");
static_assert(sizeof(vector<unsigned int>) == 12 && sizeof(byte_vector) == 12, "vector: three pointers");
static_assert(sizeof(nv::message) == 4, "a record is one pointer to its body");
static_assert(sizeof(nv::fieldEntry) == 8 && sizeof(nv::fieldTable) == 12, "field table: entries, size, used");
// Offsets are checked as well as sizes because swapping two fields of equal size would leave the
// total unchanged. The step from 4 to 16 leaves 12 bytes for u32s.
static_assert(offsetof(nv::messageBody, bools) == 0 && offsetof(nv::messageBody, u32s) == 4 &&
                  offsetof(nv::messageBody, singles) == 16 && offsetof(nv::messageBody, arrays) == 20 &&
                  offsetof(nv::messageBody, inlineBoolKey) == 24 && offsetof(nv::messageBody, inlineBoolValue) == 28 &&
                  offsetof(nv::messageBody, passThrough) == 32 && offsetof(nv::messageBody, refs) == 36 &&
                  offsetof(nv::messageBody, handedOut) == 40,
              "record body in the host's order");
static_assert(sizeof(nv::fieldNode) == 8, "list node head: key, next");
// Each total is the 8-byte head plus the value: 8 + 8, 8 + 16 and 8 + 12.
static_assert(sizeof(nv::valueNode<uint64_t>) == 16 && sizeof(nv::valueNode<nv::addr6>) == 24 &&
                  sizeof(nv::valueNode<string>) == 20,
              "list node value right after key and next");
// 4 + 4 bytes; a field added here would move the members of derived classes.
static_assert(sizeof(IBase) == 8, "counted base: table pointer and count");
#endif
