#include "app/loader/loader_road.h"

#include <objbase.h>
#include <shellapi.h>
#include <stdio.h>
#include <windows.h>

#include "api/connection/iconnection.h"
#include "api/connection/ilooper.h"
#include "api/connection/iproxy.h"
#include "api/connection/system_routing_host.h"
#include "app/download/file_sink.h"
#include "app/start/app_folder.h"
#include "app/start/hand_over_reader.h"
#include "app/loader/connect_window.h"
#include "app/download/descriptor_file.h"
#include "app/download/descriptor_list.h"
#include "app/start/launch_params.h"
#include "app/login/login.h"
#include "app/login/login_road.h"
#include "app/login/login_road_system.h"
#include "app/session/main_window.h"
#include "kwt/app/application.h"
#include "foundation/platform.h"
#include "foundation/stream.h"
#include "gen/service/service_builder.h"
#include "kwt/gdi/icon_sheet.h"
#include "kwt/menu/toolbar.h"
#include "views/skin.h"

namespace {

class LoaderHost : public LoginRoadSystem {
public:
    explicit LoaderHost(const string& app) : LoginRoadSystem(app), loader(nullptr), started(0)
    {
        reconnectListener = createListener<LoaderHost>(this, &LoaderHost::onReconnect);
    }

    // Every report to the loader is dropped once it is gone.
    void showStatus(const string& text) override
    {
        if (!loader)
            return;
        IStatusBar* bar = loader->statusBar();
        bar->setFieldText(1, text);
        bar->setFieldColor(1, Color(0, 0, 0));
    }
    void showBusy(bool busy) override
    {
        if (!loader)
            return;
        if (busy && !loader->isConnecting())
            loader->showConnecting();
        else if (!busy)
            loader->showIdle();
    }
    void showError(const string& text) override
    {
        if (loader)
            loader->reportError(text);
    }
    // The program's folder as it is now, not as it was at the first connect.
    string appFolder() override { return ::appFolder(); }
    // The login record goes with the connection it was made on.
    void dropConnection(EventListener* listener) override
    {
        LoginRoadSystem::dropConnection(listener);
        releaseLogin();
    }
    void showRetrying(bool) override {}
    void showReconnect(bool shown) override
    {
        if (!loader)
            return;
        IToolbar* buttons = loader->buttonRow();
        buttons->setButtonVisible(ConnectWindow::BUTTON_RECONNECT, shown);
        buttons->setButtonEnabled(ConnectWindow::BUTTON_RECONNECT, shown);
        if (shown) {
            buttons->setListener(ConnectWindow::BUTTON_RECONNECT, reconnectListener);
            buttons->setDefaultButton(ConnectWindow::BUTTON_RECONNECT);
        } else {
            buttons->removeListener(ConnectWindow::BUTTON_RECONNECT);
        }
    }
    void openInBrowser(const string& address) override
    {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        ExitProcess(0);
    }
    // The session start: the login is restored as the session will have
    // it, the descriptors are loaded into services (replacing those of an
    // earlier login in this process), the skin is loaded; then the loader
    // goes and the session window opens on the connection.
    bool startSession(const nv::message& params, DescriptorList* list) override
    {
        const string user = params.getString(PARAM_LOGIN, string());
        const string password = params.getString(PARAM_PASSWORD, string());
        getLogin()->restore(user, password, params);

        ServiceBuilder services;
        SessionFigures figures;
        bool loaded = true;
        if (params.hasArray(PARAM_LOCAL_FILES) && !params.stringArray(PARAM_LOCAL_FILES).empty()) {
            // Every file is tried; one that does not load fails the start.
            const vector<string>& local = params.stringArray(PARAM_LOCAL_FILES);
            for (uint32_t i = 0; i < local.size(); ++i, ++figures.files)
                if (!loadDescriptorFile(local[i], &services))
                    loaded = false;
        } else {
            LoadedFiles files;
            loaded = list && list->loadFiles(&services, files);
            if (loaded) {
                for (int s = 0; s < 3; ++s)
                    iconSheetPaths[s] = files.iconSheets[s];
                figures.files = list->listEntries().size();
            }
        }
        if (params.hasField(PARAM_SKIN))
            loadSkin(params.rawValue(PARAM_SKIN));
        if (!loaded)
            return false;

        figures.downloaded = list ? list->fetchedCount() : 0;
        figures.services = services.count;
        figures.connectTick = started;
        if (ConnectWindow* gone = loader) {
            // The road reports to no window from here on, so that the
            // loader's going drops nothing of the session.
            loader = nullptr;
            gone->destroy();
        }
        setMainWindow(nullptr);
        logStream << "run" << endl;
        logStream << "descriptors loaded in " << (GetTickCount() - started) << " ms" << endl;
        startSessionWindow(params, figures);
        return true;
    }

