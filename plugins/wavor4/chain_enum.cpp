/*
 * Lists a card's transmit or receive chains and their names by reading the status object afresh on
 * each query, so no copy can go stale. The rx flag picks which pair of status fields is read.
 * Listeners are kept locally, and one shared infoListener is subscribed to the status object on
 * their behalf.
 */
#include "plugins/wavor4/chain_enum.h"

#include "plugins/wavor4/card_facts.h"
#include "plugins/wavor4/card_info.h"
#include "plugins/wavor4/member_listener.h"

PLUGIN_BEGIN

namespace {

const int EMPTY_REMOVAL_LINE = 826;

const char* chainsOf(bool rx) { return rx ? "rx-ht-chains" : "tx-ht-chains"; }
const char* namesOf(bool rx) { return rx ? "rx-ht-chain-names" : "tx-ht-chain-names"; }

} // namespace

ChainEnum::ChainEnum(IObject* info, bool rx)
    : info(info), rx(rx), listeners(EMPTY_REMOVAL_LINE), infoListener(createListener(this, &ChainEnum::infoChanged))
{
}

// Listeners bind this object without holding it: a host that lets the
// enumeration go with listeners left gets its subscription back here.
ChainEnum::~ChainEnum()
{
    IObjectOwner* owner = ownerOf(info.get());
    if (!listeners.empty() && owner)
        owner->unsubscribe(info.get(), infoListener.get());
}

void ChainEnum::values(vector<unsigned int>& out)
{
    const vector<unsigned int>* chains = readNumbers(info.get(), chainsOf(rx));
    if (chains)
        out = *chains;
    else
        out.clear();
}

bool ChainEnum::name(unsigned int value, string& out)
{
    const vector<unsigned int>* chains = readNumbers(info.get(), chainsOf(rx));
    const vector<string>* names = readTexts(info.get(), namesOf(rx));
    if (!chains)
        return false;
    // A missing names list is passed on as an empty one, while a missing chain list has already
    // ended the query with false.
    return chainName(*chains, names ? *names : vector<string>(), value, out);
}

void ChainEnum::addListener(EventListener* listener)
{
    IObjectOwner* owner = ownerOf(info.get());
    // The listener is recorded even without an owner; the owner is called only when add returns
    // true, which keeps the single subscription from being repeated.
    if (listeners.add(listener) && owner)
        owner->subscribe(info.get(), infoListener.get());
}

void ChainEnum::removeListener(EventListener* listener)
{
    IObjectOwner* owner = ownerOf(info.get());
    if (listeners.remove(listener) && owner)
        owner->unsubscribe(info.get(), infoListener.get());
}

void ChainEnum::infoChanged(IBase*) { listeners.reset(); }

PLUGIN_END
