/*
 * Rewrites the interface name in an address as a link number, asking IInterfaceLinks for it.
 */
#include "api/terminal/interface_link.h"

string withInterfaceLink(const string& address, IInterfaceLinks& links)
{
    uint32_t at = address.find('%');
    if (at == string::npos)
        return address;
    string name(address, at + 1);
    uint32_t link = 0;
    // An address ending in '%' has an empty name and is returned without a lookup.
    if (name.empty() || !links.linkOf(name, link))
        return address;
    string out(address, 0, at + 1);
    out += string(link);
    return out;
}
