/*
 * Keeps two flags in step with the device: wanted is set once a start goes out, running once a
 * good reply comes back. A start passes through stop() first, and onReply() turns a start that is
 * still wanted into polling of the maps. The title is rebuilt from running, so it is refreshed
 * after that flag changes.
 */
#include "plugins/wavor2/snooper_run.h"

WAVOR2_BEGIN

const unsigned int SNOOPER_PATH[3] = {88, 10, OLDER_PATH_END};

namespace {

const unsigned int START_COMMAND = 1;
const unsigned int STOP_COMMAND = 2;
// The polling option of each map while the snooper runs.
const unsigned int POLL_OPTIONS[SNOOPER_MAP_COUNT] = {0, 0x10005, 0x10005};

} // namespace

string SnooperRun::makeTitle()
{
    string text("Snooper <");
    text += host.interfaceName();
    text += ">";
    if (running)
        text += " (running)";
    return text;
}

void SnooperRun::retitle()
{
    string now = makeTitle();
    if (host.title().compare(now) != 0)
        host.setTitle(now);
}

nv::message SnooperRun::interfaceRecord()
{
    nv::message record;
    record.setU32(nv::u32_id(SNOOPER_INTERFACE_FIELD).key(), host.interfaceId());
    return record;
}

void SnooperRun::stop()
{
    // With neither flag set there is nothing to end, so the first start sends no stop command
    // ahead of it.
    if (!running && !wanted)
        return;
    running = false;
    wanted = false;
    host.send(STOP_COMMAND, SNOOPER_PATH, interfaceRecord());
    host.cancelPending();
    for (int map = 0; map < SNOOPER_MAP_COUNT; ++map)
        host.setMapPolling(static_cast<SnooperMap>(map), 0, 0);
    retitle();
}

void SnooperRun::start()
{
    stop();
    wanted = true;
    host.request(START_COMMAND, SNOOPER_PATH, interfaceRecord());
}

void SnooperRun::onReply(const nv::message& reply)
{
    if (!wanted)
        return;
    if (host.isError(reply)) {
        host.showError("Snooper Error", reply);
        return;
    }
    running = true;
    for (int i = 0; i < SNOOPER_MAP_COUNT; ++i) {
        SnooperMap map = static_cast<SnooperMap>(i);
        // The interface goes into the map's request before refreshMap(), or the first fetch would
        // leave without it.
        host.setMapRequestField(map, nv::u32_id(SNOOPER_INTERFACE_FIELD).key(), host.interfaceId());
        host.refreshMap(map);
        host.setMapPolling(map, SNOOPER_POLL_MS, POLL_OPTIONS[i]);
    }
    retitle();
}

WAVOR2_END
