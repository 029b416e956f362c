/*
 * Plays the device's side of a login: set() shapes the standing answers and answer() sends them.
 * The login information is one message, filled by the constructor and changed field by field,
 * which answer() copies into replies; the capability word and the error are kept beside it. The
 * older login takes two requests: command 4 makes and keeps a challenge, command 1 uses it up, so
 * they must come in that order and another try needs a new challenge. A reply is addressed first
 * and refused after, since a refusal overwrites the status that addressing sets.
 */
#include "tests/peer/device_replies.h"

#include <stdlib.h>

#include <sstream>

#include "foundation/message_fields.h"
#include "tests/peer/peer_md5.h"

#include <algorithm>
#include <random>

namespace peer {

namespace {

// The top five bits of a key give the type of its value: 0x00 a bool, 0x08 a number, 0x20 a text,
// 0x28 a message, 0x30 raw bytes and 0x88 a number array. A key has to go with the setter of its
// own type.
const uint32_t MIN_VERSION = 0x20000016;
const uint32_t SKIN = 0x20000018;
const uint32_t PERMISSIONS = 0x0800000B;
const uint32_t DEFAULT_CONFIG = 0x00000013;
const uint32_t ARCH = 0x20000011;
const uint32_t DAUGHTER = 0x20000014;
const uint32_t BOARD = 0x20000015;
const uint32_t FAMILY = 0x20000017;
const uint32_t HAS_PASSWORD = 0x0000001C;
const uint32_t PASSWORD_CHANGE = 0x00000026; // the user should change the password
const uint32_t FEATURES_MESSAGE = 0x28000028;
const uint32_t FEATURES = 0x8800006D;
const uint32_t CAPABILITY = 0x08000001;
const uint32_t LEGACY_USER = 0x20000001;
const uint32_t LEGACY_CHALLENGE = 0x30000009;
const uint32_t LEGACY_RESPONSE = 0x3000000A;

// Base 0 lets the prefix choose: "16" and "0x10" both give 16, and "020" is octal and gives 16
// too. On failure out keeps its old value.
bool parseNumber(const std::string& text, uint32_t& out)
{
    char* end = nullptr;
    unsigned long v = strtoul(text.c_str(), &end, 0);
    // An empty text needs its own test: strtoul stops at once on the closing zero, which looks
    // like a full parse.
    if (text.empty() || *end != 0 || v > 0xFFFFFFFFul)
        return false;
    out = static_cast<uint32_t>(v);
    return true;
}

// Replaces the whole list. The array travels inside a nested message, so it is flattened into the
// login field; an empty list still writes an empty array.
void setFeatures(nv::message& login, const std::string& list)
{
    vector<uint32_t> values;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ','))
        values.add(static_cast<uint32_t>(strtoul(item.c_str(), nullptr, 0)));
    nv::message features;
    features.setU32Array(FEATURES, values);
    login.setMessage(FEATURES_MESSAGE, features.flatten());
}

} // namespace

DeviceReplies::DeviceReplies()
{
    // A plain device: no minimum version, no skin.
    login.setString(BOARD, string("peer-board"));
    login.setString(ARCH, string("x86"));
    login.setString(FAMILY, string("x86"));
    login.setU32(PERMISSIONS, 0xFFFF);
    login.setBool(HAS_PASSWORD, true);
    setFeatures(login, "1,2,3");
}

// A known key with a bad number or flag matches no branch and falls through to the last return,
// with the login message unchanged.
bool DeviceReplies::set(const std::string& key, const std::string& value)
{
    struct Text {
        const char* key;
        uint32_t field;
    };
    static const Text texts[] = {{"minversion", MIN_VERSION}, {"skin", SKIN},        {"board", BOARD}, {"arch", ARCH},
                                 {"family", FAMILY},          {"daughter", DAUGHTER}};
    for (const Text& t : texts)
        if (key == t.key) {
            // An empty value takes the field out, so the client meets a missing field and not an
            // empty text.
            if (value.empty())
                login.removeField(t.field);
            else
                login.setString(t.field, string(value.c_str()));
            return true;
        }
    uint32_t n = 0;
    if (key == "permissions" && parseNumber(value, n)) {
        login.setU32(PERMISSIONS, n);
        return true;
    }
    if (key == "capability" && parseNumber(value, n)) {
        capability = n;
        return true;
    }
    struct Flag {
        const char* key;
        uint32_t field;
    };
    static const Flag flags[] = {
        {"defaultconfig", DEFAULT_CONFIG}, {"haspwd", HAS_PASSWORD}, {"passwordchange", PASSWORD_CHANGE}};
    for (const Flag& f : flags)
        if (key == f.key && (value == "0" || value == "1")) {
            login.setBool(f.field, value == "1");
            return true;
        }
    if (key == "features") {
        setFeatures(login, value);
        return true;
    }
    if (key == "field") {
        std::stringstream in(value);
        std::string keyText, rest;
        in >> keyText;
        std::getline(in >> std::ws, rest);
        uint32_t field = 0;
        if (!parseNumber(keyText, field))
            return false;
        // The key itself picks how the rest is read: 0x20000018 takes it as text, 0x08000001 needs
        // a number, 0x00000013 needs 0 or 1. Other types, such as arrays and messages, are turned
        // down.
        uint32_t type = field & 0xF8000000u;
        if (type == 0x20000000u)
            login.setString(field, string(rest.c_str()));
        else if (type == 0x08000000u && parseNumber(rest, n))
            login.setU32(field, n);
        else if (type == 0x00000000u && (rest == "0" || rest == "1"))
            login.setBool(field, rest == "1");
        else
            return false;
        return true;
    }
    if (key == "error") {
        std::stringstream in(value);
        std::string code;
        in >> code;
        std::getline(in >> std::ws, errorText);
        return parseNumber(code, errorCode);
    }
    if (key == "ok") {
        errorCode = 0;
        errorText.clear();
        return true;
    }
    return false;
}

