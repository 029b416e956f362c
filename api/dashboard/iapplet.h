#pragma once
// An applet the dashboard may show: it makes its window for a dashboard
// (null when it has none to show). An applet may be shown more than once.
#include "foundation/base.h"

class Dashboard;
class IWindow;

class IApplet : public virtual IBase {
public:
    ~IApplet() override {}
    virtual IWindow* createWindow(Dashboard* dashboard) = 0;
};
