/*
 * Plays out a clipboard exchange between two processes, with the child's script and the parent's
 * control of the child side by side. The parent launches its own executable again with the output
 * sent to a temporary file, and named events mark each step the child has finished. The child
 * pastes, reports and signals, then copies, reports and signals, and stays alive until it is told
 * to end. The long waits run in slices of 50 ms and pump window messages in between, because a
 * clipboard owner renders its data on those messages.
 */
#include "tests/kwt_clipboard/other_process.h"

#include <ole2.h>
#include <stdio.h>

#include <vector>

#include "kwt/clipboard/clipboard.h"
#include "tests/kwt_clipboard/clipboard_fixtures.h"

// CreateEventA opens the existing event when the name is already taken, so either process may come
// first. Manual reset keeps the event set, so a wait that begins late still sees it.
HANDLE createNamedEvent(const std::string& name) { return CreateEventA(nullptr, TRUE, FALSE, name.c_str()); }

int clipboardChildMain(const char* events, const char* expected, const char* own)
{
    std::string prefix = events;
    HANDLE pasted = createNamedEvent(prefix + "-pasted");
    HANDLE copied = createNamedEvent(prefix + "-copied");
    HANDLE done = createNamedEvent(prefix + "-done");
    Reference<TestWindow> window = openWindow(Rect(500, 300, 700, 420));

    PasteHooks pasteHooks;
    bool ok = pasteFromClipboard(window.get(), &pasteHooks);
    printf("pasted=%d\npayload=%s\nlocal=%d\neffect=%u\nwhere=%d,%d\n", ok ? 1 : 0, pasteHooks.payload.c_str(),
           pasteHooks.local ? 1 : 0, pasteHooks.dropEffect, pasteHooks.where.x, pasteHooks.where.y);
    printf("system-text=%s\nexpected=%s\n", systemClipboardText().c_str(), expected);
    // Output to a file is buffered, so it is flushed before the event is set; otherwise the parent
    // could wake and read a file that still lacks these lines.
    fflush(stdout);
    SetEvent(pasted);

    Reference<CopyHooks> copyHooks(new CopyHooks());
    copyHooks->payload = own;
    bool copiedOk = false;
    // Another program can hold the clipboard open for a moment, so the copy gets up to 20 tries,
    // 50 ms apart, about a second in all.
    for (int i = 0; i < 20 && !copiedOk; ++i) {
        copiedOk = copyToClipboard(window.get(), copyHooks.get()) && ownClipboard();
        if (!copiedOk)
            Sleep(50);
    }
    printf("copied=%d\nsource=%llu\n", copiedOk ? 1 : 0,
           static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(window->getHandle())));
    fflush(stdout);
    SetEvent(copied);

    // The clipboard's data stays with this process: it renders it on demand.
    DWORD start = GetTickCount();
    // The unsigned difference survives a wrap of the tick count: from 0xFFFFFFF0 to 0x10 is 32 ms.
    // The bound of two minutes ends a child whose parent never signals.
    while (GetTickCount() - start < 120000) {
        if (MsgWaitForMultipleObjects(1, &done, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0)
            break;
        pumpPending();
    }
    window = nullptr;
    CloseHandle(pasted);
    CloseHandle(copied);
    CloseHandle(done);
    return 0;
}

// A zero hProcess means that no child was started, which the destructor relies on.
OtherInstance::OtherInstance() { ZeroMemory(&process, sizeof process); }

OtherInstance::~OtherInstance()
{
    if (process.hProcess) {
        // The wait of zero length only asks whether the child still runs; one that does is ended
        // by force.
        if (WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    if (!outputPath.empty())
        DeleteFileA(outputPath.c_str());
}

bool OtherInstance::start(const std::string& arguments)
{
    char directory[MAX_PATH], file[MAX_PATH];
    GetTempPathA(MAX_PATH, directory);
    GetTempFileNameA(directory, "zvc", 0, file);
    // GetTempFileNameA has already created the file, so its path is kept before anything can fail
    // and the destructor deletes it on every path.
    outputPath = file;
    // The handle must be inheritable, and CreateProcessA must be told to inherit, for the child to
    // write to it. Sharing lets the parent read the file while the child has it open.
    SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
    HANDLE out = CreateFileA(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return false;
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string command = std::string("\"") + path + "\" " + arguments;
    // CreateProcessA takes a non-const command line, hence the writable copy with its own
    // terminator.
    std::vector<char> line(command.begin(), command.end());
    line.push_back(0);
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = out;
    si.hStdError = out;
    si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    bool started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &process);
    CloseHandle(out);
    return started;
}

// Needs a started child, since its process handle is waited on too; a child that dies ends the
// wait early.
bool OtherInstance::waitFor(HANDLE event, unsigned int ms)
{
    HANDLE both[2] = {event, process.hProcess};
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        DWORD got = MsgWaitForMultipleObjects(2, both, FALSE, 50, QS_ALLINPUT);
        if (got == WAIT_OBJECT_0)
            return true;
        // The child may have set the event just before it ended, so the event itself decides the
        // answer.
        if (got == WAIT_OBJECT_0 + 1)
            return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
        pumpPending();
    }
    return false;
}

DWORD OtherInstance::finish(unsigned int ms)
{
    DWORD start = GetTickCount();
    while (GetTickCount() - start < ms) {
        if (MsgWaitForMultipleObjects(1, &process.hProcess, FALSE, 50, QS_ALLINPUT) == WAIT_OBJECT_0)
            break;
        pumpPending();
    }
    DWORD code = 0xFFFFFFFFu;
    // The loop also ends on time-out, and a running process would report STILL_ACTIVE (259) as its
    // code, so the code is read only once the process has ended.
    if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    return code;
}

std::string OtherInstance::output()
{
    std::string text;
    // May be called while the child runs and then gives what it has flushed so far; a file that
    // can't be opened gives an empty text.
    FILE* f = fopen(outputPath.c_str(), "rb");
    if (!f)
        return text;
    char buffer[512];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, f)) > 0)
        text.append(buffer, got);
    fclose(f);
    return text;
}
