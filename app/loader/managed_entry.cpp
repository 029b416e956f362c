/*
 * Reads a saved address's message and hands its fields on in one of two shapes. pickManagedEntry
 * builds the struct that refills the form, holding back the password and the agent unless their
 * conditions are met. paramsFromEntry writes launch parameters straight into the caller's message.
 * Neither keeps state, and a missing text field reads as empty, a missing flag as false.
 */
#include "app/loader/managed_entry.h"

#include "app/addressbook/address_book_entry.h"
#include "app/loader/session_file_path.h"
#include "app/start/launch_params.h"

ManagedPick pickManagedEntry(const nv::message& entry, bool agentField)
{
    ManagedPick pick;
    pick.connectTo = entry.getString(ENTRY_ADDRESS, string());
    pick.login = entry.getString(ENTRY_USER, string());
    pick.note = entry.getString(ENTRY_NOTE, string());
    pick.group = entry.getString(ENTRY_GROUP, string());
    pick.session = entry.getString(ENTRY_SESSION, string());
    // Tells the form whether to take agent at all, since an empty agent alone could also mean an
    // entry without one.
    pick.setsAgent = agentField;
    if (agentField)
        pick.agent = entry.getString(ENTRY_AGENT, string());
    pick.keepPassword = entry.getBool(ENTRY_KEEP_PASSWORD, false);
    // The entry stores the opposite flag, so one without it gives autosave true.
    pick.autosave = !entry.getBool(ENTRY_NO_SESSION_SAVE, false);
    if (pick.keepPassword)
        pick.password = entry.getString(ENTRY_PASSWORD, string());
    return pick;
}

void paramsFromEntry(const nv::message& entry, const string& sessionsFolder, nv::message& params)
{
    // Held in a local because it is both a parameter of its own and an input to the session path.
    const string address = entry.getString(ENTRY_ADDRESS, string());
    const string session = entry.getString(ENTRY_SESSION, string());
    params.setString(PARAM_LOGIN, entry.getString(ENTRY_USER, string()));
    params.setString(PARAM_PASSWORD, entry.getString(ENTRY_PASSWORD, string()));
    params.setString(PARAM_ADDRESS, address);
    params.setBool(PARAM_SECURE, true);
    params.setString(PARAM_SESSION_PATH, sessionFilePath(sessionsFolder, session, address));
    params.setString(PARAM_SESSION, session);
    params.setBool(PARAM_NO_SESSION_SAVE, entry.getBool(ENTRY_NO_SESSION_SAVE, false));
}
