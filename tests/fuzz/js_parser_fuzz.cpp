// Descriptor text from anywhere: the reader must not fault, and the tree it
// builds must not depend on how the text is cut into chunks.
#include "foundation/js_parser.h"
#include "tests/descriptor/js_tree_text.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

namespace {

void touch(const JSNode* node)
{
    // Walk iteratively over siblings, recursively into children: depth is
    // bounded by the fuzzer's input length.
    for (; node; node = node->next) {
        // A recorded length is the one a reader of the text would measure.
        if (node->nameLength && (!node->name || strlen(node->name) != node->nameLength))
            abort();
        if (node->textLength && (node->kind != JSNode::JS_STRING || strlen(node->value.text) != node->textLength))
            abort();
        if (char* copy = node->dupString()) {
            if (!node->equals(copy))
                abort();
            free(copy);
        }
        node->asInt(0);
        node->asValue(0);
        if (node->kind == JSNode::JS_OBJECT || node->kind == JSNode::JS_ARRAY)
            touch(node->value.child);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    uint32_t stopDepth = 1 + (data[0] & 1);
    uint32_t seed = data[1] | 1u;
    std::string text(reinterpret_cast<const char*>(data + 2), size - 2);

    std::string whole = parseInChunks(
        text, [] { return size_t(0); }, stopDepth);
    std::string bytewise = parseInChunks(
        text, [] { return size_t(1); }, stopDepth);
    std::string chunked = parseInChunks(
        text,
        [&seed] {
            seed = seed * 1103515245u + 12345u;
            return size_t(1 + (seed >> 16) % 13);
        },
        stopDepth);
    if (whole != bytewise || whole != chunked)
        abort();

    JSParser parser;
    parser.setStopDepth(stopDepth);
    if (parser.feed(text.data(), static_cast<int>(text.size())) >= 0)
        touch(parser.finish());
    return 0;
}
