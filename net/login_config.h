#pragma once
// Values of the login that must equal the device's and therefore live in the
// program's configuration rather than in the code that uses them.
#include "foundation/string.h"

enum { CHAP_PEER_LABEL_LENGTH = 26, CHAP_AUTHENTICATOR_LABEL_LENGTH = 28 };

// The ASCII labels that enter the two derived challenges of the challenge
// response login (no terminator is hashed).
const string& getChapPeerChallengeLabel();
const string& getChapAuthenticatorChallengeLabel();

// Replaces both labels; refuses (answers false, changes nothing) unless they
// have exactly the lengths above.
bool setChapChallengeLabels(const string& peerLabel, const string& authenticatorLabel);
