#pragma once
// The sections of a crash report, from values the exception filter gathers:
// the exception, the registers (x86-64 and i686 lines), the version, the
// backtrace lines, the stack words, the modules and the code bytes.
#include <stdint.h>

#include "app/crash/crash_report.h"

// The name of a known exception code, or null.
const char* crashExceptionName(uint32_t code);
// "<name> at address: <16 digits>" and two line feeds; an unknown code is
// "UNKNOWN EXCEPTION " and its 8 digits.
void appendExceptionSection(CrashReport& report, uint32_t code, uint64_t address);

struct CrashRegisters64 {
    uint64_t rip, rdi, rsi, rbp, rsp, rax, rbx, rcx, rdx;
    uint64_t r8, r9, r10, r11, r12, r13, r14, r15;
    uint32_t eflags;
};
struct CrashRegisters32 {
    uint32_t eip, edi, esi, ebp, esp, eax, ebx, ecx, edx, eflags;
};
void appendRegisterSection(CrashReport& report, const CrashRegisters64& r);
// The i686 lines: the same order with the 32-bit names, 8 digits each.
void appendRegisterSection(CrashReport& report, const CrashRegisters32& r);

void appendVersionSection(CrashReport& report, const char* version);

// One backtrace line; symbol and file may be null when unknown.
void appendBacktraceLine(CrashReport& report, uint64_t address, const char* symbol, const char* file, uint32_t line);

// How many stack words follow the stack pointer: the distance to the frame
// pointer in words, at most 32; all 32 when the frame pointer lies below.
uint32_t crashStackWordCount(uint64_t sp, uint64_t bp, uint32_t wordSize);
// The "stack:" section: each word in 2 * wordSize digits and a space, a line
// feed before every eighth word after the first.
void appendStackSection(CrashReport& report, const uint64_t* words, uint32_t count, uint32_t wordSize);

void appendModuleLine(CrashReport& report, uint64_t base, const char* name);
// The "code:" section: the bytes at the fault, two digits and a space each.
void appendCodeSection(CrashReport& report, const uint8_t* code, uint32_t count);
