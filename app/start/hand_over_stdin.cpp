#include "app/start/hand_over_reader.h"
#include <windows.h>

namespace {

class StandardInput : public IByteInput {
public:
    bool read(void* buffer, uint32_t length, uint32_t& got, uint32_t& error) override
    {
        DWORD n = 0;
        if (!ReadFile(GetStdHandle(STD_INPUT_HANDLE), buffer, length, &n, nullptr)) {
            error = GetLastError();
            // The writer closing its end of the pipe is the end of the input.
            if (error == ERROR_BROKEN_PIPE) {
                got = 0;
                return true;
            }
            return false;
        }
        got = n;
        return true;
    }
};

} // namespace

nv::message readHandOver()
{
    StandardInput input;
    return readHandOverFrom(input);
}
