#include "views/device_tables.h"

#include "foundation/predicate.h"

namespace {

DeviceTableLookup installed = nullptr;

const uint32_t MAX_PATH_IDS = 4;

class DeviceTableEnum : public CEnum {
public:
    DeviceTableEnum(unsigned int const* source, Predicate* predicate) : predicate(predicate)
    {
        uint32_t n = 0;
        while (source && n < MAX_PATH_IDS && source[n] != 0xFFFFFFFFu) {
            path[n] = source[n];
            ++n;
        }
        path[n] = 0xFFFFFFFFu;
    }
    ~DeviceTableEnum() override { delete predicate; }
    IEnum* create() override { return installed ? installed(path, predicate) : nullptr; }
    unsigned int const* getPath() const { return path; }

private:
    unsigned int path[MAX_PATH_IDS + 1];
    Predicate* predicate;
};

} // namespace

void setDeviceTableLookup(DeviceTableLookup lookup) { installed = lookup; }

CEnum* cenum(unsigned int const* path) { return new DeviceTableEnum(path, nullptr); }

CEnum* cenum(mapfilter const& f) { return new DeviceTableEnum(f.path, f.predicate); }
