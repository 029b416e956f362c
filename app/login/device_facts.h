#pragma once
// Publishing what the device said about itself at login; the facts live
// where the descriptor engine's predicates read them.
#include <stdint.h>
#include "foundation/message.h"
#include "gen/predicate/device_facts.h"

// Fields of the login information.
enum LoginInformationField : uint32_t {
    LOGIN_PERMISSIONS = 0x08000000 | 11,
    LOGIN_ARCH = 0x20000000 | 17,
    LOGIN_BOARD = 0x20000000 | 18,
    LOGIN_DEFAULT_CONFIGURATION = 0x00000000 | 19,
    LOGIN_DAUGHTER = 0x20000000 | 20,
    LOGIN_BOARD_NAME = 0x20000000 | 21,
    LOGIN_FAMILY = 0x20000000 | 23,
    LOGIN_HAS_PASSWORD = 0x00000000 | 28,
    LOGIN_FEATURES_MESSAGE = 0x28000000 | 40,
    LOGIN_FEATURES = 0x88000000 | 109,
};

// Publishes the facts of a login information that is not an error, with
// the log lines of the board, and derives the family when the device gave
// none.
void publishDeviceFacts(const nv::message& info);
