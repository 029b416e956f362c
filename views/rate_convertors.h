#pragma once
// Read-only bit rates and byte counts of device statistics.
#include "views/convertor.h"

// u32 and u64 bits per second: "%u bps", then kbps, Mbps, Gbps with one
// decimal, cut.
IConvertor* bitrateConvertor();
IConvertor* bigBitrateConvertor();
// u32 bytes, u32 kibibytes, u64 bytes: B, KiB, MiB, GiB with one decimal.
IConvertor* bytesConvertor();
IConvertor* kbytesConvertor();
IConvertor* bigBytesConvertor();

// The rate of a transfer for progress lines: nothing for 0, else the prefix
// and the rate in 1024-steps with two rounded decimals ("2.05 kbps").
string bitrate2string(const char* prefix, unsigned int rate);
