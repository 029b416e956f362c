#pragma once
// The keys that give a slot a device object of its own to poll: "path"
// (an array of handler ids), "cmd" and "autorefresh" (milliseconds; 0 reads
// once). The status and statusbar slots share them and differ only in their
// defaults and in where the path falls back to.
#include <stdint.h>

struct JSNode;

class PollKeys {
public:
    PollKeys(uint32_t defaultCommand, uint32_t defaultRefreshMs);
    ~PollKeys();
    PollKeys(const PollKeys&) = delete;
    PollKeys& operator=(const PollKeys&) = delete;

    // Takes "path", "cmd" or "autorefresh"; false for any other key. A
    // number key that holds no number keeps the default; a path that is no
    // array gives no path.
    bool read(const JSNode* key);
    // The owner's path (copied) where none was given; false when there is
    // still none.
    bool inheritPath(const uint32_t* ownerPath);

    // Ended by PATH_END, or null.
    const uint32_t* path() const { return ownPath; }
    // One of the three keys came.
    bool given() const { return anyGiven; }

    uint32_t command;
    uint32_t refreshMs;

private:
    void setPath(uint32_t* path);

    uint32_t* ownPath; // gen/slots/slot_path.h
    uint32_t defaultCommand;
    uint32_t defaultRefreshMs;
    bool anyGiven;
};
