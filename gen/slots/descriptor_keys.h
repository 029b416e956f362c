#pragma once
// Reading the keys of a descriptor node. Keys are compared in full, children
// are read in order so a later duplicate wins, and a value of the wrong kind
// takes the key's default.
#include <stdint.h>
#include <string.h>

#include "foundation/jsnode.h"
#include "foundation/shared_text.h"

// The first child of an object or array node; null for the other kinds.
// Inline: every reader of a slot, type or condition starts its walk here.
inline const JSNode* firstChild(const JSNode* node)
{
    if (!node || (node->kind != JSNode::JS_OBJECT && node->kind != JSNode::JS_ARRAY))
        return nullptr;
    return node->value.child;
}
// The first key a slot's levels read: the first child of a slot node, or
// the one after it when that is the "type" key. The factory read "type" to
// pick the kind, and no level reads it; as the node's first key (where every
// slot node puts it) it would otherwise fall through every level's chain of
// keys, at every slot. Later "type" keys still go to the levels, which
// ignore them. A map's and an item's reader start here too.
// Out of line: some eighty walks start here.
const JSNode* firstSlotKey(const JSNode* node);
// Whether the child's key is the literal key. Inline, the length first: a
// slot's setup walks a chain of these for each child, most keys differ from
// most names in their length or first bytes, and the reader recorded the
// name's length (JSNode::hasName). A key known only at run time takes
// matchesKey: a template on the literal's size is not chosen for a pointer.
template <size_t N> inline bool isKey(const JSNode* child, const char (&key)[N]) { return child->hasName(key); }
// The same for a key that is not a literal: first letters first.
inline bool matchesKey(const JSNode* child, const char* key)
{
    const char* name = child->name;
    if (!name || name[0] != key[0])
        return false;
    if (key[0] == '\0')
        return true;
    // Keys of one slot often share a first letter ("name", "nonpublic").
    if (name[1] != key[1])
        return false;
    return key[1] == '\0' || strcmp(name + 2, key + 2) == 0;
}
// The child from c on (c itself included) whose key is key, or null. A kind
// that makes child slots reads its other keys in its levels' walk, notes
// its first child key there and makes the children from it after the walk:
// their refusal lines then follow the levels' and see the node's last name,
// as when the kind walked the node a second time.
template <size_t N> inline const JSNode* keyFrom(const JSNode* c, const char (&key)[N])
{
    while (c && !isKey(c, key))
        c = c->next;
    return c;
}
// Flags: the lowest bit of a number (1 and 3 true, 2 false), or any nonzero
// number; false for every other kind.
bool lowBitFlag(const JSNode* child);
bool nonZeroFlag(const JSNode* child);
// A malloc'd copy of a C text (null for null): texts that slots and
// conditions own, whoever gave them.
char* copyText(const char* text);
// A malloc'd copy of a text node's text; null for every other kind.
char* textCopy(const JSNode* child);
// Replaces an owned text (freed with free) by a copy of a text node.
void replaceText(const char*& owned, const JSNode* child);
// The same for a shared text (foundation/shared_text.h): the text node's
// copy, or null for every other kind. Inline: tens of thousands a load.
// The text's length comes from the reader's record where it has one.
inline void replaceSharedText(const char*& owned, const JSNode* child)
{
    if (child->kind == JSNode::JS_STRING)
        replaceSharedText(owned, child->value.text, child->textSize());
    else
        replaceSharedText(owned, nullptr, 0);
}
// A field id key: a text of the type letter followed by 1 to 8 hexadecimal
// digits ("u1a" is the u32 field 0x1a). False for any other node or letter.
bool fieldIdKey(const JSNode* child, char letter, uint32_t& id);
// A number key's value as u32, or the default for any other kind.
uint32_t numberKey(const JSNode* child, uint32_t otherwise);

// The two field ids of a slot bound to two fields, each under its own key
// and type letter. The slot binds only when both came: with one of them it
// stays unbound and its type refuses it. A kind of one field, or of a
// second it may do without, reads them the same way (secondKey null: one).
class FieldIdPair {
public:
    // Inline: the keys are literals, whose lengths then cost nothing.
    FieldIdPair(const char* firstKey_, char firstLetter_, const char* secondKey_, char secondLetter_)
        : first(0), second(0), firstKey(firstKey_), secondKey(secondKey_), firstLength(strlen(firstKey_)),
          secondLength(secondKey_ ? strlen(secondKey_) : 0), firstLetter(firstLetter_), secondLetter(secondLetter_),
          haveFirst(false), haveSecond(false)
    {
    }
    // True when the child is either key with its letter; its id is kept.
    // Out of line: inline, each of the kinds that read a pair held a copy,
    // each read from the second level again at its slots.
    bool read(const JSNode* child);
    bool complete() const { return haveFirst && haveSecond; }
    bool hasFirst() const { return haveFirst; }
    bool hasSecond() const { return haveSecond; }

    uint32_t first;
    uint32_t second;

private:
    const char* firstKey;
    const char* secondKey;
    size_t firstLength;
    size_t secondLength;
    char firstLetter;
    char secondLetter;
    bool haveFirst;
    bool haveSecond;
};
