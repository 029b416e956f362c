#pragma once
#include "foundation/base.h"
#include "foundation/color.h"

#include <windows.h>

// A counted GDI brush; the last reference deletes it (stock objects too,
// which GDI ignores).
class IBrush : public virtual IBase {
public:
    explicit IBrush(HBRUSH handle) : handle(handle) {}
    ~IBrush() override;
    HBRUSH getHandle() const { return handle; }

private:
    HBRUSH handle;
};

IBrush* createSolidBrush(const Color& color);
IBrush* createHatchBrush(int style, const Color& color);
IBrush* createPatternBrush(HINSTANCE__* instance, int id);
IBrush* createStockBrush(int object);
