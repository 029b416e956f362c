/*
 * Streams a descriptor file through one parser and hands the objects it finds to the service
 * maker. The file is read in large blocks, each block is fed in small pieces, and a piece may
 * finish several elements or only part of one. After each finished element the parser is reset and
 * primed with the outer container's kind, so the next element is read as if still inside that
 * container.
 */
#include "app/download/descriptor_file.h"

#include "app/download/cache_disk.h"
#include "foundation/js_parser.h"
#include "foundation/stream.h"

bool loadDescriptorFile(const string& path, IServiceMaker* maker)
{
    logStream << "loading " << path << endl;
    DiskFile file = diskOpenRead(path);
    if (file == NO_DISK_FILE) {
        errorStream << "could not open " << path << endl;
        return false;
    }
    // One reader for the whole file: it is made fresh for each element
    // rather than made anew.
    JSParser parser;
    parser.setStopDepth(2);
    // Read in a few large reads, fed to the reader in pieces.
    char read[DESCRIPTOR_READ];
    uint32_t have = 0;
    uint32_t next = 0;
    bool ok = true;
    bool ended = false;
    while (ok && !ended) {
        if (next == have) {
            have = diskRead(file, read, sizeof read);
            next = 0;
            if (have == 0)
                break;
        }
        const char* piece = read + next;
        // A read of 5000 bytes is fed as 2048, 2048 and 904.
        uint32_t got = have - next < DESCRIPTOR_PIECE ? have - next : DESCRIPTOR_PIECE;
        next += got;
        int at = 0;
        int length = static_cast<int>(got);
        while (at < length) {
            int used = parser.feed(piece + at, length - at);
            // The parser may leave bytes unused only because it has finished an element; stopping
            // short in any other state is an error.
            if (used < 0 || (used < length - at && parser.getState() != JSParser::STATE_DONE)) {
                errorStream << "parse error" << endl;
                ok = false;
                break;
            }
            at += used;
            if (parser.getState() != JSParser::STATE_DONE)
                break; // the piece is used up inside an element
            const JSNode* outer = parser.root();
            // An outer container without children means no further element, so loading ends here
            // without an error.
            if (!outer || outer->childCount() == 0) {
                ended = true;
                break;
            }
            uint32_t kind = outer->kind;
            if (kind == JSNode::JS_OBJECT || kind == JSNode::JS_ARRAY) {
                // The maker must be given the nodes now, before the reset below makes the parser
                // ready for another tree.
                for (const JSNode* n = outer->value.child; n; n = n->next)
                    if (n->kind == JSNode::JS_OBJECT && maker)
                        maker->makeService(*n);
            } else {
                ended = true;
                break;
            }
            if (!parser.reset() || !parser.prime(kind)) {
                errorStream << "parse error" << endl;
                ok = false;
                break;
            }
        }
    }
    diskClose(file);
    return ok;
}
