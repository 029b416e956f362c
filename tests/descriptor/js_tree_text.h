#pragma once
// A canonical text of a descriptor tree, for comparing trees in tests and
// fuzz targets.
#include "foundation/js_parser.h"

#include <string>

std::string treeText(const JSNode* node);

// Feeds the text in chunks whose lengths come from the callback (0 = the rest)
// and answers the tree's text, "error" or "open", followed by "@" and the
// number of characters read.
template <class NextChunk>
std::string parseInChunks(const std::string& text, NextChunk nextChunk, uint32_t stopDepth = 1)
{
    JSParser parser;
    parser.setStopDepth(stopDepth);
    size_t at = 0;
    bool error = false;
    while (at < text.size()) {
        size_t n = nextChunk();
        if (n == 0 || n > text.size() - at)
            n = text.size() - at;
        int read = parser.feed(text.data() + at, static_cast<int>(n));
        if (read < 0) {
            error = true;
            break;
        }
        at += static_cast<size_t>(read);
        if (static_cast<size_t>(read) < n || parser.getState() == JSParser::STATE_DONE)
            break;
    }
    if (error)
        return "error";
    const JSNode* root = parser.finish();
    if (parser.getState() == JSParser::STATE_ERROR)
        return "error";
    return (root ? treeText(root) : std::string("open")) + "@" + std::to_string(at);
}
