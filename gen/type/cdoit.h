#pragma once
// The one-shot command kind ("doit") and the terminal kind ("termopen"): one
// record the user may fill in, sent once as a device command by a command
// runner, or handed to the application's terminal by a terminal opener.
// Without slots the command runs when the type opens, after a question when
// the type asks for a confirmation.
#include <stdint.h>

#include "api/container/runnable.h"
#include "gen/type/ctype.h"

struct JSNode;

class CDoit : public CType {
public:
    explicit CDoit(bool terminal = false);
    ~CDoit() override;

    // The doit's own keys; false for another key.
    bool readDoitKey(const JSNode* child);
    void read(const JSNode* node);

    // Code builder: the path of two or three ids.
    CDoit& path(uint32_t first, uint32_t second, uint32_t third = PATH_END);
    bool realize() override;
    // Makes the runner (the terminal kind its opener) once.
    void init() override;
    void release() override;
    // Listed in a table window: an entry that opens the type's window.
    void attachToWindow(IWindow* window) override;
    IWindow* open(bool embedded) override;
    IWindow* createWindow(IObject* object, bool embedded) override;
    IObject* currentObject() override;

    // What a command button with arguments gives its own type (texts
    // copied; null leaves the current one).
    void setCommand(uint32_t command) { cmd = command; }
    void setTexts(const char* confirmText, const char* errorPrefix);

    // Sends the record (the runner's commitChanges, no result listener).
    void run();
    IRunnable* getRunner() const { return runner.get(); }
    bool isTerminal() const { return terminal; }
    uint32_t getCommand() const { return cmd; }
    const char* getConfirm() const { return confirm; }
    const char* getProgress() const { return progress; }
    const char* getErrorPrefix() const { return errorprefix; }
    bool autoReset() const { return autoreset; }

private:
    bool terminal;
    uint32_t cmd;
    const char* progress;
    const char* confirm;
    const char* errorprefix;
    bool autoreset;
    Reference<IRunnable> runner;
};

// The readers "doit" and "termopen" of createType.
CType* readDoitType(const JSNode* node);
// New types titled by the text (the terminal kind is a CDoit).
CDoit& cdoit(const char* title);
CDoit& cterminal(const char* title);
CType* readTerminalType(const JSNode* node);
