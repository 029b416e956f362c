/*
 * Builds the replies to file requests from the requests themselves. fileErrorTo starts from the
 * success reply of fileReplyTo, so both kinds carry the same routing, id and command.
 */
#include "tests/peer/file_replies.h"

#include "foundation/message_fields.h"

namespace peer {

nv::message fileReplyTo(const nv::message& request)
{
    nv::message reply;
    reply.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, request.getU32Array(nv::FIELD_U32_ARRAY | SYS_FROM));
    reply.setU32Array(nv::FIELD_U32_ARRAY | SYS_FROM, request.getU32Array(nv::FIELD_U32_ARRAY | SYS_TO));
    reply.setU32(nv::FIELD_U32 | SYS_TYPE, 2);
    reply.setU32(nv::FIELD_U32 | SYS_REQID, request.getU32(nv::FIELD_U32 | SYS_REQID, 0));
    reply.setU32(nv::FIELD_U32 | SYS_CMD, request.getU32(nv::FIELD_U32 | SYS_CMD, 0));
    reply.setU32(nv::FIELD_U32 | SYS_STATUS, 1);
    return reply;
}

nv::message fileErrorTo(const nv::message& request, uint32_t code, const std::string& text)
{
    nv::message reply = fileReplyTo(request);
    // Replaces the status 1 that fileReplyTo set. The code is sent even when there is no text.
    reply.setU32(nv::FIELD_U32 | SYS_STATUS, 2);
    reply.setU32(nv::FIELD_U32 | SYS_ERRNO, code);
    if (!text.empty())
        reply.setString(nv::FIELD_STRING | SYS_ERRSTR, string(text.c_str()));
    return reply;
}

} // namespace peer
