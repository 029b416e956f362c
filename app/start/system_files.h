#pragma once
// The command line's file probe over the real file system.
#include "app/start/command_line.h"

class SystemFiles : public IFileProbe {
public:
    bool isRegularFile(const string& path) override;
    string fullPath(const string& path) override;
};
