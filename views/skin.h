#pragma once
// One entry of the user's skin: display overrides for a launcher group,
// service, descriptor type, tab, field or command, and its named sub-entries.
// Lookups never fail: a name the skin does not mention gives the shared empty
// entry, which changes nothing.
#include <stdint.h>

#include "foundation/string.h"
#include "foundation/tree.h"
#include "foundation/vector.h"

class Skin {
public:
    Skin();
    // Frees the subtree without recursion, so a deep tree cannot exhaust
    // the stack.
    ~Skin();

    // The entry for a key below this one: follows the scope links to the
    // entry that has none and searches its children; the empty entry when
    // there is no such child. Never null.
    Skin* lookup(const string& key);
    // The same for a text (null is the empty key); makes no copy of it when
    // the entry searched has no children, as most have.
    Skin* lookup(const char* key);
    // Makes lookups on this entry descend into its own child of the key, or
    // search this entry again when it has no such child.
    void enter(const string& key);
    void clearScope() { scope = nullptr; }

    const string& nameOr(const string& fallback) const { return name.empty() ? fallback : name; }
    const string& titleOr(const string& fallback) const { return title.empty() ? fallback : title; }
    const string& tabOr(const string& fallback) const { return tab.empty() ? fallback : tab; }

    // Writes the entry and its subtree to the log, indented by the spaces.
    void dump(unsigned int indent) const;

    // This entry's own child of the key, or null.
    Skin* child(const string& key) const;
    // The child of the key, made empty when there is none yet.
    Skin* addChild(const string& key);
    // The commands entry, made empty when there is none yet.
    Skin* addCommands();
    uint32_t childCount() const { return children.size(); }
    // Walks the children in key order: the first position, then each next
    // one; null after the last.
    TreeNode* firstChild() const;
    TreeNode* nextChild(TreeNode* position) const;
    static const string& keyAt(TreeNode* position);
    static Skin* entryAt(TreeNode* position);

    string name;  // replacement caption; empty keeps the descriptor's
    string title; // replacement window title (from the "&" object)
    string tab;   // caption of a tab page that starts here
    string note;
    bool ro;
    bool separator;
    bool hidden;
    bool show;
    Skin* commands; // owned; null until the first command entry
    Skin* scope;    // one of the children, or null; not owned

private:
    // An entry holds a tree and an owned commands entry: copying would share
    // or lose them, so entries are never copied.
    Skin(const Skin&) = delete;
    // The entry that a lookup on this one searches.
    Skin* scoped();
    Skin& operator=(const Skin&) = delete;

    tree children; // key text -> child, held by value in the tree's nodes
};

// The static empty entry: every lookup's answer when nothing is found.
Skin* emptySkin();
// The current skin: the empty entry until a skin is loaded.
Skin* currentSkin();
// lookup on the current skin.
Skin* lookupSkin(const string& key);

// Reads a skin text and makes it the current skin. A text that does not read
// logs "!!! ERROR PARSING SKIN" and the text, and leaves an empty skin current.
// Earlier trees stay allocated: descriptor types keep pointers into them.
void loadSkin(const vector<unsigned char>& text);
// Reads a skin text into a new tree that the caller owns, without making it
// current or writing to the log; an unreadable text gives an empty entry.
Skin* readSkin(const unsigned char* text, uint32_t length);
