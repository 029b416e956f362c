// The loader's saved state in the settings message of the main window.
#include "app/loader/connect_window.h"
#include "app/loader/password_protection.h"
#include "app/start/launch_params.h"
#include "kwt/gdi/dpi.h"
#include "kwt/persist/settings_store.h"
#include "kwt/persist/settings_values.h"

namespace {

// The keys of the loader's state in the main window's settings message.
const char KEY_ADDRESS[] = "addr";
const char KEY_LOGIN[] = "login";
const char KEY_KEEP_PASSWORD[] = "keeppwd";
const char KEY_PASSWORD[] = "pwd";
const char KEY_NOTE[] = "note";
const char KEY_GROUP[] = "group";
const char KEY_VINEX[] = "vinex";
const char KEY_SECURE[] = "secure";
const char KEY_OPEN_IN_NEW[] = "openinnew";
const char KEY_AUTO_RECONNECT[] = "autorecon";
const char KEY_AUTOSAVE[] = "autosave";
const char KEY_SESSION[] = "session";
const char KEY_ADVANCED[] = "adv";
const char KEY_LEGACY[] = "leg";
const char KEY_ZOOM[] = "zoom";
// The address tables' column layouts: "man" belongs to the mode of the
// moment, "manalt" to the other one.
const char KEY_LAYOUT_THIS_MODE[] = "man";
const char KEY_LAYOUT_OTHER_MODE[] = "manalt";
const char KEY_LAYOUT_NEIGHBORS[] = "neigh";
const char KEY_LAYOUT_VINEX[] = "rneigh";

// Beyond this many steps every DPI has reached the first or last step.
const int ZOOM_STEPS_MAX = 16;

void restoreText(IMessage* message, const char* key, IWindow* into, bool onlyWhenEmpty)
{
    string value;
    if (!unpackData(message->get(string(key)), value))
        return;
    if (onlyWhenEmpty && !into->getText().empty())
        return;
    into->setText(value);
}

bool readBool(IMessage* message, const char* key, bool fallback)
{
    bool value = fallback;
    if (!getBool(message->get(string(key)), &value))
        return fallback;
    return value;
}

} // namespace

const char* ConnectWindow::layoutKey(int layout) const
{
    switch (layout) {
    case LAYOUT_SIMPLE: return advanced ? KEY_LAYOUT_OTHER_MODE : KEY_LAYOUT_THIS_MODE;
    case LAYOUT_ADVANCED: return advanced ? KEY_LAYOUT_THIS_MODE : KEY_LAYOUT_OTHER_MODE;
    case LAYOUT_NEIGHBORS: return KEY_LAYOUT_NEIGHBORS;
    default: return KEY_LAYOUT_VINEX;
    }
}

void ConnectWindow::restoreState(IMessage* message)
{
    restoringState = true;
    restoreText(message, KEY_ADDRESS, address, true);
    if (message->get(string(KEY_LOGIN)))
        restoreText(message, KEY_LOGIN, login, true);
    else if (login->getText().empty())
        login->setText(string("admin"));
    const bool keep = readBool(message, KEY_KEEP_PASSWORD, true);
    keepPassword->setChecked(keep);
    string saved;
    if (keep && unpackData(message->get(string(KEY_PASSWORD)), saved))
        password->setText(unprotectPassword(saved));
    restoreText(message, KEY_NOTE, note, false);
    restoreText(message, KEY_GROUP, group, false);
    restoreText(message, KEY_VINEX, vinex, false);
    openInNew->setChecked(readBool(message, KEY_OPEN_IN_NEW, false));
    autoReconnect->setChecked(readBool(message, KEY_AUTO_RECONNECT, true));
    autosave->setChecked(readBool(message, KEY_AUTOSAVE, true));
    restoreText(message, KEY_SESSION, session, false);
    if (readBool(message, KEY_ADVANCED, false) != advanced)
        setAdvancedMode(!advanced);
    if (readBool(message, KEY_LEGACY, false) != legacy)
        setLegacyMode(!legacy);
    unsigned int steps = 0;
    if (getU32(message->get(string(KEY_ZOOM)), &steps)) {
        int signedSteps = static_cast<int>(steps);
        if (signedSteps > ZOOM_STEPS_MAX)
            signedSteps = ZOOM_STEPS_MAX;
        if (signedSteps < -ZOOM_STEPS_MAX)
            signedSteps = -ZOOM_STEPS_MAX;
        const unsigned int windowDpi = getWindowDPI(this);
        const unsigned int wanted = rescaleDPI(windowDpi, signedSteps);
        if (wanted != getDPI()) {
            setDPI(wanted, windowDpi);
            doDpiChange();
        }
    }
    tabs->restoreState(message);
    // An id without its message (or the main settings' own) is none.
    for (int k = 0; k < LAYOUT_COUNT; ++k) {
        unsigned int id = NO_LAYOUT;
        if (!getU32(message->get(string(layoutKey(k))), &id) || id == 0 ||
            !getSettings(id, nullptr, SETTINGS_READ_LEVEL))
            id = NO_LAYOUT;
        layoutIds[k] = id;
    }
    restoringState = false;
    restoreTableLayout(advanced ? LAYOUT_ADVANCED : LAYOUT_SIMPLE);
    restoreTableLayout(LAYOUT_NEIGHBORS);
    restoreTableLayout(LAYOUT_VINEX);
    deck->show(0);
    status->setFieldText(1, string());
    updateZoomItems();
}

