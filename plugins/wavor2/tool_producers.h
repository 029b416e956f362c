#pragma once
// The window producers of a wireless card's five tools: scan, alignment,
// frequency usage, sniffer and snooper. Each holds its interface; the host
// reopens a saved tool window by the prefix "wlan-", the producer's name
// and the interface's id. Each makes its tool's window.
#include "plugins/host_older/quenlib_older.h"

WAVOR2_BEGIN

enum ToolKind { TOOL_SCAN, TOOL_ALIGN, TOOL_FREQ, TOOL_SNIFF, TOOL_SNOOP, TOOL_COUNT };

class ToolProducer : public IWindowProducer {
public:
    ToolProducer(ToolKind kind, IObject* interface);
    ~ToolProducer() override;
    IBase* acquire() override
    {
        ++refcnt;
        return this;
    }
    // When only one reference is left (its card's), the card is asked to
    // check whether it and its producers are held by anyone else.
    void release() override;
    int getRefcnt() const override { return refcnt; }
    // The producer itself for PRODUCER_CAST, else null.
    void* cast(unsigned int id) override { return id == PRODUCER_CAST ? this : nullptr; }
    // Reads and clears the start flag (scan and frequency usage), which
    // the window built now receives.
    IBase* createWindow(IBase* parent) override;
    const char* getPrefix() override { return "wlan-"; }
    const char* getName() override;
    unsigned int getObjectId() override;
    // Scan and frequency usage: the next window starts its tool at once.
    void armStartOnOpen();
    // The start flag a window built now receives (and clears).
    bool takeStartFlag();
    // The sniffer's action (request: the card; result: its counters) and
    // its save doit; null for the other tools.
    IObjectAction* action() const { return sniffAction; }
    IDoit* saveDoit() const { return sniffSave; }
    // The references to the card that only this producer keeps alive:
    // its own and, while the action and its request are held by nobody
    // else, the request's. The card and its producers are a closed cycle
    // when these are all the card's references.
    int cardReferencesInCycle() const;

private:
    void makeSnifferAction();

    ToolKind kind;
    IObject* interface;
    unsigned char startFlag;
    int refcnt;
    IObjectAction* sniffAction;
    IDoit* sniffSave;
};

// What a wireless card answers to this type query: its five producers.
static const unsigned int TOOL_PRODUCERS_CAST = 0x77320001u;

class ToolProducers {
public:
    virtual ToolProducer* toolProducer(ToolKind kind) = 0;

protected:
    ~ToolProducers() {}
};

// The tool named `name` ("scan", "align", "freq", "sniff", "snoop") of an
// interface. Only a wireless card has tools: for any other object, or an
// unknown name, it writes "ERROR: wrong wlan subtype" and gives none.
ToolProducer* findToolProducer(IObject* interface, const char* name);

WAVOR2_END
