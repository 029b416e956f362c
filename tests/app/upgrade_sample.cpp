// A program for the upgrade tests to verify and start: it notes its command
// line beside itself ("<program>.started") and ends.
#include <windows.h>

int main()
{
    char path[MAX_PATH + 16];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return 1;
    lstrcatA(path, ".started");
    HANDLE note = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (note == INVALID_HANDLE_VALUE)
        return 1;
    const char* line = GetCommandLineA();
    DWORD written = 0;
    WriteFile(note, line, static_cast<DWORD>(lstrlenA(line)), &written, nullptr);
    CloseHandle(note);
    return 0;
}
