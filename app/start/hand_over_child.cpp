/*
 * Starts a child process and sends it the launch parameters through a pipe that becomes its
 * standard input. handOverToChild supplies this program's own path; handOverToProgram makes the
 * pipe, starts the child and only then writes. That order is needed because the socket is shared
 * with a process id, which exists only once the child does. The message goes out as a 4-byte
 * length and then the flattened bytes, as readHandOverFrom expects.
 */
#include "app/start/hand_over_child.h"

#include <winsock2.h>
#include <windows.h>

#include "app/start/hand_over_socket.h"
#include "app/start/launch_params.h"
#include "foundation/stream.h"

namespace {

// The caller closes the copy. Two calls give two different handles even when output and error are
// one stream, so the inheritance list names no handle twice.
HANDLE inheritableCopy(HANDLE handle)
{
    HANDLE copy = nullptr;
    if (!handle || handle == INVALID_HANDLE_VALUE)
        return nullptr;
    if (!DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, 0, TRUE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

} // namespace

bool handOverToChild(const nv::message& params)
{
    char path[261];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path) {
        logStream << "ERROR: could get path to myself" << endl;
        return false;
    }
    return handOverToProgram(path, params);
}

bool handOverToProgram(const char* path, const nv::message& params)
{
    SECURITY_ATTRIBUTES inherit;
    inherit.nLength = sizeof inherit;
    inherit.lpSecurityDescriptor = nullptr;
    inherit.bInheritHandle = TRUE;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        logStream << "ERROR: CreatePipe failed" << endl;
        return false;
    }
    // CreatePipe made both ends inheritable. A child holding the write end too would not see its
    // input end when the parent closes its own handle.
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE out = inheritableCopy(GetStdHandle(STD_OUTPUT_HANDLE));
    HANDLE err = inheritableCopy(GetStdHandle(STD_ERROR_HANDLE));

    // Only these handles go to the child, not every inheritable handle of
    // this process: sockets are inheritable from their start, and a link of
    // this process that the child held would outlive its close here. The
    // session's socket goes to the child alone, shared after its start.
    HANDLE handles[3];
    DWORD count = 0;
    handles[count++] = readEnd;
    if (out)
        handles[count++] = out;
    if (err)
        handles[count++] = err;
    SIZE_T size = 0;
    // This call is meant to fail: it only stores the size that a list with one attribute needs.
    InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    LPPROC_THREAD_ATTRIBUTE_LIST attributes =
        static_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(HeapAlloc(GetProcessHeap(), 0, size));
    bool listed = attributes && InitializeProcThreadAttributeList(attributes, 1, 0, &size) &&
                  UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles,
                                            count * sizeof(HANDLE), nullptr, nullptr);

    STARTUPINFOEXA startup;
    ZeroMemory(&startup, sizeof startup);
    GetStartupInfoA(&startup.StartupInfo);
    // Set after GetStartupInfoA, which fills cb as well. The size must agree with the
    // EXTENDED_STARTUPINFO_PRESENT flag below.
    startup.StartupInfo.cb = listed ? sizeof startup : sizeof startup.StartupInfo;
    startup.StartupInfo.hStdInput = readEnd;
    startup.StartupInfo.hStdOutput = out;
    startup.StartupInfo.hStdError = err;
    startup.StartupInfo.dwFlags |= STARTF_USESTDHANDLES;
    startup.lpAttributeList = listed ? attributes : nullptr;
    PROCESS_INFORMATION process;
    char commandLine[] = "zorvel -";
    const BOOL started =
        CreateProcessA(path, commandLine, nullptr, nullptr, TRUE, listed ? EXTENDED_STARTUPINFO_PRESENT : 0, nullptr,
                       nullptr, &startup.StartupInfo, &process);
    if (attributes) {
        if (listed)
            DeleteProcThreadAttributeList(attributes);
        HeapFree(GetProcessHeap(), 0, attributes);
    }
    // With the parent's read end closed, writing to a child that has ended fails instead of
    // waiting for a reader.
    CloseHandle(readEnd);
    if (out)
        CloseHandle(out);
    if (err)
        CloseHandle(err);
    if (!started) {
        CloseHandle(writeEnd);
        logStream << "ERROR: could not start process" << endl;
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    nv::byte_vector bytes;
    shareHandedOverSocket(params, process.dwProcessId).flatten(bytes);
    const DWORD length = static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    // A 300-byte message is announced as 2C 01 00 00, which the reader joins to 0x2C + 0x01 * 256
    // = 300.
    if (!WriteFile(writeEnd, &length, 4, &written, nullptr)) {
        logStream << "write len failed " << static_cast<uint32_t>(GetLastError()) << endl;
    } else if (!WriteFile(writeEnd, bytes.data(), length, &written, nullptr)) {
        logStream << "write msg failed " << static_cast<uint32_t>(GetLastError()) << endl;
    } else if (written < length) {
        logStream << "partial write " << static_cast<uint32_t>(written) << ", size=" << static_cast<uint32_t>(length)
                  << endl;
    }
    // Closing ends the child's input, so after a short write it stops with a trimmed message
    // rather than waiting.
    CloseHandle(writeEnd);
    return true;
}
