#pragma once
// The fields of a saved address as the loader's table binds them, and the
// fields of the store's replies.
#include <stdint.h>

#include "foundation/message_fields.h"

enum : uint32_t {
    ENTRY_ADDRESS = 1 | nv::FIELD_STRING,
    ENTRY_USER = 2 | nv::FIELD_STRING,
    ENTRY_PASSWORD = 3 | nv::FIELD_STRING,
    ENTRY_NOTE = 4 | nv::FIELD_STRING,
    ENTRY_SECURE = 5 | nv::FIELD_BOOL,
    ENTRY_SESSION = 6 | nv::FIELD_STRING,
    ENTRY_KEEP_PASSWORD = 7 | nv::FIELD_BOOL,
    ENTRY_GROUP = 8 | nv::FIELD_STRING,
    ENTRY_GROUP_ID = 9 | nv::FIELD_U32,
    ENTRY_NO_SESSION_SAVE = 10 | nv::FIELD_BOOL,
    ENTRY_AGENT = 11 | nv::FIELD_STRING,
    ENTRY_ID = STD_ID | nv::FIELD_U32,
};

// The store's command fields: a path, the with-passwords switch, the locked
// or mismatch flag of a reply, a password, a folder, an agent address.
enum : uint32_t {
    BOOK_PATH = 1 | nv::FIELD_STRING,
    BOOK_LOCKED = 2 | nv::FIELD_BOOL,
    BOOK_PASSWORD = 3 | nv::FIELD_STRING,
    BOOK_WITH_PASSWORDS = 7 | nv::FIELD_BOOL,
    BOOK_AGENT = 11 | nv::FIELD_STRING,
    // The texts of what went wrong with the list's file.
    BOOK_ERRORS = 0xFE001C | nv::FIELD_STRING_ARRAY,
};
