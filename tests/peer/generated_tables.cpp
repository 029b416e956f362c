/*
 * Fills device tables from a list of specs and later moves their 64-bit counters.
 * makeGeneratedTables either gives a holder its single object or builds rows through row(), which
 * turns each field's letter into a typed key and works out the value from the row number. Nothing
 * is random, so the same specs give the same rows. advanceCounters works on rows already in a
 * table, so the tables have to be made first.
 */
#include "tests/peer/generated_tables.h"

#include <initializer_list>

#include "foundation/message_fields.h"

namespace peer {

namespace {

const uint32_t CMD_CREDIT_REFILL = 0xfe0017; // the notification credit

// Joins the value kind and the field id into the one key that a message setter takes. 'b' has no
// case of its own and gets its bool key from the default.
uint32_t typed(char letter, uint32_t id)
{
    switch (letter) {
    case 's': return nv::FIELD_STRING | id;
    case 'u': return nv::FIELD_U32 | id;
    case 'q': return nv::FIELD_U64 | id;
    case 'a': return nv::FIELD_ADDR6 | id;
    case 'r': return nv::FIELD_RAW | id;
    case 'U': return nv::FIELD_U32_ARRAY | id;
    case 'S': return nv::FIELD_STRING_ARRAY | id;
    case 'Q': return nv::FIELD_U64_ARRAY | id;
    case 'A': return nv::FIELD_ADDR6_ARRAY | id;
    case 'R': return nv::FIELD_RAW_ARRAY | id;
    case 'M': return nv::FIELD_MESSAGE_ARRAY | id;
    default: return nv::FIELD_BOOL | id;
    }
}

// fe80::<n>, an address of its own per row and element.
nv::addr6 linkLocal(uint32_t n)
{
    // Only the low 16 bits of n reach the address: 0x102 gives fe80::102, while 0x10001 would give
    // fe80::1, the same as 1.
    nv::addr6 a = {};
    a.bytes[0] = 0xfe;
    a.bytes[1] = 0x80;
    a.bytes[14] = static_cast<unsigned char>(n >> 8);
    a.bytes[15] = static_cast<unsigned char>(n);
    return a;
}

// fd00:<n>::, a unique local network of its own per value.
nv::addr6 localNetwork(uint32_t n)
{
    nv::addr6 a = {};
    a.bytes[0] = 0xfd;
    a.bytes[2] = static_cast<unsigned char>(n >> 8);
    a.bytes[3] = static_cast<unsigned char>(n);
    return a;
}

// A locally administered MAC address ending in n.
nv::byte_vector localMac(uint32_t n)
{
    // The first octet, 0x02, sets the locally administered bit and leaves the multicast bit clear.
    // An n of 0x102 ends the address in 01:02.
    nv::byte_vector mac;
    const unsigned char bytes[6] = {
        0x02, 0x00, 0x5e, 0x10, static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)};
    for (unsigned char b : bytes)
        mac.add(b);
    return mac;
}

// The array fields of row k: two elements each, or the field's values.
void setArray(nv::message& m, const TableField& f, uint32_t k, const std::string& name)
{
    const uint32_t key = typed(f.letter, f.id);
    switch (f.letter) {
    case 'U': {
        vector<uint32_t> values;
        // Given values replace the numbers made from k, so every row then carries the same list;
        // without them row 0 gets 1 and 2.
        if (f.values.empty()) {
            values.add(k + 1);
            values.add(k + 2);
        }
        for (uint32_t v : f.values)
            values.add(v);
        m.setU32Array(key, values);
        break;
    }
    case 'S': {
        vector<string> texts;
        texts.add(string((name + "-a").c_str()));
        texts.add(string((name + "-b").c_str()));
        m.setStringArray(key, texts);
        break;
    }
    case 'Q': {
        vector<uint64_t> values;
        values.add(5000000000ull + k);
        values.add(7);
        m.setU64Array(key, values);
        break;
    }
    case 'A': {
        vector<nv::addr6> values;
        // The factor 0x100 keeps the elements of neighbouring rows apart: row 0 gets fe80::101 and
        // fe80::102, row 1 gets fe80::201 and fe80::202.
        values.add(linkLocal(0x100 * (k + 1) + 1));
        values.add(linkLocal(0x100 * (k + 1) + 2));
        m.setAddr6Array(key, values);
        break;
    }
    case 'R': {
        vector<nv::byte_vector> values;
        values.add(localMac(0x100 * (k + 1) + 1));
        values.add(localMac(0x100 * (k + 1) + 2));
        m.setRawArray(key, values);
        break;
    }
    default: { // 'M': elements of a number (u1) and a text (s2)
        vector<nv::byte_vector> elements;
        // Each element is a message of its own, flattened to bytes before it joins the array. Row
        // 2 gets the numbers 30 and 31.
        for (uint32_t i = 0; i < 2; ++i) {
            nv::message element;
            element.setU32(nv::FIELD_U32 | 1, 10 * (k + 1) + i);
            element.setString(nv::FIELD_STRING | 2, string(("element " + std::to_string(i + 1)).c_str()));
            nv::byte_vector bytes;
            element.flatten(bytes);
            elements.add(bytes);
        }
        m.setMessageArray(key, elements);
        break;
    }
    }
}

std::string pathText(const Path& path)
{
    std::string text;
    for (size_t i = 0; i < path.size(); ++i)
        text += (i ? "," : "") + std::to_string(path[i]);
    return text;
}

// Row k of a table: every field a value of its own kind.
nv::message row(const TableSpec& spec, uint32_t k, const std::string& name)
{
    nv::message m;
    m.setString(nv::FIELD_STRING | spec.nameField, string(name.c_str()));
    for (const TableField& f : spec.fields) {
        const uint32_t key = typed(f.letter, f.id);
        switch (f.letter) {
        case 's': m.setString(key, string((name + "-" + std::to_string(f.id)).c_str())); break;
        // Given values are dealt out in turn: with 3 and 5, rows 0, 1 and 2 get 3, 5 and 3. The
        // test for an empty list also keeps the modulo from dividing by zero.
        case 'u': m.setU32(key, f.values.empty() ? k % 100 : f.values[k % f.values.size()]); break;
        case 'q': m.setU64(key, 1000000ull * (k + 1)); break;
        case 'a':
            m.setAddr6(key, f.values.empty() ? linkLocal(k + 1) : localNetwork(f.values[k % f.values.size()]));
            break;
        case 'r': m.setRaw(key, localMac(k + 1)); break;
        case 'b': m.setBool(key, k % 2 == 0); break;
        default: setArray(m, f, k, name); break;
        }
    }
    // Rows 4, 9, 14 and so on are disabled; the others carry the field as false. A comment, in
    // contrast, is left out entirely except on rows 1, 5, 9 and so on.
    if (spec.enable)
        m.setBool(nv::FIELD_BOOL | STD_DISABLED, k % 5 == 4);
    if (spec.dynamic)
        m.setBool(nv::FIELD_BOOL | STD_DYNAMIC, k == 0 && !spec.interfaces);
    if (spec.comment && k % 4 == 1)
        m.setString(nv::FIELD_STRING | STD_DESCR, string(("comment " + std::to_string(k)).c_str()));
    return m;
}

} // namespace

