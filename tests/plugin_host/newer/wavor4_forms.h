// The forms of wavor4's interface and card maps as the stand-in shows
// them for given values (quenlib_test_form): the interface map's rows by
// interface and card type, the Prism card without the Atheros-only rows,
// the decks that show only in "Advanced Mode", the HT panes that follow
// the band and the status panes that follow the mode. Run natively and
// against the DLL in the 32-bit harness.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace wavor4_forms {

struct FormCase {
    const char* map;
    const char* values;
    std::vector<std::string> shown;  // exact lines
    std::vector<std::string> absent; // captions, shown or disabled
};

inline std::vector<FormCase> formCases()
{
    const char* const AR5212 = "Wireless (Atheros AR5212)";
    const char* const N_CARD = "Wireless (Atheros 11N)";
    return {
        {"VirtualAP", "type=35;hwtype=-1", {"SSID"}, {"Mode", "Band", "Frequency"}},
        {"Interface", "type=35;hwtype=1", {"Mode", "Band", "Frequency", "SSID"}, {}},
        {"WDS", "type=36", {"MTU"}, {"SSID", "Mode", "Band", "Frequency"}},
        {"Tandrel Dual", "type=38", {"Tx Band"}, {"SSID", "Mode", "Band", "Frequency"}},
        {"Wireless (Prism)",
         "type=35;hwtype=4;umode=1;Mode=0;Periodic Calibration=1",
         {"Prism Cardtype", "Country"},
         {"Antenna Mode", "DFS Mode", "Enable Tandrel", "Tx Power", "Tx Power Mode", "Calibration Interval",
          "Periodic Calibration"}},
        {AR5212,
         "type=35;hwtype=1;umode=1;Mode=0;Periodic Calibration=1",
         {"Antenna Mode", "DFS Mode", "Enable Tandrel", "Tx Power Mode", "Calibration Interval"},
         {"Prism Cardtype"}},
        // Simple Mode: the three decks show nothing, "adv" rows hide.
        {AR5212,
         "type=35;hwtype=1;umode=0;Mode=0",
         {"Data Rates", "Advanced", "Tx Power"},
         {"Rate", "Area", "Tx Power Mode", "Country", "Radio Name"}},
        {AR5212, "type=35;hwtype=1;umode=1;Mode=0", {"Rate", "Area", "Tx Power Mode", "Country", "Radio Name"}, {}},
        // "Tx Power" and "Tx Powers" follow "Tx Power Mode" inside the deck.
        {AR5212, "type=35;hwtype=1;umode=1;Mode=0;Tx Power/Tx Power Mode=3", {"Tx Powers"}, {"Tx Power disabled"}},
        {AR5212, "type=35;hwtype=1;umode=1;Mode=0;Tx Power/Tx Power Mode=1", {}, {"Tx Powers"}},
        // The rows of the access point modes are disabled for a station.
        {AR5212, "type=35;hwtype=1;Mode=2", {"Default Forward", "Hide SSID"}, {}},
        {AR5212, "type=35;hwtype=1;Mode=0", {"Default Forward disabled", "Hide SSID disabled"}, {}},
        // The HT sets follow the band.
        {N_CARD, "type=35;hwtype=7;umode=1;Band=9;Rate=1", {"HT Supported MCS", "HT Basic MCS"}, {"Antenna Mode"}},
        {N_CARD, "type=35;hwtype=7;umode=1;Band=102", {"HT Supported MCS disabled"}, {}},
        {N_CARD, "type=35;hwtype=7;umode=1;Band=3", {"HT MCS"}, {"HT Supported MCS", "HT Basic MCS"}},
        {"Tandrel Dual", "type=38;Tx Band=10", {"HT Rates", "HT Streams"}, {}},
        {"Tandrel Dual", "type=38;Tx Band=1", {"HT"}, {"HT Rates", "HT Streams"}},
        // The status panes: stations, access points, none for modes 3 and 4.
        {AR5212, "type=35;hwtype=1;Mode=0", {"BSSID", "Noise Floor"}, {"Registered Clients"}},
        {AR5212, "type=35;hwtype=1;Mode=5", {"Registered Clients", "Noise Floor"}, {"BSSID"}},
        {AR5212, "type=35;hwtype=1;Mode=3", {"Status"}, {"BSSID", "Registered Clients", "Noise Floor"}},
        {AR5212, "type=35;hwtype=1;Mode=4", {"Status"}, {"BSSID", "Registered Clients", "Noise Floor"}},
    };
}

// The form's text split into lines without their indentation.
inline std::vector<std::string> formLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        size_t first = text.find_first_not_of(' ', at);
        lines.push_back(text.substr(first, end - first));
    }
    return lines;
}

// Every case through a form function (map, values) -> form text.
template <class Form> void checkForms(Form form)
{
    for (const FormCase& c : formCases()) {
        std::string all = form(c.map, c.values);
        std::vector<std::string> lines = formLines(all);
        for (const std::string& line : c.shown)
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end())
                << c.map << " " << c.values << " shows " << line << "\n"
                << all;
        for (const std::string& caption : c.absent)
            EXPECT_TRUE(std::find(lines.begin(), lines.end(), caption) == lines.end() &&
                        std::find(lines.begin(), lines.end(), caption + " disabled") == lines.end())
                << c.map << " " << c.values << " hides " << caption << "\n"
                << all;
    }
}

} // namespace wavor4_forms
