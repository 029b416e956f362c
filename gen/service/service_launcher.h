#pragma once
// Where services put their launcher entries. The launcher lives in the
// window layer: the application installs these calls; without them a
// service makes no entry. clear() takes away every entry the calls made
// (a new login replaces the services and their entries).
#include "foundation/string.h"

class IService;

struct ServiceLauncher {
    void (*add)(IService* service, const string& text, unsigned int iconIndex, unsigned int position) = nullptr;
    void (*addToGroup)(IService* service, const string& group, const string& text, unsigned int position) = nullptr;
    void (*setGroupIcon)(const string& group, unsigned int iconIndex, unsigned int position) = nullptr;
    void (*clear)() = nullptr;
};

// Answers the calls it replaced.
ServiceLauncher setServiceLauncher(const ServiceLauncher& launcher);
const ServiceLauncher& serviceLauncher();