// The request's sender becomes the reply's receiver and the other way round. The request id and
// command are echoed, and the status starts as 1 for success.
void DeviceReplies::address(const nv::message& request, nv::message& reply) const
{
    reply.setU32Array(nv::FIELD_U32_ARRAY | SYS_TO, request.getU32Array(nv::FIELD_U32_ARRAY | SYS_FROM));
    reply.setU32Array(nv::FIELD_U32_ARRAY | SYS_FROM, request.getU32Array(nv::FIELD_U32_ARRAY | SYS_TO));
    reply.setU32(nv::FIELD_U32 | SYS_TYPE, 2);
    reply.setU32(nv::FIELD_U32 | SYS_REQID, request.getU32(nv::FIELD_U32 | SYS_REQID, 0));
    reply.setU32(nv::FIELD_U32 | SYS_CMD, request.getU32(nv::FIELD_U32 | SYS_CMD, 0));
    reply.setU32(nv::FIELD_U32 | SYS_STATUS, 1);
}

// Call it after address(), which would set the status back to 1.
void DeviceReplies::refuse(nv::message& reply, uint32_t code, const std::string& text) const
{
    reply.setU32(nv::FIELD_U32 | SYS_STATUS, 2);
    reply.setU32(nv::FIELD_U32 | SYS_ERRNO, code);
    if (!text.empty())
        reply.setString(nv::FIELD_STRING | SYS_ERRSTR, string(text.c_str()));
}

bool DeviceReplies::answer(const nv::message& request, const std::vector<LoginUser>& users, nv::message& reply)
{
    vector<uint32_t> to = request.getU32Array(nv::FIELD_U32_ARRAY | SYS_TO);
    uint32_t command = request.getU32(nv::FIELD_U32 | SYS_CMD, 0);
    bool loginPath = to.size() == 2 && to[0] == 13 && to[1] == 4;
    if (loginPath && command == 4) {
        reply = nv::message();
        address(request, reply);
        std::random_device random;
        challenge.assign(16, 0);
        for (uint8_t& b : challenge)
            b = static_cast<uint8_t>(random());
        reply.setRaw(LEGACY_CHALLENGE, nv::byte_vector(challenge.data(), challenge.data() + challenge.size()));
        return true;
    }
    if (loginPath && command == 1) {
        std::string user = request.getString(LEGACY_USER, string()).c_str();
        // Anything from the first "+" is dropped, so "admin+x" looks up "admin". Without a "+",
        // find gives npos and substr keeps the whole name.
        user = user.substr(0, user.find('+'));
        const nv::byte_vector& given = request.rawValue(LEGACY_CHALLENGE);
        const nv::byte_vector& response = request.rawValue(LEGACY_RESPONSE);
        // The client must send back the very challenge it was given. The empty test matters
        // because an absent challenge would otherwise equal a cleared one.
        bool ok = !challenge.empty() && given.size() == challenge.size() &&
                  std::equal(challenge.begin(), challenge.end(), given.begin());
        const LoginUser* found = nullptr;
        for (const LoginUser& u : users)
            if (u.name == user)
                found = &u;
        if (ok && found) {
            // A zero byte (the CHAP identifier), the password, the challenge.
            const std::string& password = found->password;
            // The fill supplies the leading zero byte. With a password of 4 characters and the 16
            // byte challenge the input is 21 bytes: the password starts at 1 and the challenge at
            // 5.
            Bytes input(1 + password.size() + challenge.size(), 0);
            std::copy(password.begin(), password.end(), input.begin() + 1);
            std::copy(challenge.begin(), challenge.end(), input.begin() + 1 + password.size());
            Bytes expected = peerMd5(input);
            ok = response.size() == expected.size() && std::equal(expected.begin(), expected.end(), response.begin());
        }
        challenge.clear(); // one response per challenge
        reply = ok && errorCode == 0 ? login : nv::message();
        address(request, reply);
        if (!ok || !found)
            refuse(reply, 0xFE0009, "wrong username or password");
        else if (errorCode != 0)
            refuse(reply, errorCode, errorText);
        return true;
    }
    bool isLogin = loginPath && command == 7;
    bool isCapability = to.size() == 1 && to[0] == 120 && command == 5;
    if (!isLogin && !isCapability)
        return false;
    // The error set by a test holds back the login information but not the capability word, whose
    // reply starts empty either way.
    reply = isLogin && errorCode == 0 ? login : nv::message();
    address(request, reply);
    if (isLogin && errorCode != 0)
        refuse(reply, errorCode, errorText);
    else if (isCapability)
        reply.setU32(CAPABILITY, capability);
    return true;
}

} // namespace peer
