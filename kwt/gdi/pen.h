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

IPen* createPen(int style, int width, const Color& color);
IPen* createPen(const Color& color);
IPen* createStockPen(int object);
