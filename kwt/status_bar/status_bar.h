#pragma once
// A row of sunken text fields that share the bar's width by weight (type
// id 7), with text colours, tooltips for cut texts and a listener per field
// for double clicks.
#include "foundation/color.h"
#include "foundation/event.h"
#include "foundation/geometry.h"
#include "foundation/string.h"
#include "foundation/type_ids.h"
#include "kwt/window/iwindow.h"

class IStatusBar : public IWindow {
public:
    enum { TYPE_ID = TYPE_ID_STATUS_BAR };

    // Operations on an id act on the first field with it; an id no field
    // has changes nothing.
    virtual void setMargins(const Insets& margins) = 0;
    // An empty, black field of weight 6.
    virtual void addField(unsigned int id) = 0;
    virtual void removeField(unsigned int id) = 0;
    virtual void removeAllFields() = 0;
    virtual void setFieldText(unsigned int id, const string& text) = 0;
    virtual void setFieldColor(unsigned int id, const Color& color) = 0;
    virtual void setFieldWeight(unsigned int id, unsigned int weight) = 0;
    // What a field shows: empty text and black for an id no field has.
    virtual string getFieldText(unsigned int id) = 0;
    virtual Color getFieldColor(unsigned int id) = 0;
    // A double click on the field sends the listener a window event of the
    // bar with code WM_LBUTTONDBLCLK.
    virtual void setFieldListener(unsigned int id, EventListener* listener) = 0;
    virtual void removeFieldListener(unsigned int id, EventListener* listener) = 0;
};

IStatusBar* createStatusBar();
