/*
 * Merges the device's login reply into the launch parameters without the ids the program keeps for
 * itself, and compares the client version the device demands with the program's own.
 */
#include "app/login/login_reply.h"

#include "app/start/version.h"

const char PROGRAM_VERSION_TEXT[] = "3.41";

namespace {

const uint32_t MIN_CLIENT_VERSION = 0x20000016;
const uint32_t FIRST_OWN_ID = 1000;
const uint32_t LAST_OWN_ID = 1022;

bool isProgramField(uint32_t key)
{
    // The top byte is masked off, so an id is caught whatever that byte holds: 0x200003E9 and
    // 0x080003E9 both give 1001.
    uint32_t number = key & 0x00FFFFFFu;
    return number >= FIRST_OWN_ID && number <= LAST_OWN_ID;
}

} // namespace

void mergeLoginReply(nv::message& params, const nv::message& reply)
{
    nv::message device(reply);
    vector<uint32_t> keys = device.keys();
    for (uint32_t i = 0; i < keys.size(); ++i)
        if (isProgramField(keys[i]))
            device.removeMatching(keys[i], 0xFFFFFFFFu);
    params.merge(device);
}

bool needsNewerProgram(const nv::message& reply)
{
    string wanted = reply.getString(MIN_CLIENT_VERSION, string());
    return !wanted.empty() && parseVersion(wanted) > parseVersion(PROGRAM_VERSION_TEXT);
}
