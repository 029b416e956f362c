#pragma once
// The convertor of a Wavelan card's WEP key rows: the key is kept as the
// hexadecimal text the user typed, so format and parse pass it unchanged;
// validate refuses anything but hexadecimal digits. The empty key is
// valid and counts as not set. A view over it shows the key masked.
#include "plugins/host_older/older_convertors.h"

WAVOR2_BEGIN

class WepKeyConvertor : public CountedConvertor {
public:
    // `key` is a string member of the object.
    explicit WepKeyConvertor(const member& key) : CountedConvertor(key) {}
    string format(const void* object) override;
    bool parse(const string& text, void* object) override;
    // Every character, lower-cased, is 0 to 9 or a to f; "" is valid.
    bool validate(const string& text) override;
    bool isSet(const void* object) override;
    void reset(void* object) override;
    const char* name() override { return "encryption key (hex number)"; }
};

WAVOR2_END
