#include "views/hide_passwords.h"

namespace {

HidePasswordsSwitch* installed = nullptr;

} // namespace

void setHidePasswordsSwitch(HidePasswordsSwitch* hidePasswords) { installed = hidePasswords; }

bool getHidePasswords() { return installed ? installed->hidden() : true; }

EventSource* getHidePasswordsNotifier() { return installed ? installed->notifier() : nullptr; }
