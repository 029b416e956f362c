// The crash report's text, its cut at the buffer's end and its frames on a
// recording link.
#include "app/crash/crash_report.h"
#include "app/crash/crash_sections.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Keeps the bytes sent and the lines logged; refuses sends after `budget`
// calls, as a link whose device stopped reading times out.
class RecordingLink : public ICrashReportTarget {
public:
    // Counts the attempt before judging it, so a refused send counts too but leaves no bytes: with
    // a budget of 1 the second call returns false and `sends` is 2.
    bool send(const uint8_t* data, uint32_t length) override
    {
        ++sends;
        if (sends > budget)
            return false;
        bytes.insert(bytes.end(), data, data + length);
        return true;
    }
    void log(textref line) override { lines.push_back(std::string(line.data(), line.length())); }

    uint32_t budget = 0xFFFFFFFFu;
    uint32_t sends = 0;
    std::vector<uint8_t> bytes;
    std::vector<std::string> lines;
};

std::string text(const CrashReport& report) { return std::string(report.text().data(), report.text().length()); }

struct HexCase {
    uint64_t value;
    uint32_t digits;
    bool blank;
    const char* expected;
};

// With `blank`, leading zeros become underscores, but the one right before a value of two or more
// digits becomes a space: 0x10 in 8 gives five underscores, a space and 10, while 5 gives seven
// underscores and 5. Zero keeps its last digit. A value wider than asked keeps its low digits, so
// 0x1ff in 2 is ff.
const HexCase HEX_CASES[] = {
    {0x1234ab, 16, true, "_________ 1234ab"},
    {5, 8, true, "_______5"},
    {0, 8, true, "_______0"},
    {0, 16, true, "_______________0"},
    {0x10, 8, true, "_____ 10"},
    {0x1234567, 8, true, " 1234567"},
    {0x12345678, 8, true, "12345678"},
    {0xdeadbeefcafef00dull, 16, true, "deadbeefcafef00d"},
    {0xc0000409, 8, true, "c0000409"},
    {0x1234ab, 16, false, "00000000001234ab"},
    {0x0a, 2, false, "0a"},
    {0x0a, 2, true, "_a"},
    {0x1ff, 2, false, "ff"},
};

TEST(CrashReport, FormatHexBlanksLeadingZeros)
{
    for (const HexCase& c : HEX_CASES) {
        // Room for the widest case of 16 digits and an end; the zeros end the string after fewer
        // digits too.
        char out[17] = {};
        formatHex(c.value, out, c.digits, c.blank);
        EXPECT_EQ(std::string(c.expected), std::string(out)) << std::hex << c.value << " in " << c.digits;
    }
}

struct NameCase {
    uint32_t code;
    const char* line;
};

// The address takes 16 digits. A code without a name is printed itself, in 8 digits and blanked
// the same way.
const NameCase NAME_CASES[] = {
    {0xC0000005u, "ACCESS VIOLATION EXCEPTION at address: _________ 401000\n\n"},
    {0x80000002u, "DATATYPE MISALIGNMENT EXCEPTION at address: _________ 401000\n\n"},
    {0xC000008Eu, "FLT DIVIDE BY ZERO EXCEPTION at address: _________ 401000\n\n"},
    {0xC0000094u, "INT DIVIDE BY ZERO EXCEPTION at address: _________ 401000\n\n"},
    {0xC00000FDu, "STACK OVERFLOW EXCEPTION at address: _________ 401000\n\n"},
    {0xC0000409u, "UNKNOWN EXCEPTION c0000409 at address: _________ 401000\n\n"},
    {0x00000001u, "UNKNOWN EXCEPTION _______1 at address: _________ 401000\n\n"},
};

TEST(CrashReport, ExceptionNamesByCode)
{
    for (const NameCase& c : NAME_CASES) {
        RecordingLink log;
        CrashReport report(log, false);
        appendExceptionSection(report, c.code, 0x401000);
        EXPECT_EQ(std::string(c.line), text(report));
    }
}

