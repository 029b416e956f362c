/*
 * Builds the proxy on getConnection()'s answer unchecked, as Proxy accepts a null connection.
 */
#include "api/connection/proxy.h"

IProxy* createProxy(ILooper* looper) { return new Proxy(looper, getConnection()); }
