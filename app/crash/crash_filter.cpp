/*
 * Gathers the state of a faulting process and writes it out as a report, in sections. The filter
 * reads the exception and context records, lets the append functions fill one CrashReport, and
 * flushes it at set points. CrashReport hands its bytes to a CrashLink, which sends them on the
 * device socket and writes the text to the log. The socket is kept in a file-level variable
 * through a hook, so it must have been reported before the fault for the device to get anything.
 */
#include "app/crash/crash_filter.h"

#include <dbghelp.h>
#include <string.h>
#include <tlhelp32.h>

#include "api/connection/crash_report_socket.h"
#include "app/crash/crash_report.h"
#include "app/crash/crash_sections.h"
#include "foundation/stream.h"

namespace {

uint64_t reportSocket = NO_CRASH_SOCKET;

const char* const CLIENT_VERSION = "3.41";
const uint32_t MAX_FRAMES = 32;
const uint32_t CODE_BYTES = 16;

// The device link of a dying process. The socket's window notification is
// stopped, but the socket stays non-blocking: every send waits for room only
// until one deadline for the whole report, so a device that stopped reading
// cannot keep a dead program alive.
class CrashLink : public ICrashReportTarget {
public:
    // Without a socket the handle is kept but not touched; the report is then built as unlinked
    // and does not call send. Otherwise the window notification is cancelled before the mode is
    // set, since an active one forces the socket to stay non-blocking and makes mode changes fail.
    explicit CrashLink(uint64_t handle) : socket(static_cast<SOCKET>(handle))
    {
        if (handle == NO_CRASH_SOCKET)
            return;
        WSAAsyncSelect(socket, nullptr, 0, 0);
        u_long nonBlocking = 1;
        ioctlsocket(socket, FIONBIO, &nonBlocking);
    }

    bool send(const uint8_t* data, uint32_t length) override
    {
        if (!started) {
            start = GetTickCount();
            started = true;
        }
        // A send may take only part of the data, so the loop moves on by what was taken. Only a
        // full socket buffer leads to a wait; a closed connection, another error or a spent
        // deadline ends the send with false.
        while (length > 0) {
            const int sent = ::send(socket, reinterpret_cast<const char*>(data), static_cast<int>(length), 0);
            if (sent > 0) {
                data += sent;
                length -= static_cast<uint32_t>(sent);
                continue;
            }
            if (sent == 0 || WSAGetLastError() != WSAEWOULDBLOCK || !waitForRoom())
                return false;
        }
        return true;
    }

    void log(textref line) override { logStream << line << endl; }

private:
    bool waitForRoom()
    {
        // Unsigned subtraction gives the right time even when the tick counter wraps to 0 between
        // the two readings.
        const DWORD spent = GetTickCount() - start;
        if (spent >= CRASH_SEND_LIMIT_MS)
            return false;
        const DWORD left = CRASH_SEND_LIMIT_MS - spent;
        fd_set writable;
        FD_ZERO(&writable);
        FD_SET(socket, &writable);
        timeval wait;
        // The remaining time is split into seconds and microseconds: after 1200 ms, 1800 ms are
        // left, giving 1 and 800000.
        wait.tv_sec = static_cast<long>(left / 1000);
        wait.tv_usec = static_cast<long>((left % 1000) * 1000);
        // A timeout gives 0 and an error a negative value, so both count as no room. Winsock
        // ignores the first argument.
        return select(0, nullptr, &writable, nullptr, &wait) == 1;
    }

    SOCKET socket;
    // The limit counts from the first send: gathering the report (symbols
    // may take seconds) is not the device's time.
    bool started = false;
    DWORD start = 0;
};

// Copies what of [address, address + length) is readable; the rest stays 0.
// A fault's address or stack pointer may point anywhere.
void readMemory(uint64_t address, void* out, size_t length)
{
    // The caller prints the whole buffer whether or not the read works, so it must hold defined
    // bytes.
    memset(out, 0, length);
    SIZE_T got = 0;
    // Reading through the system call turns a bad address into a failed call; a plain copy would
    // raise a second fault inside the filter.
    ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(static_cast<uintptr_t>(address)), out, length,
                      &got);
}

