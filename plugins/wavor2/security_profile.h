#pragma once
// One row of the device's security profile table (88, 14).
#include "plugins/wavor2/device_object.h"

WAVOR2_BEGIN

class SecurityProfile : public DeviceObject {
public:
    SecurityProfile();
    IPacker* getPacker() override;
    // The profile's form (security_profile_window.cpp); a new profile is
    // first named after the map's unused "profile" name.
    IBase* createWindow(IBase* parent) override;
    string toString() override { return name; }
    // "New Securty Profile" for a profile not yet on the device, else
    // "Security Profile <name>".
    string getName() override;

    string name;
    unsigned int mode;
    unsigned int authenticationTypes[2];
    unsigned int unicastCiphers[2];
    unsigned int groupCiphers[2];
    string wpaKey;
    string wpa2Key;
    vector<unsigned int> eapMethods;
    unsigned int tlsMode;
    unsigned int tlsCertificate;
    unsigned int groupKeyUpdate;
    unsigned int keyAlgorithm[4];
    string key[4];
    unsigned int transmitKey;
    unsigned int privateKeyAlgorithm;
    string privateKey;
    unsigned char radiusMacAuthentication;
};

IObject* createSecurityProfile(const nv::message& record);

WAVOR2_END
