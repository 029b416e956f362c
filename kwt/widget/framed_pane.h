#pragma once
// A titled group: an etched heading line with the title in it above one
// center window, and optionally a small top window in the heading before the
// title. Nested field panes line up their label columns through it.
#include "foundation/type_ids.h"
#include "kwt/panes/field_table.h"
#include "kwt/widget/istatic.h"
#include "kwt/window/iwindow.h"

class IFramedPane : public IWindow, public IFieldTable, public IStatic {
public:
    enum { TYPE_ID = TYPE_ID_FRAMED_PANE };

    explicit IFramedPane(const string& title);
    ~IFramedPane() override;

    void realize(IWindow* parent) override;
    void paint(IDC* dc) override;
    void* cast(unsigned int id) override;
    void layout() override;
    Point computeSize(int width, int height) override;
    void setText(const string& text) override;
    void setForeground(const Color& color) override;
    unsigned int minimumColumnWidth() override;
    void setColumnWidth(unsigned int width) override;

    void setMargins(const Insets& margins);
    void setTop(IWindow* top);
    void setCenter(IWindow* center);
    // The width of the blank-padded title plus 8, and em(1.1).
    Point getHeadingSize();
    // The client rectangle from the middle of the heading down.
    Rect getFrameRect();

private:
    bool topShown();

    Insets margins;
    Color headingColour;
    Reference<IWindow> center;
    Reference<IWindow> top;
    Reference<IFieldTable> centerTable;
    Point topSize;
};

IFramedPane* createFramedPane(const string& title);