void appendRegisters(CrashReport& report, const CONTEXT& c)
{
#ifdef _WIN64
    CrashRegisters64 r;
    r.rip = c.Rip;
    r.rdi = c.Rdi;
    r.rsi = c.Rsi;
    r.rbp = c.Rbp;
    r.rsp = c.Rsp;
    r.rax = c.Rax;
    r.rbx = c.Rbx;
    r.rcx = c.Rcx;
    r.rdx = c.Rdx;
    r.r8 = c.R8;
    r.r9 = c.R9;
    r.r10 = c.R10;
    r.r11 = c.R11;
    r.r12 = c.R12;
    r.r13 = c.R13;
    r.r14 = c.R14;
    r.r15 = c.R15;
    r.eflags = c.EFlags;
#else
    CrashRegisters32 r;
    r.eip = c.Eip;
    r.edi = c.Edi;
    r.esi = c.Esi;
    r.ebp = c.Ebp;
    r.esp = c.Esp;
    r.eax = c.Eax;
    r.ebx = c.Ebx;
    r.ecx = c.Ecx;
    r.edx = c.Edx;
    r.eflags = c.EFlags;
#endif
    // The type of r picks the overload, and with it the 64-bit or 32-bit layout.
    appendRegisterSection(report, r);
}

#ifdef _WIN64
// These three hide the register names of each architecture, so the code below can work with 64-bit
// values in both builds.
uint64_t instructionPointer(const CONTEXT& c) { return c.Rip; }
uint64_t stackPointer(const CONTEXT& c) { return c.Rsp; }
uint64_t framePointer(const CONTEXT& c) { return c.Rbp; }
#else
uint64_t instructionPointer(const CONTEXT& c) { return c.Eip; }
uint64_t stackPointer(const CONTEXT& c) { return c.Esp; }
uint64_t framePointer(const CONTEXT& c) { return c.Ebp; }
#endif

void appendBacktrace(CrashReport& report, uint64_t faultAddress)
{
    report.appendText("backtrace:\n");
    void* frames[MAX_FRAMES] = {};
    const USHORT captured = RtlCaptureStackBackTrace(0, MAX_FRAMES, frames, nullptr);
    // The capture starts in this function, so the filter's own frames and those of exception
    // dispatch come first. They are skipped up to the frame equal to the fault address; when no
    // frame matches, first stays 0 and the whole capture is printed.
    uint32_t first = 0;
    for (uint32_t i = 0; i < captured; ++i)
        if (reinterpret_cast<uintptr_t>(frames[i]) == faultAddress) {
            first = i;
            break;
        }
    HANDLE process = GetCurrentProcess();
    // Symbols of a module load when a frame falls into it, not all at once.
    SymSetOptions(SymGetOptions() | SYMOPT_DEFERRED_LOADS);
    // If this fails the lines still carry their addresses, only without names and source
    // positions.
    const bool symbols = SymInitialize(process, nullptr, TRUE) != FALSE;
    // SYMBOL_INFO ends in a one-character name array and the name runs on past it. The union gives
    // it the extra room, on the stack, and MaxNameLen of 255 keeps the name within it.
    union {
        SYMBOL_INFO info;
        char room[sizeof(SYMBOL_INFO) + 256];
    } symbol;
    for (uint32_t i = first; i < captured && frames[i]; ++i) {
        const DWORD64 address = reinterpret_cast<uintptr_t>(frames[i]);
        const char* name = nullptr;
        const char* file = nullptr;
        uint32_t line = 0;
        if (symbols) {
            memset(&symbol, 0, sizeof symbol);
            symbol.info.SizeOfStruct = sizeof(SYMBOL_INFO);
            symbol.info.MaxNameLen = 255;
            DWORD64 displacement = 0;
            if (SymFromAddr(process, address, &displacement, &symbol.info))
                name = symbol.info.Name;
            IMAGEHLP_LINE64 where;
            memset(&where, 0, sizeof where);
            where.SizeOfStruct = sizeof where;
            DWORD column = 0;
            if (SymGetLineFromAddr64(process, address, &column, &where) && where.FileName) {
                file = where.FileName;
                line = where.LineNumber;
            }
        }
        // The name lies in the symbol buffer, which the next round clears, so the line is copied
        // into the report now.
        appendBacktraceLine(report, address, name, file, line);
    }
    if (symbols)
        SymCleanup(process);
}

