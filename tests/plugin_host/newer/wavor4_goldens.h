#pragma once
// wavor4's golden dumps, one per service and one for the types it keeps,
// and the stand-in's dump cut into the same blocks, for the native test
// and the 32-bit harness alike.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace plugin_test {

inline std::string wavor4Golden(const char* name)
{
    std::ifstream in(std::string(ZV_TEST_DATA_DIR "/plugins/wavor4/") + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The goldens in the order of the dump's blocks.
inline std::vector<std::string> wavor4GoldenNames()
{
    return {"wireless_tables.dump",
            "wireless_alignment_settings.dump",
            "wireless_sniffer.dump",
            "wireless_snooper.dump",
            "kept.dump",
            "enumerations.dump"};
}

// The dump up to its windows and containers, cut where a service, the
// kept types or the enumerations begin.
inline std::vector<std::string> dumpBlocks(const std::string& dump)
{
    std::vector<std::string> blocks;
    std::istringstream lines(dump);
    std::string line;
    bool inEnumerations = false;
    while (std::getline(lines, line)) {
        if (line.rfind("window ", 0) == 0 || line.rfind("container ", 0) == 0)
            break;
        bool firstEnumeration = line.rfind("enumeration ", 0) == 0 && !inEnumerations;
        inEnumerations = inEnumerations || firstEnumeration;
        if (line.rfind("service ", 0) == 0 || line == "kept" || firstEnumeration)
            blocks.emplace_back();
        if (!blocks.empty())
            blocks.back() += line + "\n";
    }
    return blocks;
}

} // namespace plugin_test
