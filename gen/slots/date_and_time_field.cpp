/*
 * Stores one u32 of seconds as a single message field or as a date and a time field, which are
 * added together again on reading. The time id alone decides which form is used, and all four
 * operations ask split() so that they agree on the keys.
 */
#include "gen/slots/date_and_time_field.h"

#include "api/packer/fields.h"
#include "api/packer/member_field.h"
#include "api/packer/unset_list.h"

namespace {

const uint32_t SECONDS_PER_DAY = 86400;

class DateAndTimeField : public MemberField<uint32_t> {
public:
    DateAndTimeField(const member& m, uint32_t date, uint32_t time) : MemberField(m, date), time(time) {}

    void unpack(const nv::message& msg, void* object) override
    {
        uint32_t& value = at(object);
        if (!split()) {
            // The current value is the default, so a missing field leaves the record unchanged.
            value = msg.getU32(dateKey(), value);
            return;
        }
        // Either field alone rewrites the whole value, the other counting as 0.
        const bool hasDate = msg.hasU32(dateKey()), hasTime = msg.hasU32(timeKey());
        if (hasDate || hasTime)
            value = msg.getU32(dateKey(), 0) + msg.getU32(timeKey(), 0);
    }
    void pack(nv::message& msg, const void* object) override
    {
        const uint32_t value = at(object);
        if (!split()) {
            msg.setU32(dateKey(), value);
            return;
        }
        // For example 90061 goes out as 86400 and 3661.
        msg.setU32(dateKey(), value - value % SECONDS_PER_DAY);
        msg.setU32(timeKey(), value % SECONDS_PER_DAY);
    }
    bool has(const nv::message& msg) override { return msg.hasU32(dateKey()) && (!split() || msg.hasU32(timeKey())); }
    void unset(nv::message& msg) override
    {
        unsetField(msg, dateKey());
        if (split())
            unsetField(msg, timeKey());
    }

private:
    bool split() const { return time != NO_FIELD; }
    uint32_t dateKey() const { return fieldKey(id, nv::FIELD_U32); }
    uint32_t timeKey() const { return fieldKey(time, nv::FIELD_U32); }
    uint32_t time;
};

} // namespace

IField* fldDateAndTime(const member& m, nv::u32_id date, nv::u32_id time)
{
    return new DateAndTimeField(m, date.number, time.number);
}
