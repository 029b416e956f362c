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

// Bytes the log may show only by their number: same size, every byte zero.
void blank(nv::byte_vector& bytes)
{
    for (uint32_t i = 0; i < bytes.size(); ++i)
        bytes[i] = 0;
}

// The saved secure session holds cipher keys and states in its byte and text
// fields, nested or in arrays; counters and flags stay readable. Nesting past
// nv::MAX_NESTING is dropped whole rather than shown.
nv::message maskedSecrets(const nv::message& state, uint32_t depth)
{
    nv::message masked(state);
    const vector<uint32_t> keys = state.keys();
    for (uint32_t i = 0; i < keys.size(); ++i) {
        const uint32_t key = keys[i];
        switch (key & nv::FIELD_TYPE_MASK) {
        case nv::FIELD_STRING: masked.setString(key, string(MASK)); break;
        case nv::FIELD_RAW: blank(masked.mutableRaw(key)); break;
        case nv::FIELD_MESSAGE:
            if (depth + 1 >= nv::MAX_NESTING)
                masked.removeField(key);
            else
                masked.setMessage(key, maskedSecrets(state.getMessage(key, nv::message()), depth + 1));
            break;
        case nv::FIELD_STRING_ARRAY: {
            vector<string>& texts = masked.mutableStringArray(key);
            for (uint32_t j = 0; j < texts.size(); ++j)
                texts[j] = string(MASK);
            break;
        }
        case nv::FIELD_RAW_ARRAY: {
            vector<nv::byte_vector>& blocks = masked.mutableRawArray(key);
            for (uint32_t j = 0; j < blocks.size(); ++j)
                blank(blocks[j]);
            break;
        }
        case nv::FIELD_MESSAGE_ARRAY: {
            vector<nv::byte_vector>& nested = masked.mutableMessageArray(key);
            for (uint32_t j = 0; j < nested.size(); ++j) {
                const nv::message inner =
                    depth + 1 >= nv::MAX_NESTING ? nv::message() : maskedSecrets(nv::message(nested[j]), depth + 1);
                inner.flatten(nested[j]);
            }
            break;
        }
        default: break;
        }
    }
    return masked;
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
    // The descriptor list and the skin are long texts: the log shows their size.
    if (masked.hasField(PARAM_LIST))
        blank(masked.mutableRaw(PARAM_LIST));
    if (masked.hasField(PARAM_SKIN))
        blank(masked.mutableRaw(PARAM_SKIN));
    if (masked.hasField(PARAM_CRYPTO))
        masked.setMessage(PARAM_CRYPTO, maskedSecrets(masked.getMessage(PARAM_CRYPTO, nv::message()), 0));
    return masked;
}

void dumpLaunchParams(ostream& stream, const char* prefix, const nv::message& params)
{
    maskedLaunchParams(params).dump(stream, prefix, 0);
}
