// The general address value: its parts travel in fixed keys of a nested
// message, or of the message itself when the packer has no id. An IPv4
// address (held IPv4-mapped) goes back as the u32 it came in.
#include <string.h>

#include "api/packer/fields.h"
#include "api/packer/member_field.h"

namespace {

// These are complete keys, handed to the message as they stand; only the packer's own id goes
// through fieldKey.
enum : uint32_t {
    KEY_IPV4 = 0x08FEFF20u,
    KEY_IPV6 = 0x18FEFF21u,
    KEY_NUMBER22 = 0x08FEFF22u,
    KEY_WORD23 = 0x08FEFF23u,
    KEY_WORD25 = 0x08FEFF25u,
    KEY_TEXT26 = 0x20FEFF26u,
    KEY_TEXT27 = 0x20FEFF27u,
    KEY_HARDWARE = 0x30FEFF2Fu,
};

// The standard IPv4-mapped form: these 12 bytes, then the four IPv4 bytes, fill the 16 of an IPv6
// address.
const unsigned char MAPPED_PREFIX[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};

class AddressInfoField : public MemberField<AddressInfo> {
public:
    AddressInfoField(const member& m, uint32_t id) : MemberField(m, id) {}

    void unpack(const nv::message& msg, void* object) override
    {
        // Without an id the parts are read every time, so missing ones reset the record. With an
        // id, a missing nested message leaves the record as it was.
        if (id == NO_FIELD) {
            read(msg, at(object));
            return;
        }
        if (!msg.hasField(key()))
            return;
        read(msg.getMessage(key(), nv::message()), at(object));
    }

    void pack(nv::message& msg, const void* object) override
    {
        nv::message built;
        write(built, at(object));
        if (id != NO_FIELD)
            msg.setMessage(key(), built);
        else
            msg.merge(built);
    }

    bool has(const nv::message& msg) override { return msg.hasField(key()); }
    void unset(nv::message& msg) override { unsetField(msg, key()); }

private:
    uint32_t key() const { return fieldKey(id, nv::FIELD_MESSAGE); }

    static void read(const nv::message& src, AddressInfo& info)
    {
        // The IPv6 key wins when both are there. With neither, the old address is zeroed and
        // marked absent, so write() sends none.
        if (src.hasField(KEY_IPV6)) {
            info.address = src.addr6Value(KEY_IPV6);
            info.addressPresent = 1;
        } else if (src.hasU32(KEY_IPV4)) {
            uint32_t v4 = src.getU32(KEY_IPV4, 0);
            memcpy(info.address.bytes, MAPPED_PREFIX, 12);
            // The u32 is copied in memory order, and write() copies it back the same way, so its
            // value survives the round trip on either byte order.
            memcpy(info.address.bytes + 12, &v4, 4);
            info.addressPresent = 1;
        } else {
            memset(info.address.bytes, 0, 16);
            info.addressPresent = 0;
        }
        memset(info.hardware, 0, 6);
        info.hardwarePresent = src.hasField(KEY_HARDWARE) ? 1 : 0;
        if (info.hardwarePresent) {
            const vector<unsigned char>& hw = src.rawValue(KEY_HARDWARE);
            // Only a six-byte value is copied, which keeps memcpy inside both buffers.
            if (hw.size() == 6)
                memcpy(info.hardware, hw.data(), 6);
        }
        // The default narrows to 0xFFFF, the mark by which write() knows that the word is absent
        // and leaves it out.
        info.word25 = static_cast<uint16_t>(src.getU32(KEY_WORD25, 0xFFFFFFFFu));
        info.number22 = src.getU32(KEY_NUMBER22, 0xFFFFFFFFu);
        info.word23 = static_cast<uint16_t>(src.getU32(KEY_WORD23, 0xFFFFFFFFu));
        info.text27 = src.getString(KEY_TEXT27, string());
        info.text26 = src.getString(KEY_TEXT26, string());
    }

    static void write(nv::message& out, const AddressInfo& info)
    {
        if (info.addressPresent) {
            // The bytes decide, not the key they came in: a mapped address received under KEY_IPV6
            // goes out under KEY_IPV4.
            if (memcmp(info.address.bytes, MAPPED_PREFIX, 12) == 0) {
                uint32_t v4;
                memcpy(&v4, info.address.bytes + 12, 4);
                out.setU32(KEY_IPV4, v4);
            } else {
                out.setAddr6(KEY_IPV6, info.address);
            }
        }
        if (info.hardwarePresent)
            out.setRaw(KEY_HARDWARE, vector<unsigned char>(info.hardware, info.hardware + 6));
        if (info.word25 != 0xFFFF)
            out.setU32(KEY_WORD25, info.word25);
        if (info.number22 != 0xFFFFFFFFu)
            out.setU32(KEY_NUMBER22, info.number22);
        if (info.word23 != 0xFFFF)
            out.setU32(KEY_WORD23, info.word23);
        // read() turns a missing text into an empty one, so leaving out empty texts gives the same
        // record back.
        if (!info.text27.empty())
            out.setString(KEY_TEXT27, info.text27);
        if (!info.text26.empty())
            out.setString(KEY_TEXT26, info.text26);
    }
};

} // namespace

IField* fldAddressInfo(const member& m, nv::message_id id) { return new AddressInfoField(m, id.number); }
