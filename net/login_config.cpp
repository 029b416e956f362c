/*
 * Holds the two login labels as process-wide strings, created on first use and replaced as a pair.
 */
#include "net/login_config.h"

namespace {

// Stand-ins of the right lengths until the configuration supplies the
// device's values.
string& peerLabel()
{
    static string value("Zorvel MSCHAPv2 peer label");
    return value;
}

string& authenticatorLabel()
{
    static string value("Zorvel MSCHAPv2 server label");
    return value;
}

} // namespace

const string& getChapPeerChallengeLabel() { return peerLabel(); }

const string& getChapAuthenticatorChallengeLabel() { return authenticatorLabel(); }

bool setChapChallengeLabels(const string& peer, const string& authenticator)
{
    // Both lengths are checked before either assignment, so a refusal cannot leave one label new
    // and the other old.
    if (peer.length() != CHAP_PEER_LABEL_LENGTH || authenticator.length() != CHAP_AUTHENTICATOR_LABEL_LENGTH)
        return false;
    peerLabel() = peer;
    authenticatorLabel() = authenticator;
    return true;
}
