#pragma once
#include "foundation/base.h"
#include "foundation/color.h"

#include <windows.h>

// A counted GDI pen; the last reference deletes it.
class IPen : public virtual IBase {
public:
    explicit IPen(HPEN handle) : handle(handle) {}
    ~IPen() override;
    HPEN getHandle() const { return handle; }

private:
    HPEN handle;
};

IPen* createPen(int style, int width, Color const& color);
IPen* createPen(Color const& color);
IPen* createStockPen(int object);
