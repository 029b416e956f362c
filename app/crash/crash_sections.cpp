/*
 * Lays out each section of the crash report as text. The functions take plain values and append to
 * the CrashReport they are given, keeping no state and never flushing, so the caller decides the
 * order of sections and when they go out. Numbers go through the report's hex functions, mostly
 * with leading zeros blanked.
 */
#include "app/crash/crash_sections.h"

namespace {

struct ExceptionName {
    uint32_t code;
    const char* name;
};

const ExceptionName NAMES[] = {
    {0xC0000005u, "ACCESS VIOLATION EXCEPTION"},   {0x80000002u, "DATATYPE MISALIGNMENT EXCEPTION"},
    {0xC000008Eu, "FLT DIVIDE BY ZERO EXCEPTION"}, {0xC0000094u, "INT DIVIDE BY ZERO EXCEPTION"},
    {0xC00000FDu, "STACK OVERFLOW EXCEPTION"},
};

struct Register {
    const char* label;
    uint64_t value;
};

// Lines of registers, each line ended by a line feed; digits per value.
void appendRegisterLines(CrashReport& report, const Register* regs, const uint32_t* lineSizes, uint32_t lines,
                         uint32_t digits, uint32_t flagsDigits)
{
    // This index runs on across the lines, so the line sizes must add up to the number of
    // registers: 2 + 4 + 4 + 4 + 4 = 18 for 64-bit and 2 + 4 + 4 = 10 for 32-bit. A larger sum
    // would read past the array.
    uint32_t at = 0;
    for (uint32_t line = 0; line < lines; ++line) {
        for (uint32_t i = 0; i < lineSizes[line]; ++i, ++at) {
            report.appendText(regs[at].label);
            // The flags sit on the first line, second place.
            report.appendHex(regs[at].value, line == 0 && i == 1 ? flagsDigits : digits, true);
        }
        report.appendText("\n");
    }
    report.appendText("\n");
}

} // namespace

const char* crashExceptionName(uint32_t code)
{
    for (const ExceptionName& n : NAMES)
        if (n.code == code)
            return n.name;
    return nullptr;
}

void appendExceptionSection(CrashReport& report, uint32_t code, uint64_t address)
{
    const char* name = crashExceptionName(code);
    if (name) {
        report.appendText(name);
    } else {
        // A code outside the table is printed itself, so the report still tells which exception it
        // was.
        report.appendText("UNKNOWN EXCEPTION ");
        report.appendHex32(code);
    }
    report.appendText(" at address: ");
    // Addresses take 16 digits in 32-bit builds too: 0x401000 prints as nine "_", a space and
    // "401000".
    report.appendHex64(address);
    report.appendText("\n\n");
}

void appendRegisterSection(CrashReport& report, const CrashRegisters64& r)
{
    const Register regs[] = {
        {"rip=", r.rip},  {" eflags=", r.eflags}, {"rdi=", r.rdi},  {" rsi=", r.rsi}, {" rbp=", r.rbp},
        {" rsp=", r.rsp}, {"rax=", r.rax},        {" rbx=", r.rbx}, {" rcx=", r.rcx}, {" rdx=", r.rdx},
        {" r8=", r.r8},   {"  r9=", r.r9},        {" r10=", r.r10}, {" r11=", r.r11}, {"r12=", r.r12},
        {" r13=", r.r13}, {" r14=", r.r14},       {" r15=", r.r15},
    };
    const uint32_t lines[] = {2, 4, 4, 4, 4};
    // Values take 16 digits, but the flags register has 32 bits and takes 8.
    appendRegisterLines(report, regs, lines, 5, 16, 8);
}

void appendRegisterSection(CrashReport& report, const CrashRegisters32& r)
{
    const Register regs[] = {
        {"eip=", r.eip},  {" eflags=", r.eflags}, {"edi=", r.edi},  {" esi=", r.esi}, {" ebp=", r.ebp},
        {" esp=", r.esp}, {"eax=", r.eax},        {" ebx=", r.ebx}, {" ecx=", r.ecx}, {" edx=", r.edx},
    };
    const uint32_t lines[] = {2, 4, 4};
    appendRegisterLines(report, regs, lines, 3, 8, 8);
}

void appendVersionSection(CrashReport& report, const char* version)
{
    report.appendText("zorvel version: ");
    report.appendText(version);
    report.appendText("\n\n");
}

void appendBacktraceLine(CrashReport& report, uint64_t address, const char* symbol, const char* file, uint32_t line)
{
    report.appendHex64(address);
    report.appendText(" ");
    // Symbol and file are each optional; with neither, the line holds just the address.
    if (symbol) {
        report.appendText(symbol);
        report.appendText(" ");
    }
    if (file) {
        report.appendText(file);
        report.appendText(":");
        report.appendHex32(line);
    }
    report.appendText("\n");
}

uint32_t crashStackWordCount(uint64_t sp, uint64_t bp, uint32_t wordSize)
{
    const uint32_t MAX_WORDS = 32;
    // A frame pointer below the stack pointer marks no frame, and the subtraction would wrap, so
    // the full 32 words are taken. The zero check guards the division.
    if (bp < sp || wordSize == 0)
        return MAX_WORDS;
    // With sp 0x1000, bp 0x1040 and 8-byte words this gives 64 / 8 = 8 words.
    const uint64_t words = (bp - sp) / wordSize;
    return words < MAX_WORDS ? static_cast<uint32_t>(words) : MAX_WORDS;
}

void appendStackSection(CrashReport& report, const uint64_t* words, uint32_t count, uint32_t wordSize)
{
    report.appendText("\n\nstack:\n");
    for (uint32_t i = 0; i < count; ++i) {
        // The break comes before words 8, 16 and 24, so a full last row gets no extra one.
        if (i > 0 && i % 8 == 0)
            report.appendText("\n");
        // Two digits per byte: 16 for 8-byte words, 8 for 4-byte ones.
        report.appendHex(words[i], wordSize * 2, true);
        report.appendText(" ");
    }
    report.appendText("\n\n");
}

void appendModuleLine(CrashReport& report, uint64_t base, const char* name)
{
    report.appendHex64(base);
    report.appendText("    ");
    report.appendText(name);
    report.appendText("\n");
}

void appendCodeSection(CrashReport& report, const uint8_t* code, uint32_t count)
{
    report.appendText("\ncode:\n");
    for (uint32_t i = 0; i < count; ++i) {
        // Zeros are kept here, so the byte 0x0f prints as "0f"; blanked, it would be "_f".
        report.appendHex(code[i], 2, false);
        report.appendText(" ");
    }
    report.appendText("\n");
}