TEST(CrashReport, RegisterLinesOfBothWidths)
{
    RecordingLink log;
    CrashReport report(log, false);
    // The values rise in the order of the fields, so a register printed under another's name
    // shows. The flags come last in the structure but second in the text, and r15 with all bits
    // set fills all 16 digits.
    CrashRegisters64 r64 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 0xffffffffffffffffull, 0x246};
    appendRegisterSection(report, r64);
    const std::string h = "_______________";
    EXPECT_EQ("rip=" + h + "1 eflags=____ 246\n" +                                               //
                  "rdi=" + h + "2 rsi=" + h + "3 rbp=" + h + "4 rsp=" + h + "5\n" +              //
                  "rax=" + h + "6 rbx=" + h + "7 rcx=" + h + "8 rdx=" + h + "9\n" +              //
                  " r8=" + h + "a  r9=" + h + "b r10=" + h + "c r11=" + h + "d\n" +              //
                  "r12=" + h + "e r13=" + h + "f r14=_____________ 10 r15=ffffffffffffffff\n\n", //
              text(report));

    // Empties the report; otherwise the 64-bit lines would still stand before the 32-bit ones.
    report.flush();
    CrashRegisters32 r32 = {0x401000, 1, 2, 3, 4, 5, 6, 7, 8, 0x202};
    appendRegisterSection(report, r32);
    EXPECT_EQ("eip=_ 401000 eflags=____ 202\n"
              "edi=_______1 esi=_______2 ebp=_______3 esp=_______4\n"
              "eax=_______5 ebx=_______6 ecx=_______7 edx=_______8\n\n",
              text(report));
}

TEST(CrashReport, BacktraceModulesAndCode)
{
    RecordingLink log;
    CrashReport report(log, false);
    appendVersionSection(report, "3.41");
    appendBacktraceLine(report, 0x401000, "crashProbe", "probe.cpp", 0x2a);
    appendBacktraceLine(report, 0x401100, "main", nullptr, 0);
    appendBacktraceLine(report, 0x401200, nullptr, nullptr, 0);
    appendModuleLine(report, 0x140000000ull, "zorvel64.exe");
    const uint8_t code[] = {0x0f, 0x0b, 0xc3, 0x00};
    appendCodeSection(report, code, 4);
    EXPECT_EQ("zorvel version: 3.41\n\n"
              "_________ 401000 crashProbe probe.cpp:_____ 2a\n"
              "_________ 401100 main \n"
              "_________ 401200 \n"
              "______ 140000000    zorvel64.exe\n"
              "\ncode:\n0f 0b c3 00 \n",
              text(report));
}

struct StackCountCase {
    uint64_t sp, bp;
    uint32_t wordSize, count;
};

// The count is the distance from sp to bp in whole words, at most 32: 0x40 bytes are 8 words of 8
// or 16 of 4, and 0x44 bytes are still 8. A bp below sp gives the full 32.
const StackCountCase STACK_COUNTS[] = {
    {0x1000, 0x1000, 8, 0},  {0x1000, 0x1040, 8, 8},  {0x1000, 0x1044, 8, 8},  {0x1000, 0x1100, 8, 32},
    {0x1000, 0x2000, 8, 32}, {0x1000, 0x0ff0, 8, 32}, {0x1000, 0x1040, 4, 16}, {0, 0xffffffffffffffffull, 8, 32},
};

TEST(CrashReport, StackWordsFromStackToFramePointer)
{
    for (const StackCountCase& c : STACK_COUNTS)
        EXPECT_EQ(c.count, crashStackWordCount(c.sp, c.bp, c.wordSize)) << std::hex << c.sp << " " << c.bp;

    RecordingLink log;
    CrashReport report(log, false);
    // One word more than a line of eight holds, so that the line break is seen; a word size of 4
    // prints 8 digits for each.
    uint64_t words[9];
    for (uint32_t i = 0; i < 9; ++i)
        words[i] = i + 1;
    appendStackSection(report, words, 9, 4);
    EXPECT_EQ("\n\nstack:\n_______1 _______2 _______3 _______4 _______5 _______6 _______7 _______8 \n_______9 \n\n",
              text(report));
}

TEST(CrashReport, CutAtThirteenHundredBytes)
{
    RecordingLink log;
    CrashReport report(log, false);
    const std::string block(1000, 'a');
    // The first block fits whole, the second finds room for 300 bytes and the hex value for none.
    report.appendText(block.c_str());
    report.appendText(block.c_str());
    report.appendHex64(0xffffffffffffffffull);
    EXPECT_EQ(1300u, report.length());
    EXPECT_EQ(std::string(1000, 'a') + std::string(300, 'a'), text(report));

    // Just below the end a hex value is cut to what fits.
    report.flush();
    // Five of the 1300 bytes are left. The value would print as a space and 15 digits, of which
    // the space and 1234 go in.
    report.appendText(std::string(1295, 'b').c_str());
    report.appendHex64(0x0123456789abcdefull);
    EXPECT_EQ(std::string(1295, 'b') + " 1234", text(report));
    ASSERT_EQ(1u, log.lines.size());
    EXPECT_EQ(1300u, log.lines[0].size());
}

