/*
 * Keeps one process-wide maker for makeServicePages to call; setting another returns the former,
 * so a caller can restore it.
 */
#include "gen/service/service_pages.h"

namespace {
ServicePagesMaker installed = nullptr;
} // namespace

ServicePagesMaker setServicePagesMaker(ServicePagesMaker maker)
{
    ServicePagesMaker previous = installed;
    installed = maker;
    return previous;
}

IServicePages* makeServicePages(const string& title) { return installed ? installed(title) : nullptr; }
