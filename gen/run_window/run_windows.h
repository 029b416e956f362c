#pragma once
// The windows the run kinds open (action, query, setup wizard, command) as
// the descriptor types fill them, and the question a command without a
// form asks; the program installs them at its start.
class CAction;
class CDoit;
class CQuery;
class CSetup;
class IObject;
class IObjectAction;
class IObjectQuery;
class ISetupManager;
class IWindow;

// Each answers the new window's frame, ready for the window manager.
IWindow* openActionWindow(CAction* type, IObjectAction* action);
IWindow* openQueryWindow(CQuery* type, IObjectQuery* query);
IWindow* openSetupWindow(CSetup* type, ISetupManager* manager);
IWindow* openDoitWindow(CDoit* type, IObject* object);

// Makes these the makers of the run kinds (setRunWindowMaker).
void installRunWindows();
