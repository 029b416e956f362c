/*
 * Turns terminal parameters, or a stored key, into a producer that builds a TerminalWindow when
 * asked. The key that getSubtype packs is the one lookup decodes, so a kind survives a restart,
 * while the target is not part of it. One provider object serves registration and removal alike.
 */
#include "app/terminal/terminal_producer.h"

#include "api/terminal/terminal_session.h"
#include "app/terminal/terminal_window.h"
#include "kwt/persist/settings_values.h"
#include "kwt/winmgr/window_manager.h"

namespace {

const char providerName[] = "terminal";

uint32_t checkedKind(uint32_t kind) { return kind > TERMINAL_NESTPLANE ? TERMINAL_CONSOLE : kind; }

Reference<TerminalProvider>& provider()
{
    static Reference<TerminalProvider> registered;
    return registered;
}

} // namespace

// Only the kind member is range-checked here; the stored parameters keep the number as given, and
// TerminalWindow checks it again.
TerminalWindowProducer::TerminalWindowProducer(const nv::message& params)
    : parameters(params), kind(checkedKind(params.getU32(TERMINAL_FIELD_KIND, TERMINAL_CONSOLE)))
{
}

IBase* TerminalWindowProducer::createWindow()
{
    // The window holds itself until its pane goes.
    TerminalWindow* window = new TerminalWindow(parameters);
    return window;
}

string TerminalWindowProducer::getType() { return string(providerName); }

string TerminalWindowProducer::getSubtype() { return packData(kind); }

void TerminalProvider::lookup(const string& key, unsigned int, IObjectConsumer* consumer)
{
    // Keeps the consumer alive until lookup returns, even if objectFound drops the last other
    // reference.
    Reference<IObjectConsumer> keepConsumer(consumer);
    uint32_t kind = TERMINAL_CONSOLE;
    if (key.length() == 4) {
        const unsigned char* b = reinterpret_cast<const unsigned char*>(key.data());
        // Bytes 3, 0, 0, 0 give kind 3. The top byte is made unsigned before its shift, which
        // could otherwise reach the sign bit.
        kind = checkedKind(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24));
    }
    nv::message parameters;
    // Only the kind is known here, so a remote window waits for restoreState to bring its address
    // before it logs in.
    parameters.setU32(TERMINAL_FIELD_KIND, kind);
    Reference<TerminalWindowProducer> producer(new TerminalWindowProducer(parameters));
    if (consumer)
        consumer->objectFound(producerAsObject(producer.get()));
}

void openTerminal(const nv::message& parameters)
{
    Reference<TerminalWindowProducer> producer(new TerminalWindowProducer(parameters));
    openWindow(producer.get(), nullptr);
}

void registerTerminalProvider()
{
    if (!provider())
        provider() = new TerminalProvider();
    registerProvider(string(providerName), provider().get());
}

void unregisterTerminalProvider()
{
    // Without an earlier registration there is nothing to remove. The object is kept afterwards,
    // and a later registration uses it again.
    if (provider())
        unregisterProvider(string(providerName), provider().get());
}
