/*
 * Holds one batch of deferred window moves. A caller takes the handle, defers a move with it and
 * stores the handle it gets back, which may be a different one; flush or the destructor then
 * carries out the batch.
 */
#include "kwt/window/bounds_context.h"

#include "foundation/stream.h"

namespace {

HDWP beginDeferral()
{
    HDWP h = BeginDeferWindowPos(10);
    if (!h)
        logStream << "ERROR: BeginDeferWindowPos failed err=" << static_cast<unsigned int>(GetLastError()) << endl;
    return h;
}

void endDeferral(HDWP h)
{
    // A null handle, left by a failed begin, has nothing to carry out.
    if (h && !EndDeferWindowPos(h))
        logStream << "ERROR: EndDeferWindowPos failed err=" << static_cast<unsigned int>(GetLastError()) << endl;
}

class BoundsContext : public IBoundsContext {
public:
    BoundsContext() : handle(beginDeferral()), moves(false) {}
    ~BoundsContext() override { endDeferral(handle); }
    HDWP getHandle() override { return handle; }
    void setHandle(HDWP h) override
    {
        handle = h;
        moves = true;
    }
    void flush() override
    {
        endDeferral(handle);
        handle = beginDeferral();
        moves = false;
    }
    bool holdsMoves() override { return moves; }

private:
    HDWP handle;
    bool moves;
};

} // namespace

IBoundsContext* createBoundsContext() { return new BoundsContext(); }
