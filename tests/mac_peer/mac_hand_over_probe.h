#pragma once
// What the layer-2 hand-over case and its child probe agree on.
#include <stdint.h>

// Fields of the parameters the case hands over: the number the child puts
// in its request, so that the device shows whose request it opened.
enum : uint32_t { PROBE_MARK = 0x08000F11 };
// The request's fields as the device opens them.
enum : uint32_t { PROBE_REQUEST_MARK = 7, PROBE_REQUEST_TEXT = 8 };
// The child's exit codes.
enum : uint32_t { PROBE_ANSWERED = 0, PROBE_UNUSABLE = 1, PROBE_NO_REPLY = 2 };
