/*
 * Builds the scripted reply to a request: the rule for its command, or a default Rule when there
 * is none, decides whether the device stays mute and which status it gives. The two routes are
 * swapped, and the request id is echoed only when there was one.
 */
#include "tests/peer/script.h"

namespace peer {

bool answer(const nv::message& request, const std::map<uint32_t, Rule>& rules, nv::message& reply)
{
    if (!request.getBool(nv::FIELD_BOOL | SYS_REPLYEXP, false))
        return false;
    uint32_t command = request.getU32(nv::FIELD_U32 | SYS_CMD, 0);
    Rule rule;
    auto found = rules.find(command);
    if (found != rules.end())
        rule = found->second;
    if (rule.mute)
        return false;
    reply = nv::message();
    reply.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, request.getU32Array(nv::FIELD_U32_ARRAY | SYS_FROM));
    reply.setU32Array(nv::FIELD_U32_ARRAY | SYS_FROM, request.getU32Array(nv::FIELD_U32_ARRAY | SYS_TO));
    reply.setU32(nv::FIELD_U32 | SYS_TYPE, 2);
    if (request.hasU32(nv::FIELD_U32 | SYS_REQID))
        reply.setU32(nv::FIELD_U32 | SYS_REQID, request.getU32(nv::FIELD_U32 | SYS_REQID, 0));
    reply.setU32(nv::FIELD_U32 | SYS_CMD, command);
    reply.setU32(nv::FIELD_U32 | SYS_STATUS, rule.status);
    // Error number and text go only with status 2; an empty text adds no field.
    if (rule.status == 2) {
        reply.setU32(nv::FIELD_U32 | SYS_ERRNO, rule.errorNumber);
        if (!rule.errorText.empty())
            reply.setString(nv::FIELD_STRING | SYS_ERRSTR, string(rule.errorText.c_str()));
    }
    return true;
}

} // namespace peer
