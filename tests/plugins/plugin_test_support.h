#pragma once
// Helpers of the plug-in library's tests: records from case fields, bytes
// as std::string, and the library's log stream captured into a text.
#include <string>
#include <vector>

#include "plugins/common/message.h"
#include "plugins/common/ostream.h"
#include "tests/support/m2_case_fields.h"

namespace plugin_test {

namespace pw = plugin_world;

template <class T> using PluginVec = pw::vector<T>;

inline pw::nv::message pluginRecord(const std::vector<M2CaseField>& fields)
{
    pw::nv::message m;
    setM2CaseFields<pw::nv::message, pw::string, pw::byte_vector, PluginVec, pw::nv::addr6>(m, fields);
    return m;
}

inline std::string flatOf(const pw::nv::message& m)
{
    pw::byte_vector flat;
    m.flatten(flat);
    return std::string(reinterpret_cast<const char*>(flat.data()), flat.size());
}

inline bool readInto(pw::nv::message& m, const std::string& bytes)
{
    return m.unflatten(reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
}

// Everything the library writes to its log stream while it lives.
class LogCapture {
public:
    LogCapture() : old(pw::logStream().rdbuf(&buffer)) {}
    ~LogCapture() { pw::logStream().rdbuf(old); }
    std::string text() const { return std::string(buffer.text().c_str(), buffer.text().length()); }

private:
    pw::textbuf buffer;
    pw::streambuf* old;
};

inline std::string dumpOf(const pw::nv::message& m, const char* prefix = "")
{
    pw::textbuf buffer;
    pw::ostream out(&buffer);
    m.dump(out, prefix, 0);
    return std::string(buffer.text().c_str(), buffer.text().length());
}

} // namespace plugin_test
