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
    if (h && !EndDeferWindowPos(h))
        logStream << "ERROR: EndDeferWindowPos failed err=" << static_cast<unsigned int>(GetLastError()) << endl;
}

class BoundsContext : public IBoundsContext {
public:
    BoundsContext() : handle(beginDeferral()) {}
    ~BoundsContext() override { endDeferral(handle); }
    HDWP getHandle() override { return handle; }
    void setHandle(HDWP h) override { handle = h; }
    void flush() override
    {
        endDeferral(handle);
        handle = beginDeferral();
    }

private:
    HDWP handle;
};

} // namespace

IBoundsContext* createBoundsContext() { return new BoundsContext(); }
