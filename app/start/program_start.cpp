// Winsock 2 before the system header that would bring the first version.
#include <winsock2.h>

#include "app/start/program_start.h"
#include "app/crash/crash_filter.h"
#include "app/addressbook/address_book_program.h"
#include "app/start/app_folder.h"
#include "app/start/command_line.h"
#include "app/loader/connect_window.h"
#include "app/login/error_description.h"
#include "app/start/hand_over_reader.h"
#include "app/start/launch_params.h"
#include "app/start/launch_params_dump.h"
#include "app/loader/loader_road.h"
#include "app/session/main_window.h"
#include "app/start/child_session.h"
#include "app/start/hand_over_child.h"
#include "app/start/hand_over_socket.h"
#include "app/session/service_hooks.h"
#include "app/terminal/open_terminal.h"
#include "api/container/runnable.h"
#include "gen/form/object_form.h"
#include "gen/run_window/run_windows.h"
#include "app/start/startup_standins.h"
#include "app/start/system_files.h"
#include "app/start/upgrade_steps.h"
#include "app/upgrade/upgrade_service.h"
#include "foundation/stream.h"
#include "gen/predicate/predicate.h"
#include "net/discovery/discovery.h"
#include "gen/service/service.h"
#include "kwt/app/application.h"
#include "kwt/app/program_instance.h"
#include "kwt/persist/settings_store.h"
#include "kwt/window/wide_text.h"
#include <commctrl.h>
#include <shellapi.h>
#include <stdlib.h>

// Zero until runProgram registers the message.
UINT upgradeMessage = 0;

namespace {

class StandardInputHandOver : public IHandOverInput {
public:
    // The leading :: selects the free function that reads standard input; without it the method
    // would call itself.
    nv::message readHandOver() override { return ::readHandOver(); }
};

} // namespace

vector<string> programArguments()
{
    vector<string> arguments;
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return arguments;
    // Starts at 1 to skip the program's name. When the split fails the list is empty, as if no
    // arguments had been given.
    for (int k = 1; k < count; ++k)
        arguments.push_back(fromWide(wide[k], 0xFFFFFFFFu));
    // CommandLineToArgvW returns the pointers and their texts in one block, so this one call frees
    // them all.
    LocalFree(wide);
    return arguments;
}

ConnectWindow* openLoader(const nv::message& params)
{
    // The casts bring back negative coordinates, as on a monitor left of the main one: 0xFFFFFF9C
    // becomes -100.
    const Point position(static_cast<int>(params.getU32(PARAM_WINDOW_LEFT, 0)),
                         static_cast<int>(params.getU32(PARAM_WINDOW_TOP, 0)));
    createAddressBookStore();
    ConnectWindow* loader = new ConnectWindow();
    setMainWindow(loader);
    registerPersistent(loader, loader);
    loader->build();
    loader->create(nullptr);
    const string folder = appFolder();
    // Without this check an empty folder would give "\settings.cfg.sxf", a path at the root of the
    // current drive.
    if (!folder.empty())
        loadSettings(folder + "\\settings.cfg.sxf");
    loadAllSettings(position);
    loader->start(params);
    // The toolkit holds the loader as its main window from here on.
    return loader;
}

// Runs in stages: system set-up, a possible upgrade step, the hooks, the command line, then either
// a handed-over session or the loader, and last the message pump. The hooks are installed before a
// window of either branch opens.
int runProgram(HINSTANCE instance, const char* narrowCommandLine)
{
    programInstance = instance;
    WSADATA wsa;
    WSAStartup(MAKEWORD(1, 1), &wsa);
    InitCommonControls();
    srand(GetTickCount());
    // Windows gives the same id to every process in the session that registers this text, so
    // separate instances can recognize the message.
    upgradeMessage = RegisterWindowMessageA("Halvaris/Zorvel/Upgrade");

    bool parse = narrowCommandLine && narrowCommandLine[0] != '\0';
    string upgradePath;
    // A line such as "\c C:\z.exe" copies this program over that path and exits. With "\d" the
    // named file is deleted and the start goes on. Other lines give 0 and leave parse as it was.
    switch (upgradeStep(narrowCommandLine, upgradePath)) {
    case 'c': copyOverOldExecutable(upgradePath); ExitProcess(0);
    case 'd':
        deleteDownloadedCopy(upgradePath);
        // The line held only the upgrade step and its path, so it is not read as launch parameters
        // and params stay empty.
        parse = false;
        break;
    default: break;
    }

    installCrashFilter();
    registerServiceProvider();
    installServiceHooks();
    installObjectForms();
    // Actions, queries, wizards and commands of the descriptors open windows.
    installRunWindows();
    // Terminal types of the descriptors open the program's terminal window.
    setTerminalHook(openTerminal);
    installPredicateReaders();
    setShowErrorHook(showErrorBox);

    nv::message params;
    if (parse) {
        SystemFiles files;
        StandardInputHandOver handOver;
        CommandLine commandLine = parseCommandLine(programArguments(), files, handOver);
        const int exitCode = reportCommandLine(commandLine);
        // A negative code means the start goes on; zero or more ends the process with that code,
        // before a window opens.
        if (exitCode >= 0)
            ExitProcess(static_cast<UINT>(exitCode));
        params = commandLine.params;
    }
    dumpLaunchParams(logStream, "params", params);

    if (params.hasField(PARAM_CONNECTION)) {
        // A child with a live session: no loader; one that cannot use what
        // it was handed ends (its "ERROR: " line says why).
        useLoginRoad();
        setSessionHandOver(handOverToChild);
        setChildHandOver(handOverToChild);
        // The socket is taken over first because the state still holds the parent's handle number,
        // which has no meaning in this process. If that fails, || skips the session start.
        if (!takeOverHandedSocket(params) || !startChildSession(params))
            ExitProcess(1);
    } else {
        expireCache(false);
        useLoginRoad();
        setSessionHandOver(handOverToChild);
        setChildHandOver(handOverToChild);
        startDiscovery();
        createUpgradeChecker();
        openLoader(params);
    }
    // The loop has no exit, so no return statement follows it.
    for (;;)
        pumpMessage();
}
