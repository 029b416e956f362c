#include "app/start/launch_params_dump.h"
#include "app/start/launch_params.h"
#include "foundation/stream.h"

namespace {

const char* const MASK = "***";

void maskField(nv::message& params, uint32_t key)
{
    if (params.hasField(key))
        params.setString(key, string(MASK));
}

} // namespace

nv::message maskedLaunchParams(const nv::message& params)
{
    nv::message masked(params);
    maskField(masked, PARAM_PASSWORD);
    maskField(masked, PARAM_LIST_PASSWORD);
    if (masked.hasField(PARAM_VINEX_ROUTE)) {
        nv::message route = masked.getMessage(PARAM_VINEX_ROUTE, nv::message());
        masked.setMessage(PARAM_VINEX_ROUTE, maskedLaunchParams(route));
    }
    return masked;
}

void dumpLaunchParams(ostream& stream, const char* prefix, const nv::message& params)
{
    maskedLaunchParams(params).dump(stream, prefix, 0);
}
