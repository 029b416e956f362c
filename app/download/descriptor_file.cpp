#include "app/download/descriptor_file.h"

#include <stdio.h>

#include "foundation/js_parser.h"
#include "foundation/stream.h"

bool loadDescriptorFile(const string& path, IServiceMaker* maker)
{
    logStream << "loading " << path << endl;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file) {
        errorStream << "could not open " << path << endl;
        return false;
    }
    // One reader for the whole file: it is made fresh for each element
    // rather than made anew.
    JSParser parser;
    parser.setStopDepth(2);
    char piece[DESCRIPTOR_PIECE];
    bool ok = true;
    bool ended = false;
    size_t got;
    while (ok && !ended && (got = fread(piece, 1, sizeof piece, file)) > 0) {
        int at = 0;
        int length = static_cast<int>(got);
        while (at < length) {
            int read = parser.feed(piece + at, length - at);
            if (read < 0 || (read < length - at && parser.getState() != JSParser::STATE_DONE)) {
                errorStream << "parse error" << endl;
                ok = false;
                break;
            }
            at += read;
            if (parser.getState() != JSParser::STATE_DONE)
                break; // the piece is used up inside an element
            const JSNode* outer = parser.root();
            if (!outer || outer->childCount() == 0) {
                ended = true;
                break;
            }
            uint32_t kind = outer->kind;
            if (kind == JSNode::JS_OBJECT || kind == JSNode::JS_ARRAY) {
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
    fclose(file);
    return ok;
}
