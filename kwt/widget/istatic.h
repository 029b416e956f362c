#pragma once
// Windows that show a text (type id 6): the framed pane, the label, the
// static box, the check box and the number bar. A widget's own setText and
// setForeground, which share these signatures with IWindow's, serve both.
#include "foundation/base.h"
#include "foundation/color.h"
#include "foundation/string.h"
#include "foundation/type_ids.h"

class IStatic : public virtual IBase {
public:
    enum { TYPE_ID = TYPE_ID_STATIC };
    virtual void setText(const string& text) = 0;
    virtual void setForeground(const Color& color) = 0;
};
