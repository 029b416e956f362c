#pragma once
// The device of the benchmarks of form windows: an in-process device behind
// the looper, open to every login, and the services made from a descriptor
// text as a download would make them.
#include <string>

#include "tests/objects/in_process_device.h"

class JSParser;

class BenchDevice {
public:
    BenchDevice();
    ~BenchDevice();
    // Makes the services of a JSON array of descriptors and starts them.
    void makeServices(const std::string& text);
    // Answers what was asked until the device is quiet, then dispatches the
    // windows' messages (at most `messages` of them).
    void settle(int messages = 500);

    Reference<InProcessDevice> device;

private:
    JSParser* parser;
};
