// Skin texts from anywhere: reading must not fault, whatever the nesting, and
// every child that the walk finds must be the one its key looks up.
#include "views/skin.h"

#include "foundation/stream.h"

#include <stdint.h>
#include <stdlib.h>

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    Skin* skin = readSkin(data, static_cast<uint32_t>(size));
    std::vector<Skin*> pending{skin};
    while (!pending.empty()) {
        Skin* e = pending.back();
        pending.pop_back();
        if (e->commands)
            pending.push_back(e->commands);
        for (TreeNode* n = e->firstChild(); n; n = e->nextChild(n)) {
            Skin* child = Skin::entryAt(n);
            if (e->lookup(Skin::keyAt(n)) != child)
                abort();
            pending.push_back(child);
        }
    }
    // The dump goes to a buffer: only that it completes matters here.
    stringbuf sink;
    streambuf* previous = logStream.rdbuf(&sink);
    skin->dump(0);
    logStream.rdbuf(previous);
    delete skin;
    return 0;
}
