// loadSkin and the reader of skin texts.
//
// Invariants: the text is outside data, read by the descriptor text reader
// inside its length; this reader walks the node tree with an explicit stack
// (no recursion), reads texts only as the zero-terminated texts the reader
// made, and ignores members it cannot use. Nothing in a skin text ends the
// program.
#include "views/skin.h"

#include "foundation/js_parser.h"
#include "foundation/stream.h"

#include <string.h>

namespace {

Skin* current = nullptr;
// Every tree loaded so far: descriptor types keep pointers into them. The
// list itself is never destroyed, so the trees stay reachable to the end.
vector<Skin*>& loadedSkins()
{
    static vector<Skin*>* skins = new vector<Skin*>();
    return *skins;
}

bool isContainer(const JSNode* n) { return n->kind == JSNode::JS_OBJECT || n->kind == JSNode::JS_ARRAY; }

// The key's first four bytes, a shorter key padded with zero bytes.
bool samePrefix(const char* key, const char* known)
{
    for (uint32_t i = 0; i < 4; ++i) {
        if (key[i] != known[i])
            return false;
        if (!key[i])
            return true;
    }
    return true;
}

enum KeyKind {
    KEY_CHILD,
    KEY_IGNORED, // shares its first four bytes with a known key but is not it
    KEY_NAME,
    KEY_NOTE,
    KEY_TAB,
    KEY_RO,
    KEY_SEPARATOR,
    KEY_SHOW,
    KEY_COMMANDS,
};

KeyKind classify(const char* key)
{
    static const struct {
        const char* text;
        KeyKind kind;
    } prefixed[] = {{"name", KEY_NAME}, {"note", KEY_NOTE}, {"show", KEY_SHOW}, {"separator", KEY_SEPARATOR}};
    for (const auto& k : prefixed) {
        if (samePrefix(key, k.text))
            return strcmp(key, k.text) == 0 ? k.kind : KEY_IGNORED;
    }
    if (strcmp(key, "ro") == 0)
        return KEY_RO;
    if (strcmp(key, "tab") == 0)
        return KEY_TAB;
    if (strcmp(key, "&") == 0)
        return KEY_COMMANDS;
    return KEY_CHILD;
}

// What is left to read of one object or array, and where it goes.
struct Frame {
    const JSNode* member; // the next member to read
    Skin* entry;
    bool commands; // the members of an "&" object of the entry
};

class SkinReader {
public:
    void read(const JSNode* root, Skin* into)
    {
        stack.add(Frame{root->value.child, into, false});
        while (!stack.empty()) {
            Frame& top = stack.back();
            const JSNode* m = top.member;
            if (!m) {
                stack.pop_back();
                continue;
            }
            top.member = m->next;
            // Copies: reading may grow the stack and move the frame.
            Skin* entry = top.entry;
            bool commands = top.commands;
            const char* key = m->name ? m->name : "";
            if (commands)
                readCommandMember(entry, key, m);
            else
                readMember(entry, key, m);
        }
    }

private:
    void readMember(Skin* entry, const char* key, const JSNode* m)
    {
        bool isText = m->kind == JSNode::JS_STRING;
        bool isNumber = m->kind == JSNode::JS_NUMBER;
        switch (classify(key)) {
        case KEY_IGNORED: return;
        case KEY_NAME:
            if (isText)
                entry->name = m->value.text;
            return;
        case KEY_NOTE:
            if (isText)
                entry->note = m->value.text;
            return;
        case KEY_TAB:
            if (isText)
                entry->tab = m->value.text;
            return;
        case KEY_RO:
            if (isNumber && m->value.number)
                entry->ro = true;
            return;
        case KEY_SEPARATOR:
            if (isNumber && m->value.number)
                entry->separator = true;
            return;
        case KEY_SHOW:
            if (isNumber && m->value.number)
                entry->show = true;
            return;
        case KEY_COMMANDS:
            if (isContainer(m))
                stack.add(Frame{m->value.child, entry, true});
            return;
        case KEY_CHILD: readChild(entry, key, m); return;
        }
    }

    void readCommandMember(Skin* entry, const char* key, const JSNode* m)
    {
        if (samePrefix(key, "title")) {
            if (strcmp(key, "title") == 0 && m->kind == JSNode::JS_STRING)
                entry->title = m->value.text;
            return;
        }
        readChild(entry->addCommands(), key, m);
    }

    // An object or array is read into the child; a number or boolean hides
    // it; a text only makes it.
    void readChild(Skin* parent, const char* key, const JSNode* m)
    {
        if (!isContainer(m) && m->kind != JSNode::JS_NUMBER && m->kind != JSNode::JS_STRING)
            return;
        Skin* child = parent->addChild(string(key));
        if (isContainer(m))
            stack.add(Frame{m->value.child, child, false});
        else if (m->kind == JSNode::JS_NUMBER)
            child->hidden = true;
    }

    vector<Frame> stack;
};

// Feeds the whole text; the reader takes at most an int's worth at a time.
bool feedAll(JSParser& parser, const unsigned char* text, uint32_t length)
{
    const uint32_t CHUNK = 1u << 30;
    for (uint32_t at = 0; at < length;) {
        uint32_t n = length - at < CHUNK ? length - at : CHUNK;
        int fed = parser.feed(reinterpret_cast<const char*>(text + at), static_cast<int>(n));
        if (fed < 0)
            return false;
        if (static_cast<uint32_t>(fed) < n)
            break; // the document ended inside the chunk
        at += n;
    }
    return parser.getState() != JSParser::STATE_ERROR;
}

// Reads the text into a new entry; answers whether a tree was read into it.
bool readInto(const unsigned char* text, uint32_t length, Skin* into, bool* syntaxError)
{
    JSParser parser;
    *syntaxError = !feedAll(parser, text, length);
    const JSNode* root = *syntaxError ? nullptr : parser.finish();
    if (!root || !isContainer(root))
        return false;
    SkinReader().read(root, into);
    return true;
}

} // namespace

Skin* currentSkin() { return current ? current : emptySkin(); }

Skin* lookupSkin(const string& key) { return currentSkin()->lookup(key); }

Skin* readSkin(const unsigned char* text, uint32_t length)
{
    Skin* skin = new Skin();
    bool syntaxError = false;
    readInto(text, length, skin, &syntaxError);
    return skin;
}

void loadSkin(const vector<unsigned char>& text)
{
    Skin* skin = new Skin();
    bool syntaxError = false;
    bool read = readInto(text.data(), text.size(), skin, &syntaxError);
    if (syntaxError) {
        logStream << "!!! ERROR PARSING SKIN" << endl;
        logStream << "SKIN:\n" << textref(reinterpret_cast<const char*>(text.data()), text.size()) << endl;
    }
    loadedSkins().add(skin);
    current = skin;
    if (read)
        skin->dump(0);
}
