#pragma once
// Opening terminal windows: the producer that the window manager asks for a
// TerminalWindow, openTerminal for the descriptor engine's terminal types,
// and the "terminal" provider that hands the window manager a producer for
// a stored key at the next start.
#include <stdint.h>

#include "app/terminal/open_terminal.h"
#include "foundation/message.h"
#include "kwt/model/object_provider.h"
#include "kwt/winmgr/window_producer.h"

class TerminalWindowProducer : public IWindowProducer {
public:
    explicit TerminalWindowProducer(const nv::message& parameters);

    IBase* createWindow() override;
    IBase* createWindow(void*) override { return createWindow(); }
    // "terminal"
    string getType() override;
    // The kind as 4 bytes, little-endian.
    string getSubtype() override;

    uint32_t getKind() const { return kind; }

private:
    nv::message parameters;
    uint32_t kind;
};

class TerminalProvider : public IObjectProvider {
public:
    // A key of 4 bytes is a kind (above 4: the console); any other key
    // stands for the console.
    void lookup(const string& key, unsigned int id, IObjectConsumer* consumer) override;
};
