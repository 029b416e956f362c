/*
 * Holds the process's login and runs it as two requests: the login information, then the
 * capabilities. The first reply sets the permissions and device facts, and the second tells the
 * caller's listener that the login succeeded. A repeated login by the same user starts from the
 * stored information instead. The object is created on demand and kept by one reference until it
 * is released.
 */
#include "app/login/login.h"
#include "api/connection/connect_event.h"
#include "api/connection/ihandler.h"
#include "api/connection/ilooper.h"
#include "api/connection/iproxy.h"
#include "api/connection/message_event.h"
#include "app/login/device_facts.h"
#include "foundation/stream.h"

namespace {

const uint32_t NO_HANDLER = IHandler::NO_HANDLER;
const uint32_t LOGIN_INFORMATION_PATH[] = {13, 4, NO_HANDLER};
const uint32_t CAPABILITIES_PATH[] = {120, NO_HANDLER};
const uint32_t CMD_LOGIN_INFORMATION = 7;
const uint32_t CMD_CAPABILITIES = 5;
const uint32_t CAPABILITIES_FIELD = 0x08000000 | 1;

Login* theLogin = nullptr;

} // namespace

Login::Login() : permissionWord(0), defaultConfiguration(false), loggedIn(false)
{
    informationListener = createListener(this, &Login::onInformation);
    capabilitiesListener = createListener(this, &Login::onCapabilities);
}

Login::~Login()
{
    // The listeners call into this object, so requests still waiting are withdrawn before it goes.
    getGlobalHandler()->cancel(informationListener);
    getGlobalHandler()->cancel(capabilitiesListener);
}

void Login::login(const string& user, const string& password, EventListener* listener)
{
    // Set before the branch, because both ways end in onCapabilities, which reports to it.
    resultListener = listener;
    if (loggedIn && user.compare(textref(userName.data(), userName.length())) == 0) {
        handleInformation(information);
        return;
    }
    userName = user;
    secret = password;
    if (IProxy* proxy = getLooper()->getProxy())
        proxy->start(user, password, listener);
    nv::message request;
    getGlobalHandler()->requestCommand(CMD_LOGIN_INFORMATION, LOGIN_INFORMATION_PATH, request, informationListener, 0);
}

// Sends nothing and publishes nothing; a later login by the same user handles the stored
// information and asks for the capabilities.
void Login::restore(const string& user, const string& password, const nv::message& info)
{
    userName = user;
    secret = password;
    information = info;
    loggedIn = true;
}

// The user, password and information stay, but the next login sends its request again.
void Login::reset() { loggedIn = false; }

string Login::user() { return userName; }

string Login::password() { return secret; }

uint32_t Login::permissions() { return permissionWord; }

bool Login::hasDefaultConfiguration() { return defaultConfiguration; }

void Login::onInformation(IEvent* event)
{
    information = static_cast<IMessageEvent*>(event)->getMessage();
    handleInformation(information);
}

void Login::handleInformation(const nv::message& info)
{
    if (!isError(info, nullptr, nullptr)) {
        permissionWord = info.getU32(LOGIN_PERMISSIONS, 0);
        defaultConfiguration = info.getBool(LOGIN_DEFAULT_CONFIGURATION, false);
        publishDeviceFacts(info);
    }
    // Also after an error: older devices answer the request with one.
    nv::message request;
    getGlobalHandler()->requestCommand(CMD_CAPABILITIES, CAPABILITIES_PATH, request, capabilitiesListener, 0);
    loggedIn = true;
    logStream << "logged in!!!" << endl;
}

void Login::onCapabilities(IEvent* event)
{
    const nv::message reply = static_cast<IMessageEvent*>(event)->getMessage();
    // A reply without the field counts as 0, and the login still succeeds.
    sfCaps = reply.getU32(CAPABILITIES_FIELD, 0);
    logStream << "got sf caps=" << sfCaps << endl;
    loggedIn = true;
    if (resultListener) {
        // The member is emptied before the delivery, so a login started from the callback can set
        // its own listener without losing it here. The local reference keeps the old one alive
        // meanwhile.
        Reference<EventListener> listener(resultListener);
        resultListener = nullptr;
        deliverConnectEvent(listener, true, false);
    }
}

Login* getLogin()
{
    if (!theLogin) {
        theLogin = new Login();
        theLogin->addRef();
    }
    return theLogin;
}

void releaseLogin()
{
    if (theLogin) {
        Login* old = theLogin;
        // Cleared before the release, so a getLogin call made during destruction cannot return the
        // dying object.
        theLogin = nullptr;
        old->release();
    }
}