    bool handOverSession(nv::message& params, DescriptorList* list) override
    {
        IConnection* connection = getConnection();
        if (!connection || !connection->isOpen())
            return false;
        params.setMessage(PARAM_CONNECTION, connection->saveState());
        if (IProxy* proxy = getLooper()->getProxy())
            params.setMessage(PARAM_CRYPTO, proxy->saveState());
        if (list && list->listText())
            params.setRaw(PARAM_LIST, list->listText()->data());
        return handOverToOwnLoader(params);
    }

    void showAgent(const string& address) override;

    void onReconnect(IEvent*);

    ConnectWindow* loader;
    uint32_t started;
    Reference<EventListener> reconnectListener;
};

LoaderHost* host = nullptr;
LoginRoad* road = nullptr;

// The window that pressed Connect, or was started, is the one the road
// reports to.
void takeRoad(ConnectWindow* loader)
{
    if (!road) {
        host = new LoaderHost(appFolder());
        road = new LoginRoad(host);
        road->addRef();
    }
    host->loader = loader;
    host->started = platformTickCount();
}

void roadConnect(ConnectWindow* loader)
{
    takeRoad(loader);
    road->setLegacyMode(loader->isLegacyMode());
    // A device with an agent to reach it through: the agent first.
    const nv::message& params = loader->params();
    if (params.hasField(PARAM_VINEX_ROUTE) && !road->agentHeld())
        road->connectThroughAgent(params.getMessage(PARAM_VINEX_ROUTE, nv::message()), params);
    else
        road->connect(params);
}

void roadAgent(ConnectWindow* loader)
{
    takeRoad(loader);
    road->setLegacyMode(loader->isLegacyMode());
    road->connectToAgent(loader->params());
}

void roadAgentEnd(ConnectWindow* loader)
{
    takeRoad(loader);
    road->disconnectFromAgent();
}

void roadLost(ConnectWindow* loader)
{
    takeRoad(loader);
    road->setLegacyMode(loader->isLegacyMode());
    road->showLostSession(loader->params());
}

void roadCancel(ConnectWindow*)
{
    if (road)
        road->cancel();
}

// The window is going: the road forgets it first, so that the disconnect
// and anything the link still delivers report to nobody.
void roadClosed(ConnectWindow* loader)
{
    if (!road || host->loader != loader)
        return;
    host->loader = nullptr;
    // An agent held goes with the loader that showed it.
    if (road->agentHeld())
        road->disconnectFromAgent();
    else
        road->disconnect();
}

// The loader is shown the agent's parameters, which it saves in place of
// its form while the agent is held.
void LoaderHost::showAgent(const string& address)
{
    if (loader)
        loader->showAgent(address.empty() ? nv::message() : road->agentParameters());
}

void LoaderHost::onReconnect(IEvent*)
{
    logStream << "ConnectWindow::onReconnect" << endl;
    started = platformTickCount();
    road->reconnect();
}

} // namespace

bool startHandedOverSession(const nv::message& params, DescriptorList* list)
{
    if (!host) {
        host = new LoaderHost(appFolder());
        road = new LoginRoad(host);
        road->addRef();
    }
    host->loader = nullptr;
    // The session's start counts from the parent's hand-over: the time the
    // user waits for the new window.
    host->started = handOverStartTick(params, platformTickCount());
    return host->startSession(params, list);
}

void useLoginRoad()
{
    // The looper's timers, connection and session proxies are the system's.
    useSystemRoutingHost();
    setConnectStep(roadConnect);
    setCancelStep(roadCancel);
    setLostStep(roadLost);
    setClosedStep(roadClosed);
    setAgentStep(roadAgent);
    setAgentEndStep(roadAgentEnd);
}
