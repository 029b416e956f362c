#pragma once
// The children a layout core places, seen only through the size protocol, so
// the arithmetic runs without windows.
#include "foundation/geometry.h"

class LayoutItems {
public:
    virtual unsigned int count() = 0;
    virtual bool isVisible(unsigned int i) = 0;
    virtual Point computeSize(unsigned int i, int width, int height) = 0;
    virtual int getBaseline(unsigned int i, int height) = 0;
    virtual void setBounds(unsigned int i, const Rect& r) = 0;
    virtual void setVisible(unsigned int i, bool visible) = 0;

protected:
    ~LayoutItems() {}
};