void appendStack(CrashReport& report, const CONTEXT& c)
{
    const uint32_t wordSize = sizeof(void*);
    // The count is at most 32, the size of both arrays below. Equal stack and frame pointers give
    // 0, which leaves the section with its heading only.
    const uint32_t count = crashStackWordCount(stackPointer(c), framePointer(c), wordSize);
    uintptr_t raw[32];
    readMemory(stackPointer(c), raw, count * sizeof raw[0]);
    uint64_t words[32];
    // Stack words have the size of a pointer, and are widened here because the section takes
    // 64-bit values in both builds.
    for (uint32_t i = 0; i < count; ++i)
        words[i] = raw[i];
    appendStackSection(report, words, count, wordSize);
}

typedef HANDLE(WINAPI* SnapshotFunction)(DWORD, DWORD);
typedef BOOL(WINAPI* ModuleFunction)(HANDLE, MODULEENTRY32*);

template <typename F> F kernelFunction(HMODULE kernel, const char* name)
{
    // Gives null when the module has no such export, which the caller must check before calling.
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(kernel, name)));
}

void appendModules(CrashReport& report)
{
    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    if (!kernel)
        return;
    SnapshotFunction snapshot = kernelFunction<SnapshotFunction>(kernel, "CreateToolhelp32Snapshot");
    ModuleFunction first = kernelFunction<ModuleFunction>(kernel, "Module32First");
    ModuleFunction next = kernelFunction<ModuleFunction>(kernel, "Module32Next");
    // The section needs all three functions, so one missing leaves it out and the rest of the
    // report goes on.
    if (!snapshot || !first || !next)
        return;
    logStream << "linked to KERNEL32!" << endl;
    HANDLE modules = snapshot(TH32CS_SNAPMODULE, GetCurrentProcessId());
    if (modules == INVALID_HANDLE_VALUE) {
        logStream << "createToolhelpSnapshot failed " << static_cast<uint32_t>(GetLastError()) << endl;
        return;
    }
    MODULEENTRY32 entry;
    // The size must be set before the first call, which fails otherwise.
    entry.dwSize = sizeof entry;
    if (!first(modules, &entry)) {
        logStream << "moduleFirst failed " << static_cast<uint32_t>(GetLastError()) << endl;
    } else {
        report.appendText("modules:\n");
        do {
            appendModuleLine(report, reinterpret_cast<uintptr_t>(entry.modBaseAddr), entry.szModule);
            entry.dwSize = sizeof entry;
        } while (next(modules, &entry));
        // Flushing here starts the code section with an empty buffer.
        report.flush();
    }
    CloseHandle(modules);
}

} // namespace

void setCrashReportSocket(uint64_t socket) { reportSocket = socket; }

uint64_t crashReportSocket() { return reportSocket; }

void installCrashFilter()
{
    // From here on, each socket the connection reports replaces the one the next report will use.
    setCrashReportSocketHook(setCrashReportSocket);
    SetUnhandledExceptionFilter(crashFilter);
}

LONG WINAPI crashFilter(EXCEPTION_POINTERS* info)
{
    const EXCEPTION_RECORD& exception = *info->ExceptionRecord;
    const CONTEXT& context = *info->ContextRecord;
    const uint64_t rip = instructionPointer(context);

    CrashLink link(reportSocket);
    // The report keeps a reference to the link, so the link is declared first and outlives it.
    CrashReport report(link, reportSocket != NO_CRASH_SOCKET);
    appendExceptionSection(report, exception.ExceptionCode, reinterpret_cast<uintptr_t>(exception.ExceptionAddress));
    appendRegisters(report, context);
    appendVersionSection(report, CLIENT_VERSION);
    appendBacktrace(report, rip);
    appendStack(report, context);
    // The lead-in goes straight to the link, past the buffer. Called after the sections are
    // gathered, it still reaches the device before them, and it must stay ahead of the first
    // flush.
    report.sendLeadIn();
    report.flush();

    appendModules(report);

    uint8_t code[CODE_BYTES];
    // After a jump to a null pointer nothing can be read at rip, and the section shows sixteen
    // "00".
    readMemory(rip, code, sizeof code);
    appendCodeSection(report, code, sizeof code);
    report.flush();
    report.sendEndMark();
    return EXCEPTION_EXECUTE_HANDLER;
}
