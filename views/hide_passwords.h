#pragma once
// The session main window's Hide Passwords switch, as the secret texts see
// it. The application installs its switch; the default hides secrets (the
// safe side) and never changes, so it has no notifier.
class EventSource;

class HidePasswordsSwitch {
public:
    virtual ~HidePasswordsSwitch() {}
    virtual bool hidden() = 0;
    // Fires on every switch; may be null.
    virtual EventSource* notifier() = 0;
};

// Null restores the default. The caller keeps the switch alive while installed.
HidePasswordsSwitch* setHidePasswordsSwitch(HidePasswordsSwitch* hidePasswords);

bool getHidePasswords();
EventSource* getHidePasswordsNotifier();
