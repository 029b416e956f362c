/*
 * Turns a bracket-free pattern into a tree and pushes sets of text positions through it, so no
 * backtracking is needed. Parser builds the tree by recursive descent; ends then takes the
 * positions where a node may start and returns those where it can stop, calling repeat for loops.
 * referenceMatch starts the root at every offset of the text, which makes the search unanchored,
 * and reports a match when at least one end position survives.
 */
#include "tests/regex/regex_reference.h"

#include <bitset>
#include <memory>
#include <set>
#include <vector>

namespace {

struct Node {
    enum Kind { BYTES, BOL, EOL, SEQUENCE, CHOICE, OPTIONAL, STAR, PLUS } kind;
    std::bitset<256> bytes;
    std::vector<std::unique_ptr<Node>> parts;
};

using NodePtr = std::unique_ptr<Node>;

NodePtr make(Node::Kind kind)
{
    NodePtr n(new Node);
    n->kind = kind;
    return n;
}

struct Parser {
    const std::string& pattern;
    size_t p = 0;

    // Parses up to a ')' or the end of the pattern without consuming the ')', so the caller must
    // check where p stopped. "a|b" becomes a CHOICE of two SEQUENCE nodes; an empty branch, as in
    // "(a|)", stays as a SEQUENCE with no parts.
    bool alternation(NodePtr& out)
    {
        out = make(Node::CHOICE);
        NodePtr sequence = make(Node::SEQUENCE);
        while (p < pattern.size() && pattern[p] != ')') {
            if (pattern[p] == '|') {
                ++p;
                out->parts.push_back(std::move(sequence));
                sequence = make(Node::SEQUENCE);
                continue;
            }
            NodePtr atom;
            unsigned char c = static_cast<unsigned char>(pattern[p++]);
            // Only a bare '[' ends up here: the escape branch below reads its own second byte, so
            // "\[" is still a literal.
            if (c == '[')
                return false;
            if (c == '(') {
                if (!alternation(atom) || p >= pattern.size() || pattern[p] != ')')
                    return false;
                ++p;
            } else if (c == '.') {
                atom = make(Node::BYTES);
                atom->bytes.set();
            } else if (c == '^') {
                atom = make(Node::BOL);
            } else if (c == '$') {
                atom = make(Node::EOL);
            } else {
                if (c == '\\') {
                    if (p >= pattern.size())
                        return false;
                    c = static_cast<unsigned char>(pattern[p++]);
                }
                atom = make(Node::BYTES);
                atom->bytes.set(c);
            }
            // One quantifier is taken per atom. In "a**" the second '*' therefore starts the next
            // turn of the loop and becomes a literal byte, just like the leading one in "*a".
            if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == '*' || pattern[p] == '+')) {
                char q = pattern[p++];
                NodePtr wrapped = make(q == '?' ? Node::OPTIONAL : q == '*' ? Node::STAR : Node::PLUS);
                wrapped->parts.push_back(std::move(atom));
                atom = std::move(wrapped);
            }
            sequence->parts.push_back(std::move(atom));
        }
        out->parts.push_back(std::move(sequence));
        return true;
    }
};

using Positions = std::set<size_t>;

Positions ends(const Node& node, const Positions& from, const std::string& text);

// Collects what zero or more passes of body can reach. Only positions not seen before enter the
// next round, so a body that can match nothing, as in "(a*)*", adds no new position and the loop
// ends.
Positions repeat(const Node& body, Positions reached, const std::string& text)
{
    Positions frontier = reached;
    while (!frontier.empty()) {
        Positions next;
        for (size_t e : ends(body, frontier, text))
            if (reached.insert(e).second)
                next.insert(e);
        frontier = next;
    }
    return reached;
}

Positions ends(const Node& node, const Positions& from, const std::string& text)
{
    Positions out;
    switch (node.kind) {
    case Node::BYTES:
        for (size_t i : from)
            if (i < text.size() && node.bytes.test(static_cast<unsigned char>(text[i])))
                out.insert(i + 1);
        break;
    case Node::BOL:
        if (from.count(0))
            out.insert(0);
        break;
    case Node::EOL:
        if (from.count(text.size()))
            out.insert(text.size());
        break;
    case Node::SEQUENCE:
        // With no parts the start positions pass through unchanged, which is how an empty pattern
        // or branch matches the empty string.
        out = from;
        for (const NodePtr& part : node.parts)
            out = ends(*part, out, text);
        break;
    case Node::CHOICE:
        for (const NodePtr& part : node.parts)
            for (size_t e : ends(*part, from, text))
                out.insert(e);
        break;
    case Node::OPTIONAL:
        out = ends(*node.parts[0], from, text);
        out.insert(from.begin(), from.end());
        break;
    case Node::STAR: out = repeat(*node.parts[0], from, text); break;
    // One compulsory pass comes first, and its end positions seed the repetition; STAR seeds it
    // with the start positions instead.
    case Node::PLUS: out = repeat(*node.parts[0], ends(*node.parts[0], from, text), text); break;
    }
    return out;
}

} // namespace

int referenceMatch(const std::string& pattern, const std::string& text)
{
    Parser parser{pattern};
    NodePtr root;
    // A stray ')' makes the top-level call stop early yet return true, so "a)" is recognised as
    // invalid only because p is 1 and not 2.
    if (!parser.alternation(root) || parser.p != pattern.size())
        return -1;
    Positions starts;
    // The offset just past the last byte is included, so "$" and empty patterns have a place to
    // match even in an empty text.
    for (size_t i = 0; i <= text.size(); ++i)
        starts.insert(i);
    return ends(*root, starts, text).empty() ? 0 : 1;
}
