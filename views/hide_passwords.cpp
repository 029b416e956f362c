/*
 * Passes both queries to the one installed switch; with none installed, secrets count as hidden
 * and there is no notifier.
 */
#include "views/hide_passwords.h"

#include "foundation/hook.h"

namespace {

HidePasswordsSwitch* installed = nullptr;

} // namespace

HidePasswordsSwitch* setHidePasswordsSwitch(HidePasswordsSwitch* hidePasswords)
{
    return exchangeHook(installed, hidePasswords);
}

bool getHidePasswords() { return installed ? installed->hidden() : true; }

EventSource* getHidePasswordsNotifier() { return installed ? installed->notifier() : nullptr; }
