/*
 * Carries one window notification from its sender to the listeners and brings an answer back. The
 * sender sets the optional data and command id before handing it out, a listener may set the
 * result, and the sender reads it afterwards; until then it is 0.
 */
#include "kwt/window/window_event.h"

#include "kwt/window/iwindow.h"

namespace {

class WindowEventImpl : public WindowEvent {
public:
    WindowEventImpl(IWindow* w, unsigned int c, unsigned int a)
        : window(w), code(c), argument(a), commandId(0), data(0), result(0)
    {
    }
    IWindow* getWindow() override { return window; }
    unsigned int getArgument() override { return argument; }
    unsigned int getCommandId() override { return commandId; }
    uint64_t getData() override { return data; }
    int getResult() override { return result; }
    void setData(uint64_t d) override { data = d; }
    void setCommandId(unsigned int id) override { commandId = id; }
    void setResult(int r) override { result = r; }
    unsigned int getCode() override { return code; }

private:
    Reference<IWindow> window;
    unsigned int code;
    unsigned int argument;
    unsigned int commandId;
    uint64_t data;
    int result;
};

} // namespace

WindowEvent* createWindowEvent(IWindow* window, unsigned int code, int argument)
{
    // The argument is stored unsigned, so a negative notification code such as -2 becomes
    // 0xFFFFFFFE.
    return new WindowEventImpl(window, code, static_cast<unsigned int>(argument));
}