void ConnectWindow::saveState(IMessage* message, unsigned int level)
{
    if (vinexConnected) {
        saveAgentState(message);
    } else {
        message->set(string(KEY_ADDRESS), packData(address->getTrimmedText()));
        message->set(string(KEY_LOGIN), packData(login->getTrimmedText()));
        const bool keep = keepPassword->isChecked();
        message->set(string(KEY_KEEP_PASSWORD), packBool(keep));
        // Not with a master password: the list protects the passwords then.
        const bool savePassword = keep && listPassword.empty();
        message->set(string(KEY_PASSWORD), packData(savePassword ? protectPassword(password->getText()) : string()));
        message->set(string(KEY_NOTE), packData(note->getText()));
        message->set(string(KEY_GROUP), packData(group->getText()));
        message->set(string(KEY_VINEX), packData(vinex->getText()));
        message->set(string(KEY_SECURE), packBool(true));
        message->set(string(KEY_AUTO_RECONNECT), packBool(autoReconnect->isChecked()));
        message->set(string(KEY_AUTOSAVE), packBool(autosave->isChecked()));
        message->set(string(KEY_SESSION), packData(session->getText()));
    }
    message->set(string(KEY_OPEN_IN_NEW), packBool(openInNew->isChecked()));
    message->set(string(KEY_ADVANCED), packBool(advanced));
    message->set(string(KEY_LEGACY), packBool(legacy));
    message->set(string(KEY_ZOOM), packData(static_cast<unsigned int>(getZoomSteps())));
    saveTableLayout(advanced ? LAYOUT_ADVANCED : LAYOUT_SIMPLE, level + 1);
    saveTableLayout(LAYOUT_NEIGHBORS, level + 1);
    saveTableLayout(LAYOUT_VINEX, level + 1);
    for (int k = 0; k < LAYOUT_COUNT; ++k) {
        if (layoutIds[k] != NO_LAYOUT)
            message->set(string(layoutKey(k)), packData(layoutIds[k]));
        else
            message->remove(string(layoutKey(k)));
    }
    tabs->saveState(message);
}

// While an agent is held the form names a device behind it (or nothing), so
// the agent is what comes back at the next start, ready for "Connect To
// Vinex": its address, login and texts, no agent to go through, and its
// password under the same rule as the form's. "autorecon" stays as it was:
// the agent's parameters do not say it.
void ConnectWindow::saveAgentState(IMessage* message)
{
    const nv::message& agent = heldAgent;
    message->set(string(KEY_ADDRESS), packData(agent.getString(PARAM_ADDRESS, string())));
    message->set(string(KEY_LOGIN), packData(agent.getString(PARAM_LOGIN, string())));
    const bool keep = agent.getBool(PARAM_KEEP_PASSWORD, false);
    message->set(string(KEY_KEEP_PASSWORD), packBool(keep));
    const bool savePassword = keep && listPassword.empty();
    message->set(string(KEY_PASSWORD),
                 packData(savePassword ? protectPassword(agent.stringValue(PARAM_PASSWORD)) : string()));
    message->set(string(KEY_NOTE), packData(agent.getString(PARAM_NOTE, string())));
    message->set(string(KEY_GROUP), packData(agent.getString(PARAM_GROUP, string())));
    message->set(string(KEY_VINEX), packData(string()));
    message->set(string(KEY_SECURE), packBool(agent.getBool(PARAM_SECURE, true)));
    message->set(string(KEY_AUTOSAVE), packBool(!agent.getBool(PARAM_NO_SESSION_SAVE, false)));
    message->set(string(KEY_SESSION), packData(agent.getString(PARAM_SESSION, string())));
}
