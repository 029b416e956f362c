#pragma once
// What a saved address gives the loader: the form's fields when its row is
// picked, and the launch parameters of a connection to it.
#include "foundation/message.h"
#include "foundation/string.h"

// The form as a picked saved address fills it.
struct ManagedPick {
    string connectTo;
    string login;
    string note;
    string group;
    string session;
    // "Vinex Agent:" is taken only when the pick may set it (Advanced
    // Mode, no agent in use); otherwise the field keeps its text.
    bool setsAgent;
    string agent;
    bool keepPassword;
    bool autosave;
    // Only an entry that keeps its password gives it; empty otherwise.
    string password;
};

ManagedPick pickManagedEntry(const nv::message& entry, bool agentField);

// Fills the login, password, address, secure flag, session path and name
// and the no-save flag from the entry; the other parameters stay.
void paramsFromEntry(const nv::message& entry, const string& sessionsFolder, nv::message& params);
