/*
 * Holds the main window and the message hook, and runs each message through a fixed row of
 * filters. The first filter that takes a message ends its way; only one that none takes is
 * dispatched.
 */
#include "kwt/app/application.h"

#include "foundation/base.h"
#include "foundation/hook.h"
#include "foundation/stream.h"
#include "kwt/app/pump_filters.h"
#include "kwt/persist/settings_save.h"
#include "kwt/window/iwindow.h"

namespace {

IWindow* mainWindow = nullptr;
IMessageHook* messageHook = nullptr;

} // namespace

IWindow* getMainWindow() { return mainWindow; }

void setMainWindow(IWindow* window)
{
    // Saving the settings store collects the main window's state first.
    setSettingsCollector(storeAllSettings);
    // Referenced before the old one is released, so that setting the same window again cannot drop
    // its last reference.
    if (window)
        window->addRef();
    IWindow* old = mainWindow;
    mainWindow = window;
    if (old)
        old->release();
}

IMessageHook* setMessageHook(IMessageHook* hook) { return exchangeHook(messageHook, hook); }

void clearMessageHook(IMessageHook* hook)
{
    // A hook that has since been replaced must not remove its successor.
    if (messageHook == hook)
        messageHook = nullptr;
}

void processMessage(MSG* msg)
{
    if (messageHook && messageHook->preTranslate(msg))
        return;
    if (mainWindow) {
        // Keeps the window alive through the call, even if handling the key replaces the main
        // window.
        Reference<IWindow> main(mainWindow);
        if (main->translateAccelerator(msg))
            return;
    }
    // Passed from the dialog step to the MDI step, so these two have to run in this order.
    bool leaveF4 = false;
    if (handleDialogKeys(msg, &leaveF4))
        return;
    if (handleMdiKeys(msg, leaveF4))
        return;
    TranslateMessage(msg);
    if (relayTooltipMessage(msg))
        return;
    DispatchMessageA(msg);
}

void pumpMessage()
{
    MSG msg;
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
        logStream << "exiting" << endl;
        ExitProcess(static_cast<UINT>(msg.wParam));
    }
    // -1: an invalid window filter, which this call never passes.
    if (got < 0)
        return;
    processMessage(&msg);
}