// The frames of one section: (length, channel) before each piece of at most
// 255 bytes, channel 4 first and 0xFF after.
std::vector<uint8_t> framed(const std::string& section)
{
    std::vector<uint8_t> out;
    // A multiple of 255 gets no empty piece at its end: 510 bytes make two frames, 511 a third
    // with one byte.
    for (size_t pos = 0; pos < section.size(); pos += 255) {
        const size_t piece = std::min<size_t>(255, section.size() - pos);
        out.push_back(static_cast<uint8_t>(piece));
        out.push_back(pos == 0 ? 4 : 0xFF);
        out.insert(out.end(), section.begin() + pos, section.begin() + pos + piece);
    }
    return out;
}

TEST(CrashReport, FramesLeadInAndEndMark)
{
    // The sizes lie around one and two full pieces and reach the report's limit: 1300 bytes are
    // five pieces of 255 and one of 25.
    const size_t SIZES[] = {1, 254, 255, 256, 300, 510, 511, 1300};
    for (size_t size : SIZES) {
        RecordingLink link;
        CrashReport report(link, true);
        std::string section;
        // The letters repeat every 26 bytes and 255 is no multiple of 26, so full pieces in the
        // wrong order would change the stream.
        for (size_t i = 0; i < size; ++i)
            section += static_cast<char>('a' + i % 26);
        report.sendLeadIn();
        report.appendText(section.c_str());
        report.flush();
        report.sendEndMark();

        // The lead-in is 256 zeros and then 1, 0, 0, together 259 bytes; the end mark below is a
        // frame of one zero byte on channel 0xFF.
        std::vector<uint8_t> expected(256, 0);
        expected.push_back(1);
        expected.push_back(0);
        expected.push_back(0);
        const std::vector<uint8_t> frames = framed(section);
        expected.insert(expected.end(), frames.begin(), frames.end());
        expected.push_back(1);
        expected.push_back(0xFF);
        expected.push_back(0);
        EXPECT_EQ(expected, link.bytes) << size;
        ASSERT_EQ(1u, link.lines.size());
        EXPECT_EQ(section, link.lines[0]);
        EXPECT_EQ(0u, report.length());
    }

    // 300 bytes: (255, 4) with 255 bytes, then (45, 0xFF) with 45.
    RecordingLink link;
    CrashReport report(link, true);
    report.appendText(std::string(300, 'x').c_str());
    report.flush();
    // Without a lead-in the first frame starts at byte 0: 2 + 255 + 2 + 45 makes 304, and the
    // second header lies at 257.
    ASSERT_EQ(304u, link.bytes.size());
    EXPECT_EQ(255, link.bytes[0]);
    EXPECT_EQ(4, link.bytes[1]);
    EXPECT_EQ(45, link.bytes[257]);
    EXPECT_EQ(0xFF, link.bytes[258]);
}

TEST(CrashReport, WithoutLinkOnlyTheLog)
{
    RecordingLink target;
    CrashReport report(target, false);
    report.sendLeadIn();
    report.appendText("modules:\n");
    report.flush();
    report.sendEndMark();
    EXPECT_EQ(0u, target.sends);
    EXPECT_TRUE(target.bytes.empty());
    ASSERT_EQ(1u, target.lines.size());
    EXPECT_EQ("modules:\n", target.lines[0]);
}

TEST(CrashReport, FailedSendEndsTheLinkButNotTheLog)
{
    // A device that stopped reading: the second send times out; nothing more
    // is tried on the link, every section still reaches the log.
    RecordingLink link;
    link.budget = 1;
    CrashReport report(link, true);
    report.sendLeadIn();
    report.appendText(std::string(600, 'y').c_str());
    report.flush();
    report.appendText("code:\n");
    report.flush();
    report.sendEndMark();
    // The lead-in is the one send that passes, the first try at the 600 bytes the one refused; the
    // second section and the end mark add no attempt.
    EXPECT_EQ(2u, link.sends);
    EXPECT_FALSE(report.linked());
    EXPECT_EQ(259u, link.bytes.size());
    ASSERT_EQ(2u, link.lines.size());
    EXPECT_EQ(std::string(600, 'y'), link.lines[0]);
    EXPECT_EQ("code:\n", link.lines[1]);
}

} // namespace
