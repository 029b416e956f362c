// The loader's saved state in the settings message of the main window.
#include "app/loader/connect_window.h"
#include "app/loader/password_protection.h"
#include "kwt/gdi/dpi.h"
#include "kwt/persist/settings_values.h"

namespace {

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

void saveBool(IMessage* message, const char* key, bool value)
{
    message->set(string(key), string(value ? "\x01" : "\x00", 1));
}

void saveText(IMessage* message, const char* key, const string& value) { message->set(string(key), packData(value)); }

} // namespace

const char* ConnectWindow::layoutKey(int layout) const
{
    // "man" belongs to the mode of the moment, "manalt" to the other one.
    switch (layout) {
    case LAYOUT_SIMPLE: return advanced ? "manalt" : "man";
    case LAYOUT_ADVANCED: return advanced ? "man" : "manalt";
    case LAYOUT_NEIGHBORS: return "neigh";
    default: return "rneigh";
    }
}

void ConnectWindow::restoreState(IMessage* message)
{
    restoreText(message, "addr", address, true);
    if (message->get(string("login")))
        restoreText(message, "login", login, true);
    else if (login->getText().empty())
        login->setText(string("admin"));
    const bool keep = readBool(message, "keeppwd", true);
    keepPassword->setChecked(keep);
    string saved;
    if (keep && unpackData(message->get(string("pwd")), saved))
        password->setText(unprotectPassword(saved));
    restoreText(message, "note", note, false);
    restoreText(message, "group", group, false);
    restoreText(message, "vinex", vinex, false);
    openInNew->setChecked(readBool(message, "openinnew", false));
    autoReconnect->setChecked(readBool(message, "autorecon", true));
    autosave->setChecked(readBool(message, "autosave", true));
    restoreText(message, "session", session, false);
    if (readBool(message, "adv", false) != advanced)
        setAdvancedMode(!advanced);
    if (readBool(message, "leg", false) != legacy)
        setLegacyMode(!legacy);
    unsigned int steps = 0;
    if (getU32(message->get(string("zoom")), &steps)) {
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
    for (int k = 0; k < LAYOUT_COUNT; ++k) {
        string* value = message->get(string(layoutKey(k)));
        layoutIds[k] = value ? *value : string();
    }
    tabs->restoreState(message);
    deck->show(0);
    status->setFieldText(1, string());
    updateZoomItems();
}

void ConnectWindow::saveState(IMessage* message, unsigned int)
{
    saveText(message, "addr", address->getTrimmedText());
    saveText(message, "login", login->getTrimmedText());
    const bool keep = keepPassword->isChecked();
    saveBool(message, "keeppwd", keep);
    // Not with a master password: the list protects the passwords then.
    const bool savePassword = keep && listPassword.empty();
    saveText(message, "pwd", savePassword ? protectPassword(password->getText()) : string());
    saveText(message, "note", note->getText());
    saveText(message, "group", group->getText());
    saveText(message, "vinex", vinex->getText());
    saveBool(message, "secure", true);
    saveBool(message, "openinnew", openInNew->isChecked());
    saveBool(message, "autorecon", autoReconnect->isChecked());
    saveBool(message, "autosave", autosave->isChecked());
    saveText(message, "session", session->getText());
    saveBool(message, "adv", advanced);
    saveBool(message, "leg", legacy);
    message->set(string("zoom"), packData(static_cast<unsigned int>(getZoomSteps())));
    for (int k = 0; k < LAYOUT_COUNT; ++k) {
        if (!layoutIds[k].empty())
            message->set(string(layoutKey(k)), layoutIds[k]);
        else
            message->remove(string(layoutKey(k)));
    }
    tabs->saveState(message);
}
