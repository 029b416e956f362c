#include "api/connection/iconnection.h"

#include "api/connection/tcp_connection.h"
#include "foundation/stream.h"

static IConnection* current = nullptr;

IConnection* getConnection() { return current; }

void releaseConnection()
{
    IConnection* gone = current;
    current = nullptr;
    if (gone)
        gone->release();
}

IConnection* createConnection(bool mac)
{
    if (mac) {
        // The layer-2 transport is not part of this build.
        logStream << "createConnection: no MAC transport" << endl;
        return nullptr;
    }
    current = new TcpConnection();
    current->addRef();
    return current;
}

IConnection* createConnection(const nv::message& state)
{
    IConnection* c = createConnection(state.getBool(0x00000004, false));
    if (c)
        c->attach(state);
    return c;
}
