#pragma once
// The process's one login: the user, the password, the user's permission
// word, and the device's login information, from which the device facts are
// published.
#include <stdint.h>
#include "foundation/base.h"
#include "foundation/event.h"
#include "foundation/message.h"
#include "foundation/string.h"

class Login : public IBase {
public:
    // The permission bit that lets the user see passwords.
    enum : uint32_t { PERMISSION_SEE_PASSWORDS = 0x4000 };

    Login();
    ~Login() override;

    // Logs in: with the same user after a login, the stored information is
    // handled again without a request; otherwise the session proxy starts
    // the secure exchange and the login information is asked for. The
    // listener hears the outcome as a connect event.
    virtual void login(const string& user, const string& password, EventListener* listener);
    // Takes over a login made elsewhere (a handed-over session).
    virtual void restore(const string& user, const string& password, const nv::message& information);
    // Clears the logged-in mark.
    virtual void reset();
    virtual string user();
    virtual string password();
    virtual uint32_t permissions();
    virtual bool hasDefaultConfiguration();
    bool isLoggedIn() const { return loggedIn; }

private:
    void handleInformation(const nv::message& information);
    void onInformation(IEvent* event);
    void onCapabilities(IEvent* event);

    string userName;
    string secret;
    uint32_t permissionWord;
    bool defaultConfiguration;
    bool loggedIn;
    nv::message information;
    Reference<EventListener> resultListener;
    Reference<EventListener> informationListener;
    Reference<EventListener> capabilitiesListener;
};

// The login, made empty on first use.
Login* getLogin();
void releaseLogin();
