#pragma once
// The URL of a test server on this machine's loopback address: the tests'
// servers listen there only, at a port each run picks.
#include <string>

inline std::string loopbackUrl(int port, const std::string& path = std::string(), const char* scheme = "http")
{
    const char LOOPBACK[] = "127.0.0.1";
    std::string url = std::string(scheme) + "://" + LOOPBACK;
    if (port > 0)
        url += ":" + std::to_string(port);
    return url + "/" + path;
}