void makeGeneratedTables(DeviceTables& tables, const std::vector<TableSpec>& specs)
{
    for (const TableSpec& spec : specs) {
        Table& t = tables.make(spec.path, spec.holder);
        if (spec.holder) {
            t.parentField = spec.parentField;
            t.parentObjects.clear();
            // With a parent field the holder's object starts empty; otherwise it takes the fields
            // of row 0, without the id that the rows of a list get.
            t.object = spec.parentField ? nv::message() : row(spec, 0, spec.name);
            continue;
        }
        t.objects.clear();
        // Ids restart at 1 with the emptied list, so a table made again gives its rows the same
        // ids as before.
        t.nextId = 1;
        t.ordered = spec.ordered;
        t.policies.clear();
        for (uint32_t command : std::initializer_list<uint32_t>{CMD_GETALL, CMD_GETOBJ, CMD_SETOBJ, CMD_SUBSCRIBE,
                                                                CMD_UNSUBSCRIBE, CMD_CREDIT_REFILL})
            t.policies[command] = true;
        t.policies[CMD_ADDOBJ] = spec.addable;
        t.policies[CMD_REMOVEOBJ] = true;
        t.policies[CMD_MOVEOBJ] = spec.movable;
        std::vector<std::string> names;
        if (spec.interfaces) {
            for (int i = 1; i <= 8; ++i)
                names.push_back("ether" + std::to_string(i));
            names.push_back("vlan1");
            names.push_back("vlan2");
        } else {
            for (uint32_t k = 0; k < spec.rows; ++k)
                names.push_back(spec.name + std::to_string(k + 1));
        }
        // The names decide the row count, so an interfaces table gets ten rows whatever spec.rows
        // says.
        for (uint32_t k = 0; k < names.size(); ++k) {
            nv::message m = row(spec, k, names[k]);
            m.setU32(nv::FIELD_U32 | STD_ID, t.nextId++);
            t.objects.push_back(m);
        }
    }
}

// A spec whose table is not found gives no line, so the answer can be shorter than specs. A
// holder's line is its path and the word holder, without a count.
std::vector<std::string> listGeneratedTables(DeviceTables& tables, const std::vector<TableSpec>& specs)
{
    std::vector<std::string> lines;
    for (const TableSpec& spec : specs) {
        Table* t = tables.find(spec.path);
        if (t && t->holder)
            lines.push_back(pathText(spec.path) + " holder");
        else if (t)
            lines.push_back(pathText(spec.path) + (t->ordered ? " ordered " : " list ") +
                            std::to_string(t->objects.size()));
    }
    return lines;
}

void advanceCounters(DeviceTables& tables, const TableSpec& spec, uint32_t tick, std::vector<nv::message>& out)
{
    Table* t = tables.find(spec.path);
    if (!t)
        return;
    // The ids are collected first and each row is looked up again by its id, so no iterator into
    // the objects is held across tables.change.
    std::vector<uint32_t> ids;
    for (const nv::message& o : t->objects)
        ids.push_back(o.getU32(nv::FIELD_U32 | STD_ID, 0));
    for (uint32_t id : ids) {
        auto at = t->objects.begin();
        while (at != t->objects.end() && at->getU32(nv::FIELD_U32 | STD_ID, 0) != id)
            ++at;
        if (at == t->objects.end())
            continue;
        nv::message change;
        for (const TableField& f : spec.fields) {
            if (f.letter != 'q')
                continue;
            const uint32_t key = typed('q', f.id);
            // Each row moves at its own pace, and the pace varies a little
            // from tick to tick, so the rates change every second.
            const uint64_t step = 125000ull * id + 1000ull * (tick % 7);
            // The change carries the new total, not the increment: from 1000000, id 1 at tick 3
            // adds 125000 + 3000 and sends 1128000.
            change.setU64(key, at->getU64(key, 0) + step);
        }
        // A spec without 'q' fields leaves the change empty, and then nothing is passed on.
        if (!change.isEmpty())
            tables.change(spec.path, id, change, out);
    }
}

} // namespace peer
