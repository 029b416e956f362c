#pragma once
// The program's start-up: the order of the steps before the pump runs, the
// command line, the normal start with the loader and the child start.
#include <windows.h>
#include "foundation/message.h"
#include "foundation/string.h"
#include "foundation/vector.h"

class ConnectWindow;

// The id of the registered message "Halvaris/Zorvel/Upgrade".
extern UINT upgradeMessage;

// The program's arguments after its name, from the wide command line, in UTF-8.
vector<string> programArguments();

// Builds the loader, makes it the main window, loads "settings.cfg.sxf" from
// the application folder, shows it and applies the parameters. The loader
// is held by the toolkit as the main window.
ConnectWindow* openLoader(const nv::message& params);

// The whole start-up; runs the pump and never returns.
int runProgram(HINSTANCE instance, const char* narrowCommandLine);
