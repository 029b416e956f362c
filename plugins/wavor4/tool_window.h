#pragma once
// The frame of the wireless tool windows (scan, alignment, frequency
// usage): an MDI pane titled after the tool and the interface, a toolbar
// with "Start", "Stop" and "Close", the result table over the tool's rows,
// and the run's device side. The window holds itself from the moment its
// panes exist until its MDI window is destroyed, whoever closed it; a
// window whose panes the host could not make holds nothing and is gone.
#include "plugins/wavor4/member_listener.h"
#include "plugins/wavor4/tool_device.h"

PLUGIN_BEGIN

class ToolWindow : public IPersistent, public ToolDevice {
public:
    // The host window that shows the tool for WINDOW_OF.
    void* cast(unsigned int id) override;
    void saveSettings(ISettings* settings, unsigned int level) override;
    void loadSettings(ISettings* settings) override;
    void retitle(bool running) override;
    // "Close": destroys the MDI window; the rest follows from its end.
    void close();

    // Builds a window just made (no reference taken yet) and starts it when
    // asked: its counted base, or null when the host made no pane (the
    // window is then gone).
    static IBase* openMade(ToolWindow* window, bool start);

protected:
    ToolWindow(const ToolConstants& tool, IObject* iface, CMap* resultMap);
    // A window whose content is its own (addContent), over these rows.
    ToolWindow(const ToolConstants& tool, IObject* iface, const vector<IObjectMap*>& rows);
    ~ToolWindow() override;

    // Builds the panes and takes the window's hold on itself; false when
    // the host made no pane.
    bool open();
    // After "Start", "Stop" and "Close": the tool's own buttons, then the
    // toolbar's arranging call.
    virtual void addToolButtons(IToolbar& toolbar) { toolbar.arrange(0); }
    // After the table has its rows and columns.
    virtual void tableReady(ITablePane&) {}
    // A window without a result table fills its pane here.
    virtual void addContent(IMDIPane&) {}
    // The MDI window ended and the run stopped; persistence goes next.
    virtual void onEnd() {}
    string makeTitle(bool running);
    IMDIPane* mdiPane() const { return pane; }
    // Left, top, right, bottom.
    int toolbarInsets[4] = {5, 4, 3, 3};

    template <class T> void addButton(IToolbar& bar, unsigned int index, const char* caption, void (T::*method)(IBase*))
    {
        bar.addButton(index, caption);
        BoundListener* listener = keep(createListener(static_cast<T*>(this), method));
        bar.bindButton(index, listener);
    }
    // The window holds the listener until it goes, and unbinds it when its
    // MDI window ends (the host may keep it and call it later).
    BoundListener* keep(BoundListener* listener);

    ITablePane* tablePane() const { return table; }
    IObjectMap* rows() const { return resultRows; }
    IObject* interfaceObject() const { return iface; }

private:
    void onStart(IBase*);
    void onStop(IBase*);
    void onClose(IBase*);
    void onWindowDestroyed(IBase*);

    IObject* iface;
    CMap* resultMap;
    IObjectMap* resultRows;
    IMDIPane* pane = nullptr;
    IToolbar* toolbar = nullptr;
    ITablePane* table = nullptr;
    vector<BoundListener*> listeners;
    bool holdsItself = false;
};

// The tool windows, each made for the interface and answered as its counted
// base (null when the host made no pane). Alignment never starts by itself.
IBase* openScanWindow(IObject* iface, bool start);
IBase* openFrequencyUsageWindow(IObject* iface, bool start);
IBase* openAlignmentWindow(IObject* iface);
IBase* openSnooperWindow(IObject* iface);

PLUGIN_END
