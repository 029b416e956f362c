#pragma once
// The saved sessions of the sessions folder, as local handler 5: one object
// per session file (STD_NAME), then "<none>" and "<own>".
#include "net/service/message_handler_base.h"

class SessionNames : public MessageHandlerBase {
public:
    enum : uint32_t { SERVICE_ID = 5 };

    SessionNames();
    ~SessionNames() override;

    // From the names of a folder's entries: every "*.sxf" (any case) but
    // "settings.cfg.sxf", without the extension and with each "%" as ":".
    void fill(const vector<string>& folderNames);
};

// The session name of a folder entry, or empty when it is none.
string sessionNameOfFile(const string& fileName);
