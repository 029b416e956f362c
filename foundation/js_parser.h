#pragma once
// The reader of descriptor text: a JSON-like grammar with bare or quoted keys,
// strings in single or double quotes, unsigned decimal, octal and hexadecimal
// numbers and true/false as numbers. Text arrives in chunks of any size; the
// tree is built in an arena that the reader owns.
#include <stddef.h>
#include <stdint.h>

#include "foundation/jsnode.h"
#include "foundation/vector.h"

class JSParser {
public:
    enum State : uint32_t {
        STATE_OBJECT_START = 0, // right after "{"
        STATE_KEY = 1,
        STATE_VALUE = 2,
        STATE_ARRAY_START = 3, // right after "["
        STATE_AFTER_VALUE = 4, // "," or the closing bracket
        STATE_SINGLE_QUOTED = 5,
        STATE_DOUBLE_QUOTED = 6,
        STATE_NUMBER = 7,
        STATE_WORD = 8, // true or false
        STATE_DONE = 9,
        STATE_ERROR = 10,
    };

    JSParser();
    // Frees the arena: the tree does not outlive its reader.
    ~JSParser();

    // The reader is done when a value completes with no more than this many
    // containers open, the root counted (1 unless set before feeding).
    void setStopDepth(uint32_t depth) { stopDepth = depth; }

    // Makes a fresh reader stand inside a container of the given kind
    // (JSNode::JS_OBJECT or JSNode::JS_ARRAY) as if after one of its members, so
    // that the rest of a long list (",next,...]") can be read element by
    // element with stop depth 2. Answers false unless the reader is fresh.
    bool prime(uint32_t kind);

    // Reads a chunk. Answers the chunk's length when all of it was read, the
    // number of characters read when the document completed inside it, 0 when
    // the reader was already done and -1 on a syntax error (then and for every
    // later non-empty chunk).
    int feed(const char* text, int length);

    // The top-level value once done, else null.
    JSNode* root() const;
    // Ends a number or word that the text ends with, then answers root().
    JSNode* finish();
    // Frees every node and text; the reader can no longer be used.
    void freeArena();
    // Makes the reader fresh again, keeping its stop depth and its arena
    // blocks, so that a long run of documents or elements is read without a
    // new reader (and its allocations) for each. The previous tree is gone;
    // the blocks it outgrew the first one into are taken again, before the
    // heap is asked, by the next ones that need as much.
    bool reset();

    uint32_t getState() const { return state; }

private:
    JSParser(const JSParser&) = delete;
    JSParser& operator=(const JSParser&) = delete;

    struct Block {
        Block* next;
        size_t bytes; // data after the header
    };
    struct Container {
        JSNode* node;
        JSNode** link; // where the next child is hooked
    };

    bool addBlock(size_t dataBytes);
    size_t grownBlockBytes() const;
    void startRoot();
    JSNode* allocateNode();
    JSNode* allocateNodeInNewBlock();
    bool appendToken(const char* text, size_t length);
    bool moveToken(size_t extra);
    const char* closeToken(uint16_t& recorded);
    JSNode* makeNode(uint32_t kind, uint16_t textLength = 0);
    bool openContainer(uint32_t kind);
    void closeContainer();
    void complete();

    const unsigned char* readKey(const unsigned char* p, const unsigned char* end);
    const unsigned char* readString(const unsigned char* p, const unsigned char* end);
    const unsigned char* readNumber(const unsigned char* p, const unsigned char* end);
    const unsigned char* readWord(const unsigned char* p, const unsigned char* end);

    uint32_t state;

    Block* firstBlock;
    Block* currentBlock;
    // Blocks an earlier tree needed beyond the first: reused memory rather
    // than fresh heap blocks, which under the emulator cost fresh pages.
    Block* spareBlocks;
    char* writePosition;
    char* blockEnd;
    char* tokenStart;

    const char* pendingName;
    uint16_t pendingNameLength; // recorded form (JSNode::nameLength)
    bool escape;
    // The open token holds a zero byte: its text ends there for every reader
    // of it, so its length is recorded as not known. Cleared by closeToken.
    bool tokenHasZero;
    // The open containers are stack[0, depth); the vector only grows, so
    // opening and closing at depths already reached asks nothing of the heap.
    vector<Container> stack;
    uint32_t depth;
    void push(const Container& entry);
    Container& top() { return stack[depth - 1]; }
    uint32_t stopDepth;

    JSNode* rootNode;

    // Progress inside a key that may span chunks.
    enum KeyMode : unsigned char { KEY_NONE, KEY_BARE, KEY_SINGLE, KEY_DOUBLE, KEY_END };
    unsigned char keyMode;

    // Progress inside a number: base 0 while only a leading "0" was seen.
    uint32_t numberBase;
    uint32_t numberDigits;
    bool numberInvalid;
    bool numberOverflow;
    uint64_t numberValue;

    // Progress inside true/false.
    const char* word;
    uint32_t wordLength;
    bool wordInvalid;
};
