#pragma once
// A child frame of the workspace: caption, close and maximize buttons, moved
// and resized with the mouse; its content is a surrounded pane (type id 104,
// and 102 for the pane operations).
#include "foundation/type_ids.h"
#include "kwt/panes/surrounded_pane.h"

class IIcon;

class IMDIPane : public IWindow {
public:
    enum { TYPE_ID = TYPE_ID_MDI_PANE };
    virtual void setInsets(const Insets& insets) = 0;
    virtual void setGaps(int hgap, int vgap) = 0;
    virtual void setCenter(IWindow* window) = 0;
    virtual void setTop(IWindow* window) = 0;
    virtual void setBottom(IWindow* window) = 0;
    virtual void setLeft(IWindow* window) = 0;
    virtual void setRight(IWindow* window) = 0;
    virtual void setIcon(IWindow* icon) = 0;
    // Frame geometry in client coordinates.
    virtual Rect getCaptionRect() = 0;
    virtual Rect getCloseRect() = 0;
    virtual Rect getMaximizeRect() = 0;
    // Placed in the workspace area, restored or maximized.
    virtual void placeIn(const Rect& area) = 0;
};

IMDIPane* createMDIPane(const string& title, IIcon* icon, int hgap, int vgap);
