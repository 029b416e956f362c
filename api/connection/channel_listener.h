#pragma once
// Receives the frames of one channel of the connection's byte stream.
#include <stdint.h>

#include "foundation/base.h"

class ChannelListener : public virtual IBase {
public:
    // channel is the channel byte as received: 0xFF for a continuation frame.
    virtual void onData(uint32_t channel, const unsigned char* data, uint32_t length) = 0;
    virtual ~ChannelListener() {}
};
