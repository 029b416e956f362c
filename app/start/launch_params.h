#pragma once
// The launch parameters: one message that travels from the command line
// through the loader, the login, a hand-over to a child and the session
// window. Each key carries its value type in the top byte.
#include <stdint.h>

enum LaunchParam : uint32_t {
    PARAM_LOGIN = 0x20000001,
    PARAM_PASSWORD = 0x20000003,
    PARAM_ADDRESS = 0x200003E8,
    PARAM_SECURE = 0x000003E9,
    PARAM_SESSION_PATH = 0x200003EA,
    PARAM_CONNECTION = 0x280003EB,
    PARAM_LIST = 0x300003EC,
    PARAM_SESSION_LOST = 0x000003ED,
    PARAM_LOCAL_FILES = 0xA00003EE,
    PARAM_ADDRESS_LIST = 0x200003EF,
    PARAM_LIST_PASSWORD = 0x200003F0,
    PARAM_WINDOW_LEFT = 0x080003F1,
    PARAM_WINDOW_TOP = 0x080003F2,
    PARAM_NO_SESSION_SAVE = 0x000003F3,
    PARAM_SESSION = 0x200003F4,
    PARAM_OPEN_IN_NEW_WINDOW = 0x000003F5,
    PARAM_VINEX_ROUTE = 0x280003F6,
    PARAM_KEEP_PASSWORD = 0x000003F7,
    PARAM_NOTE = 0x200003F8,
    PARAM_GROUP = 0x200003F9,
    PARAM_CRYPTO = 0x280003FA,
    PARAM_NO_AUTOCONNECT = 0x000003FB,
    PARAM_LEGACY = 0x000003FC,
    PARAM_AUTO_RECONNECT = 0x000003FD,
    PARAM_SKIN = 0x300003FE,
    // The program's own, not the format's: the parent's tick at a live
    // hand-over, so that the child counts its session start from there.
    PARAM_HAND_OVER_TICK = 0x08000F20,
};
