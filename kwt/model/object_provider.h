#pragma once
// Named object providers: a window asks for an object by provider name, key
// and id, and hears the answer through a consumer, at once or later.
#include "foundation/base.h"
#include "foundation/string.h"

class IObject;

class IObjectConsumer : public virtual IBase {
public:
    // The object found, or null.
    virtual void objectFound(IObject* object) = 0;
};

class IObjectProvider : public virtual IBase {
public:
    virtual void lookup(const string& key, unsigned int id, IObjectConsumer* consumer) = 0;
};

// The first provider registered under a name stays until it is unregistered.
void registerProvider(const string& name, IObjectProvider* provider);
void unregisterProvider(const string& name, IObjectProvider* provider);
void lookupObject(const string& name, const string& key, unsigned int id, IObjectConsumer* consumer);

// The provider name of a descriptor name: its first ten characters, blanks
// as "-", the rest lower-cased.
string toLowerTrimmed(const char* name);
