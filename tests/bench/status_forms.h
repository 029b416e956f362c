#pragma once
// The forms of the status tick benchmarks (native and under Wine): ten
// fields of the kinds a status section shows and a graph of two of them
// sampled at the uptime, as the device's item at [90, form], and the
// device's poll reply of one form at one uptime.
#include <stdint.h>

#include <string>

#include "foundation/message.h"
#include "foundation/message_fields.h"

namespace status_forms {

const uint32_t FORM_TABLE = 90;
// The uptime's field: descriptor ids are hexadecimal, so "u10" is 0x10.
const uint32_t UPTIME_FIELD = nv::FIELD_U32 | 0x10;
const uint32_t FIELDS = 10;
const char* const FIELD_NAMES[FIELDS] = {"Rx",   "Tx",   "Errors",  "Drops", "Free",
                                         "Used", "Name", "Comment", "Bytes", "Uptime"};

inline std::string formService(uint32_t form)
{
    const std::string n = std::to_string(form);
    return "{name:'Form " + n + "',title:'Form " + n + "',c:[{type:'item',title:'Form " + n + "',name:'Form " + n +
           "',path:[" + std::to_string(FORM_TABLE) + "," + n +
           "],c:["
           "{type:'number',name:'Rx',id:'u1'},{type:'number',name:'Tx',id:'u2'},"
           "{type:'number',name:'Errors',id:'u3'},{type:'number',name:'Drops',id:'u4',postfix:'%'},"
           "{type:'bytes',name:'Free',id:'u5'},{type:'bytes',name:'Used',id:'u6'},"
           "{type:'string',name:'Name',id:'s7'},{type:'string',name:'Comment',id:'s8'},"
           "{type:'bignumber',name:'Bytes',id:'q9'},{type:'interval',name:'Uptime',id:'u10'},"
           "{type:'graph',name:'Load',curves:[{name:'Rx',time:'Uptime'},{name:'Tx',time:'Uptime'}]}]}]}";
}

inline nv::message replyMessage(uint32_t form, uint32_t uptime)
{
    nv::message m;
    for (uint32_t i = 1; i <= 6; ++i)
        m.setU32(nv::FIELD_U32 | i, (uptime * 37 + form * 11 + i * 1000) % 100000);
    m.setString(nv::FIELD_STRING | 7, string(("ether" + std::to_string(form)).c_str()));
    m.setString(nv::FIELD_STRING | 8, string("uplink to the core switch"));
    m.setU64(nv::FIELD_U64 | 9, 0x100000000ull * form + uptime * 1500ull);
    m.setU32(UPTIME_FIELD, uptime);
    return m;
}

inline nv::byte_vector reply(uint32_t form, uint32_t uptime) { return replyMessage(form, uptime).flatten(); }

} // namespace status_forms
