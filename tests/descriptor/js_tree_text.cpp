/*
 * Writes a descriptor tree as one line of printable text, so that two trees can be compared as
 * strings. treeText starts the recursion in write, which puts a node's name before its value and
 * follows the list of children through next; names and texts both pass through quote. A null tree
 * gives an empty string.
 */
#include "tests/descriptor/js_tree_text.h"

#include <stdio.h>

namespace {

void quote(std::string& out, const char* text)
{
    out += '\'';
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // Escaping the quote and the backslash as well keeps the text unambiguous: a quote inside
        // a value cannot look like its end.
        if (*p < 0x20 || *p >= 0x7F || *p == '\'' || *p == '\\') {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02X", *p);
            out += hex;
        } else {
            out += static_cast<char>(*p);
        }
    }
    out += '\'';
}

void write(std::string& out, const JSNode* node)
{
    if (node->name) {
        quote(out, node->name);
        out += ':';
    }
    switch (node->kind) {
    case JSNode::JS_NUMBER: out += std::to_string(node->value.number); break;
    case JSNode::JS_STRING: quote(out, node->value.text); break;
    case JSNode::JS_OBJECT:
    case JSNode::JS_ARRAY:
    case JSNode::JS_ROOT:
        out += node->kind == JSNode::JS_OBJECT ? '{' : node->kind == JSNode::JS_ARRAY ? '[' : '<';
        for (const JSNode* child = node->value.child; child; child = child->next) {
            write(out, child);
            if (child->next)
                out += ',';
        }
        out += node->kind == JSNode::JS_OBJECT ? '}' : node->kind == JSNode::JS_ARRAY ? ']' : '>';
        break;
    // Shows an unexpected kind in the text, so a comparison fails visibly.
    default: out += "?kind" + std::to_string(node->kind);
    }
}

} // namespace

std::string treeText(const JSNode* node)
{
    std::string out;
    if (node)
        write(out, node);
    return out;
}
