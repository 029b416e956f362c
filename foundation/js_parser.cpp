#include "foundation/js_parser.h"

#include <stdlib.h>
#include <string.h>

// Invariants kept while reading untrusted text:
// - every byte is looked at once, inside [p, end) of the chunk; no length in
//   the text is trusted, and no token is ever read past its collected bytes;
// - a token lies in one piece between tokenStart and writePosition, inside the
//   current block; texts are closed with 1-4 zero bytes;
// - nesting lives in the container stack, never on the call stack.

namespace {

const size_t BLOCK_BYTES = 4092;
// Later blocks double up to this size, so a large document costs a few dozen
// allocations rather than one per 4 KiB of tree.
const size_t LARGEST_GROWN_BLOCK = 65536 - 16;
// Containers open at once before the stack asks the heap again.
const uint32_t FIRST_STACK_DEPTH = 16;

enum CharClass : uint16_t {
    SPACE = 1, // the C library's white space
    ALNUM = 2, // bare key characters
    DIGIT = 4,
    HEX = 8,
    LOWER = 16,
    SINGLE_STOP = 32,      // ends a run inside a '...' string
    DOUBLE_STOP = 64,      // ends a run inside a "..." string
    SINGLE_KEY_STOP = 128, // ends a run inside a '...' key
    DOUBLE_KEY_STOP = 256, // ends a run inside a "..." key
};

struct CharTable {
    uint16_t bits[256];
    constexpr CharTable() : bits()
    {
        for (int c = 0; c < 256; ++c) {
            uint16_t b = 0;
            if (c == ' ' || (c >= '\t' && c <= '\r'))
                b |= SPACE;
            bool digit = c >= '0' && c <= '9';
            bool lower = c >= 'a' && c <= 'z';
            bool upper = c >= 'A' && c <= 'Z';
            if (digit)
                b |= DIGIT;
            if (lower)
                b |= LOWER;
            if (digit || lower || upper)
                b |= ALNUM;
            if (digit || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
                b |= HEX;
            // A zero byte stops a run too, only to be noted (tokenHasZero).
            if (c == '\'' || c == '\\' || c == 0)
                b |= SINGLE_STOP;
            if (c == '"' || c == '\\' || c == 0)
                b |= DOUBLE_STOP;
            if (c == '\'' || c == 0)
                b |= SINGLE_KEY_STOP;
            if (c == '"' || c == 0)
                b |= DOUBLE_KEY_STOP;
            bits[c] = b;
        }
    }
};

constexpr CharTable CHARS;

inline bool is(unsigned char c, uint16_t cls) { return (CHARS.bits[c] & cls) != 0; }

inline const unsigned char* skipSpaces(const unsigned char* p, const unsigned char* end)
{
    while (p < end && is(*p, SPACE))
        ++p;
    return p;
}

inline uint32_t digitValue(unsigned char c)
{
    if (c <= '9')
        return c - '0';
    return (c | 0x20) - 'a' + 10;
}

} // namespace

JSParser::JSParser()
    : state(STATE_VALUE), firstBlock(nullptr), currentBlock(nullptr), spareBlocks(nullptr), writePosition(nullptr),
      blockEnd(nullptr), tokenStart(nullptr), pendingName(nullptr), pendingNameLength(0), escape(false),
      tokenHasZero(false), depth(0), stopDepth(1), rootNode(nullptr), keyMode(KEY_NONE), numberBase(0), numberDigits(0),
      numberInvalid(false), numberOverflow(false), numberValue(0), word(nullptr), wordLength(0), wordInvalid(false)
{
    stack.reserve(FIRST_STACK_DEPTH);
    if (!addBlock(BLOCK_BYTES))
        state = STATE_ERROR;
    else
        startRoot();
}

void JSParser::startRoot()
{
    if (!(rootNode = allocateNode())) {
        state = STATE_ERROR;
        return;
    }
    rootNode->name = nullptr;
    rootNode->next = nullptr;
    rootNode->kind = JSNode::JS_ROOT;
    rootNode->nameLength = 0;
    rootNode->textLength = 0;
    rootNode->value.number = 0;
    Container bottom = {rootNode, &rootNode->value.child};
    push(bottom);
}

bool JSParser::reset()
{
    if (!firstBlock)
        return false;
    // Later blocks only held what outgrew the first one: they wait, in the
    // order they were needed, for the next tree to outgrow it too.
    if (Block* later = firstBlock->next) {
        currentBlock->next = spareBlocks;
        spareBlocks = later;
    }
    firstBlock->next = nullptr;
    currentBlock = firstBlock;
    writePosition = reinterpret_cast<char*>(firstBlock + 1);
    blockEnd = writePosition + BLOCK_BYTES;
    tokenStart = nullptr;
    pendingName = nullptr;
    pendingNameLength = 0;
    escape = false;
    tokenHasZero = false;
    keyMode = KEY_NONE;
    numberBase = numberDigits = 0;
    numberInvalid = numberOverflow = false;
    numberValue = 0;
    word = nullptr;
    wordLength = 0;
    wordInvalid = false;
    depth = 0;
    state = STATE_VALUE;
    startRoot();
    return state != STATE_ERROR;
}

JSParser::~JSParser() { freeArena(); }

void JSParser::freeArena()
{
    Block* const chains[2] = {firstBlock, spareBlocks};
    for (Block* block : chains) {
        while (block) {
            Block* next = block->next;
            free(block);
            block = next;
        }
    }
    firstBlock = currentBlock = spareBlocks = nullptr;
    writePosition = blockEnd = tokenStart = nullptr;
    pendingName = nullptr;
    rootNode = nullptr;
    stack.clear();
    depth = 0;
    state = STATE_ERROR;
}

bool JSParser::addBlock(size_t dataBytes)
{
    Block* block = nullptr;
    for (Block** spare = &spareBlocks; *spare; spare = &(*spare)->next)
        if ((*spare)->bytes >= dataBytes) {
            block = *spare;
            *spare = block->next;
            break;
        }
    if (!block) {
        if (dataBytes > SIZE_MAX - sizeof(Block))
            return false;
        block = static_cast<Block*>(malloc(sizeof(Block) + dataBytes));
        if (!block)
            return false;
        block->bytes = dataBytes;
    }
    block->next = nullptr;
    if (currentBlock)
        currentBlock->next = block;
    else
        firstBlock = block;
    currentBlock = block;
    writePosition = reinterpret_cast<char*>(block + 1);
    blockEnd = writePosition + block->bytes;
    return true;
}

// The data size of the next block: twice the current one, within bounds.
size_t JSParser::grownBlockBytes() const
{
    if (!currentBlock)
        return BLOCK_BYTES;
    size_t current = static_cast<size_t>(blockEnd - reinterpret_cast<const char*>(currentBlock + 1));
    if (current >= LARGEST_GROWN_BLOCK / 2)
        return current > LARGEST_GROWN_BLOCK ? current : LARGEST_GROWN_BLOCK;
    return current * 2 > BLOCK_BYTES ? current * 2 : BLOCK_BYTES;
}

JSNode* JSParser::allocateNodeInNewBlock()
{
    size_t need = sizeof(JSNode) + alignof(JSNode);
    size_t grown = grownBlockBytes();
    if (!addBlock(need > grown ? need : grown))
        return nullptr;
    const uintptr_t mask = alignof(JSNode) - 1;
    uintptr_t at = (reinterpret_cast<uintptr_t>(writePosition) + mask) & ~mask;
    writePosition = reinterpret_cast<char*>(at + sizeof(JSNode));
    return reinterpret_cast<JSNode*>(at);
}

// Called only between tokens.
inline JSNode* JSParser::allocateNode()
{
    const uintptr_t mask = alignof(JSNode) - 1;
    uintptr_t at = (reinterpret_cast<uintptr_t>(writePosition) + mask) & ~mask;
    if (__builtin_expect(!writePosition || at + sizeof(JSNode) > reinterpret_cast<uintptr_t>(blockEnd), 0))
        return allocateNodeInNewBlock();
    writePosition = reinterpret_cast<char*>(at + sizeof(JSNode));
    return reinterpret_cast<JSNode*>(at);
}

// The token moves whole into a new block. The block at least doubles what the
// token needs, so a long text fed a byte at a time is moved O(log n) times.
bool JSParser::moveToken(size_t extra)
{
    size_t have = static_cast<size_t>(writePosition - tokenStart);
    if (extra > SIZE_MAX / 2 - have)
        return false;
    size_t need = have + extra;
    size_t grown = grownBlockBytes();
    size_t size = 2 * need > grown ? 2 * need : grown;
    const char* old = tokenStart;
    if (!addBlock(size))
        return false;
    memcpy(writePosition, old, have);
    tokenStart = writePosition;
    writePosition += have;
    return true;
}

namespace {

// Most tokens are a few characters long: two overlapping copies of a fixed
// size, which the compiler turns into plain moves, take them without a call
// to the C library. Neither copy reaches past either end.
inline void copyToken(char* to, const char* from, size_t length)
{
    if (length >= 8 && length <= 16) {
        memcpy(to, from, 8);
        memcpy(to + length - 8, from + length - 8, 8);
    } else if (length >= 4 && length < 8) {
        memcpy(to, from, 4);
        memcpy(to + length - 4, from + length - 4, 4);
    } else if (length < 4) {
        for (size_t i = 0; i < length; ++i)
            to[i] = from[i];
    } else {
        memcpy(to, from, length);
    }
}

} // namespace

inline bool JSParser::appendToken(const char* text, size_t length)
{
    if (__builtin_expect(static_cast<size_t>(blockEnd - writePosition) < length, 0) && !moveToken(length))
        return false;
    copyToken(writePosition, text, length);
    writePosition += length;
    return true;
}

// Closes the token's text with 4 - (length mod 4) zero bytes and answers it,
// with its length in the form a node records.
inline const char* JSParser::closeToken(uint16_t& recorded)
{
    size_t length = static_cast<size_t>(writePosition - tokenStart);
    recorded = JSNode::recordedLength(length);
    // Cleared here, where it is read, rather than at every token's start.
    if (__builtin_expect(tokenHasZero, 0)) {
        recorded = 0;
        tokenHasZero = false;
    }
    // One store of four zero bytes, of which the ones that close the text
    // are kept: a copy of one to three bytes took a loop at every token.
    if (__builtin_expect(static_cast<size_t>(blockEnd - writePosition) < 4, 0) && !moveToken(4))
        return nullptr;
    memset(writePosition, 0, 4);
    writePosition += 4 - (length & 3);
    return tokenStart;
}

inline JSNode* JSParser::makeNode(uint32_t kind, uint16_t textLength)
{
    JSNode* node = allocateNode();
    if (!node)
        return nullptr;
    node->name = pendingName;
    node->nameLength = pendingNameLength;
    pendingName = nullptr;
    pendingNameLength = 0;
    node->next = nullptr;
    node->kind = kind;
    node->textLength = textLength;
    node->value.number = 0;
    Container& parent = top();
    *parent.link = node;
    parent.link = &node->next;
    return node;
}

inline void JSParser::push(const Container& entry)
{
    if (depth < stack.size())
        stack[depth] = entry;
    else
        stack.add(entry);
    ++depth;
}

inline bool JSParser::openContainer(uint32_t kind)
{
    JSNode* node = makeNode(kind);
    if (!node)
        return false;
    Container entry = {node, &node->value.child};
    push(entry);
    return true;
}

inline void JSParser::closeContainer()
{
    --depth;
    complete();
}

inline void JSParser::complete() { state = depth > stopDepth ? STATE_AFTER_VALUE : STATE_DONE; }

bool JSParser::prime(uint32_t kind)
{
    if (state != STATE_VALUE || depth != 1 || rootNode->value.child ||
        (kind != JSNode::JS_OBJECT && kind != JSNode::JS_ARRAY))
        return false;
    if (!openContainer(kind)) {
        state = STATE_ERROR;
        return false;
    }
    state = STATE_AFTER_VALUE;
    return true;
}

JSNode* JSParser::root() const { return state == STATE_DONE && rootNode ? rootNode->value.child : nullptr; }

JSNode* JSParser::finish()
{
    if (state != STATE_DONE)
        feed(" ", 1);
    return root();
}

const unsigned char* JSParser::readKey(const unsigned char* p, const unsigned char* end)
{
    if (keyMode == KEY_NONE) {
        p = skipSpaces(p, end);
        if (p == end)
            return p;
        tokenStart = writePosition;
        if (*p == '\'' || *p == '"') {
            keyMode = *p == '\'' ? KEY_SINGLE : KEY_DOUBLE;
            ++p;
        } else {
            keyMode = KEY_BARE;
        }
    }
    if (keyMode == KEY_SINGLE || keyMode == KEY_DOUBLE) {
        // Quoted keys have no escapes; they may span chunks like any token.
        // Keys are a few characters: a plain scan beats a library call. A
        // zero byte is kept as a byte like any other, and noted.
        const uint16_t stopAt = keyMode == KEY_SINGLE ? SINGLE_KEY_STOP : DOUBLE_KEY_STOP;
        const unsigned char* stop = p;
        for (;;) {
            while (stop < end && !is(*stop, stopAt))
                ++stop;
            if (stop == end || *stop != 0)
                break;
            tokenHasZero = true;
            ++stop;
        }
        const unsigned char* q = stop < end ? stop : nullptr;
        if (!appendToken(reinterpret_cast<const char*>(p), static_cast<size_t>(stop - p))) {
            state = STATE_ERROR;
            return stop;
        }
        if (!q)
            return end;
        p = q + 1;
        keyMode = KEY_END;
    } else if (keyMode == KEY_BARE) {
        const unsigned char* q = p;
        while (q < end && is(*q, ALNUM))
            ++q;
        if (!appendToken(reinterpret_cast<const char*>(p), static_cast<size_t>(q - p))) {
            state = STATE_ERROR;
            return q;
        }
        p = q;
        if (p == end)
            return p;
        keyMode = KEY_END;
    }
    if (p == end)
        return p;
    if (*p != ':' || writePosition == tokenStart) {
        state = STATE_ERROR;
        return p;
    }
    uint16_t length;
    const char* name = closeToken(length);
    if (!name) {
        state = STATE_ERROR;
        return p;
    }
    pendingName = name;
    pendingNameLength = length;
    keyMode = KEY_NONE;
    state = STATE_VALUE;
    return p + 1;
}

const unsigned char* JSParser::readString(const unsigned char* p, const unsigned char* end)
{
    const uint16_t stop = state == STATE_SINGLE_QUOTED ? SINGLE_STOP : DOUBLE_STOP;
    for (;;) {
        if (escape) {
            if (p == end)
                return p;
            char c = static_cast<char>(*p++);
            if (c == 'r')
                c = '\r';
            else if (c == 't')
                c = '\t';
            else if (c == 'n')
                c = '\n';
            escape = false;
            if (c == 0)
                tokenHasZero = true;
            if (!appendToken(&c, 1)) {
                state = STATE_ERROR;
                return p;
            }
        }
        const unsigned char* q = p;
        while (q < end && !is(*q, stop))
            ++q;
        if (q != p && !appendToken(reinterpret_cast<const char*>(p), static_cast<size_t>(q - p))) {
            state = STATE_ERROR;
            return q;
        }
        p = q;
        if (p == end)
            return p;
        // A run stops at the quote, a backslash or a zero byte: one compare
        // tells the quotes (34 and 39) from the other two (0 and 92).
        const unsigned char c = *p++;
        if (__builtin_expect(static_cast<unsigned char>(c - 1) >= '\'', 0)) {
            if (c == '\\') {
                escape = true;
                continue;
            }
            // Kept, as before the stop: the text a reader sees ends here.
            tokenHasZero = true;
            if (!appendToken("", 1)) {
                state = STATE_ERROR;
                return p;
            }
            continue;
        }
        uint16_t length;
        const char* text = closeToken(length);
        JSNode* node = text ? makeNode(JSNode::JS_STRING, length) : nullptr;
        if (!node) {
            state = STATE_ERROR;
            return p;
        }
        node->value.text = text;
        complete();
        return p;
    }
}

// Converts on the fly with the rules of automatic base: "0x" hexadecimal, a
// leading "0" octal, else decimal; too large a value gives the largest one.
const unsigned char* JSParser::readNumber(const unsigned char* p, const unsigned char* end)
{
    if (p == end)
        return p;
    if (numberBase == 0) {
        if (*p == 'x' || *p == 'X') {
            numberBase = 16;
            numberDigits = 0;
            ++p;
        } else if (is(*p, DIGIT)) {
            numberBase = 8;
        }
    }
    const unsigned char digits = numberBase == 16 ? HEX : DIGIT;
    while (p < end && is(*p, digits)) {
        uint32_t d = digitValue(*p++);
        ++numberDigits;
        if (d >= numberBase) {
            numberInvalid = true; // 8 or 9 in an octal number
            continue;
        }
        uint64_t next;
        if (__builtin_mul_overflow(numberValue, uint64_t(numberBase), &next) ||
            __builtin_add_overflow(next, uint64_t(d), &next))
            numberOverflow = true;
        else
            numberValue = next;
    }
    if (p == end)
        return p;
    if (numberInvalid || (numberBase == 16 && numberDigits == 0)) {
        state = STATE_ERROR;
        return p;
    }
    JSNode* node = makeNode(JSNode::JS_NUMBER);
    if (!node) {
        state = STATE_ERROR;
        return p;
    }
    node->value.number = numberOverflow ? UINT64_MAX : numberValue;
    complete();
    return p;
}

const unsigned char* JSParser::readWord(const unsigned char* p, const unsigned char* end)
{
    while (p < end && is(*p, LOWER)) {
        if (!wordInvalid && word[wordLength] == static_cast<char>(*p))
            ++wordLength;
        else
            wordInvalid = true;
        ++p;
    }
    if (p == end)
        return p;
    JSNode* node = nullptr;
    if (wordInvalid || word[wordLength] != 0 || !(node = makeNode(JSNode::JS_NUMBER))) {
        state = STATE_ERROR;
        return p;
    }
    node->value.number = word[0] == 't' ? 1 : 0;
    complete();
    return p;
}

int JSParser::feed(const char* text, int length)
{
    if (!text || length <= 0)
        return 0;
    if (state == STATE_DONE)
        return 0;
    if (state == STATE_ERROR)
        return -1;
    const unsigned char* const begin = reinterpret_cast<const unsigned char*>(text);
    const unsigned char* const end = begin + length;
    const unsigned char* p = begin;
    while (p < end) {
        switch (state) {
        case STATE_VALUE: {
            p = skipSpaces(p, end);
            if (p == end)
                break;
            unsigned char c = *p;
            if (c == '[') {
                ++p;
                state = openContainer(JSNode::JS_ARRAY) ? STATE_ARRAY_START : STATE_ERROR;
            } else if (c == '{') {
                ++p;
                state = openContainer(JSNode::JS_OBJECT) ? STATE_OBJECT_START : STATE_ERROR;
            } else if (c == '\'' || c == '"') {
                ++p;
                tokenStart = writePosition;
                escape = false;
                state = c == '\'' ? STATE_SINGLE_QUOTED : STATE_DOUBLE_QUOTED;
            } else if (is(c, DIGIT)) {
                ++p;
                numberBase = c == '0' ? 0 : 10;
                numberValue = c - '0';
                numberDigits = 1;
                numberInvalid = false;
                numberOverflow = false;
                state = STATE_NUMBER;
            } else if (c == 't' || c == 'f') {
                ++p;
                word = c == 't' ? "true" : "false";
                wordLength = 1;
                wordInvalid = false;
                state = STATE_WORD;
            } else {
                state = STATE_ERROR;
            }
            break;
        }
        case STATE_OBJECT_START:
            p = skipSpaces(p, end);
            if (p == end)
                break;
            if (*p == '}') {
                ++p;
                closeContainer();
            } else {
                keyMode = KEY_NONE;
                state = STATE_KEY;
            }
            break;
        case STATE_KEY: p = readKey(p, end); break;
        case STATE_ARRAY_START:
            p = skipSpaces(p, end);
            if (p == end)
                break;
            if (*p == ']') {
                ++p;
                closeContainer();
            } else {
                state = STATE_VALUE;
            }
            break;
        case STATE_AFTER_VALUE: {
            p = skipSpaces(p, end);
            if (p == end)
                break;
            uint32_t kind = top().node->kind;
            unsigned char c = *p;
            if (kind == JSNode::JS_OBJECT && c == '}') {
                ++p;
                closeContainer();
            } else if (kind == JSNode::JS_OBJECT && c == ',') {
                ++p;
                keyMode = KEY_NONE;
                state = STATE_KEY;
            } else if (kind == JSNode::JS_ARRAY && c == ']') {
                ++p;
                closeContainer();
            } else if (kind == JSNode::JS_ARRAY && c == ',') {
                ++p;
                state = STATE_VALUE;
            } else {
                state = STATE_ERROR;
            }
            break;
        }
        case STATE_SINGLE_QUOTED:
        case STATE_DOUBLE_QUOTED: p = readString(p, end); break;
        case STATE_NUMBER: p = readNumber(p, end); break;
        case STATE_WORD: p = readWord(p, end); break;
        default: break;
        }
        if (state == STATE_DONE)
            return static_cast<int>(p - begin);
        if (state == STATE_ERROR)
            return -1;
    }
    return length;
}
