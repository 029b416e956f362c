#include "gen/service/load_set.h"

#include "foundation/object_set.h"

namespace {

// Made once and never deleted: no static destructor ends a set at the
// process's end, after the objects' owners are gone.
ObjectSet& loadSet()
{
    static ObjectSet* set = new ObjectSet();
    return *set;
}

bool begun = false; // opened since the last end
size_t lastOutliving = 0;
size_t ended = 0;

} // namespace

LoadSetScope::LoadSetScope() : opened(loadSet().open())
{
    if (opened)
        begun = true;
}

LoadSetScope::~LoadSetScope()
{
    if (opened)
        loadSet().close();
}

size_t endLoadSet()
{
    if (!begun)
        return 0;
    begun = false;
    lastOutliving = loadSet().drop();
    ++ended;
    return lastOutliving;
}

size_t blocksOutlivingLastLoad() { return lastOutliving; }

size_t loadSetsEnded() { return ended; }

size_t loadSetObjects() { return begun ? loadSet().objects() : 0; }

size_t loadSetTexts() { return begun ? loadSet().texts() : 0; }

bool ofLoadSet(const void* object) { return begun && object && loadSet().holdsObject(object); }
