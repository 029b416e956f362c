#pragma once
// The texts of the session window that follow the device and the session
// file: the window title, the session box and the state of the autosave
// item, and the session name a file dialog's choice gives.
#include "foundation/string.h"

struct SessionTitleParts {
    string login;
    string address;
    // Known once the identity object has been read; empty until then.
    string identity;
    string version;
    // The Vinex agent's address when the session goes through one.
    string vinexAgent;
    // Known once the resource object has been read.
    string board;
    string daughter;
    string architecture;
};

// "login@address - Zorvel<bitness>" (at most 80 characters) until the
// version is known, then "login@address (identity)[ via agent] -
// Zorvel<bitness> vVERSION[ on board[+daughter]][ (architecture)]".
string composeSessionTitle(const SessionTitleParts& parts, const char* bitness);

// The same with this build's bitness text (program_title.h).
string sessionTitle(const SessionTitleParts& parts);

// The session box: the name's part after its last "/" or "\", every "%"
// shown as ":".
string sessionBoxText(const string& sessionName);

// "Autosave on Close": enabled and checked (autosave on) only while there is
// a session name.
struct AutosaveItemState {
    bool enabled;
    bool checked;
};
AutosaveItemState autosaveItemState(const string& sessionName, bool noAutosave);

// A dialog's chosen path without a trailing ".sxf" (in any case), which only
// a path longer than those four characters loses.
string sessionNameFromPath(const string& path);

// The folder a session dialog opens in: the name's folder (up to its last
// "\"), or without one the application folder's "\sessions".
string sessionDialogFolder(const string& sessionName, const string& appFolder);
