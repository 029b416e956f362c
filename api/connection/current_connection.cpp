/*
 * Keeps one process-wide connection pointer; creating a connection sets it and takes a reference,
 * which the release gives back.
 */
#include "api/connection/iconnection.h"

#include "api/connection/mac_connection.h"
#include "api/connection/tcp_connection.h"
#include "foundation/stream.h"

static IConnection* current = nullptr;

IConnection* getConnection() { return current; }

void releaseConnection()
{
    IConnection* gone = current;
    // Cleared before the release, so that code run by a destructor finds no current connection.
    current = nullptr;
    if (gone)
        gone->release();
}

IConnection* createConnection(bool mac)
{
    if (mac)
        current = new MacConnection();
    else
        current = new TcpConnection();
    current->addRef();
    return current;
}

IConnection* createConnection(const nv::message& state)
{
    IConnection* c = createConnection(state.getBool(IConnection::STATE_IS_MAC, false));
    if (c)
        c->attach(state);
    return c;
}
