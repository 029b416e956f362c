#pragma once
// The one area of child frames (type id 106), stacked in activation order.
#include "foundation/type_ids.h"
#include "kwt/mdi/mdi_pane.h"

class MDIWorkspace : public IWindow {
public:
    enum { TYPE_ID = TYPE_ID_MDI_WORKSPACE };
    virtual void activateFrame(IMDIPane* frame) = 0;
    virtual void bringToFront(IMDIPane* frame) = 0;
    virtual void closeActiveFrame() = 0;
    virtual void cycleFrames(bool forward) = 0;
    virtual void removeFrame(IMDIPane* frame) = 0;
    virtual IMDIPane* getActiveFrame() = 0;
    // The frames, front first.
    virtual unsigned int getFrameCount() = 0;
    virtual IMDIPane* getFrame(unsigned int index) = 0;
};

MDIWorkspace* createMDIWorkspace();
MDIWorkspace* getMDIWorkspace();
// The pump step: resize cursors over covered frame edges, F4, Ctrl+Tab, F6.
bool handleMDIKeys(MSG* msg, bool leaveF4);
