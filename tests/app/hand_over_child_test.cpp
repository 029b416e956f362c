// The parent's side of a hand-over with a live link: the child holds the one
// socket handed over and none of the parent's others, so that closing a link
// here closes it at the device while the handed-over one lives on with the
// child.
#include "app/start/hand_over_child.h"
#include "app/start/hand_over_socket.h"
#include "api/connection/tcp_connection.h"
#include "app/start/launch_params.h"
#include "tests/app/hand_over_probe.h"
#include "tests/support/log_capture.h"
#include "tests/support/loopback_link.h"
#include <gtest/gtest.h>
#include <string>

namespace {

// A loopback link, and what its device end reads.
struct Link : LoopbackLink {
    Link()
    {
        // As a socket of the program is: inheritable unless told otherwise.
        SetHandleInformation(reinterpret_cast<HANDLE>(program), HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    }
    // What the device reads within `ms`: the bytes, "<closed>" or "<silent>".
    std::string deviceReads(DWORD ms)
    {
        setsockopt(device, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
        char block[256];
        const int got = recv(device, block, sizeof block, 0);
        if (got > 0)
            return std::string(block, static_cast<size_t>(got));
        return got == 0 ? "<closed>" : "<silent>";
    }
};

// The standard output and error of children started meanwhile go to a pipe
// of the test, never to the test's own output.
class ChildOutput {
public:
    ChildOutput()
    {
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        CreatePipe(&readEnd, &writeEnd, &inherit, 0);
        SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
        savedOut = GetStdHandle(STD_OUTPUT_HANDLE);
        savedErr = GetStdHandle(STD_ERROR_HANDLE);
        SetStdHandle(STD_OUTPUT_HANDLE, writeEnd);
        SetStdHandle(STD_ERROR_HANDLE, writeEnd);
    }
    ~ChildOutput()
    {
        restore();
        CloseHandle(readEnd);
    }
    void restore()
    {
        if (!writeEnd)
            return;
        SetStdHandle(STD_OUTPUT_HANDLE, savedOut);
        SetStdHandle(STD_ERROR_HANDLE, savedErr);
        CloseHandle(writeEnd);
        writeEnd = nullptr;
    }
    // The child's first line; empty when it ended without one.
    std::string firstLine()
    {
        std::string line;
        char c;
        DWORD got = 0;
        while (ReadFile(readEnd, &c, 1, &got, nullptr) && got == 1 && c != '\n')
            if (c != '\r')
                line += c;
        return line;
    }

private:
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    HANDLE savedOut = nullptr;
    HANDLE savedErr = nullptr;
};

TEST(HandOverChild, TheChildHoldsTheHandedOverSocketOnly)
{
    Link handed;
    Link other;
    nv::message state;
    state.setU64(TcpConnection::STATE_SOCKET, static_cast<uint64_t>(handed.program));
    nv::message params;
    params.setMessage(PARAM_CONNECTION, state);
    params.setU64(PROBE_OTHER_SOCKET, static_cast<uint64_t>(other.program));
    params.setU64(PROBE_PARENT_SOCKET, static_cast<uint64_t>(handed.program));
    ASSERT_EQ(static_cast<uint64_t>(handed.program), handedOverSocket(params));

    ChildOutput output;
    ASSERT_TRUE(handOverToProgram(ZV_HAND_OVER_PROBE, params));
    output.restore();
    EXPECT_EQ("handed usable, other unusable, parent's unusable", output.firstLine());

    // The parent lets both go, as a loader does after the hand-over.
    handed.closeProgramEnd();
    other.closeProgramEnd();
    EXPECT_EQ("<closed>", other.deviceReads(10000)) << "no child may keep the parent's other link";
    EXPECT_EQ("<silent>", handed.deviceReads(300)) << "the child's link stays up";
    ASSERT_EQ(4, send(handed.device, "ping", 4, 0));
    EXPECT_EQ("ping", handed.deviceReads(10000)) << "the child answers on the same link";
}

TEST(HandOverChild, ParametersWithoutALinkHandNoSocket)
{
    EXPECT_EQ(TcpConnection::NO_SOCKET, handedOverSocket(nv::message()));
    nv::message params;
    params.setMessage(PARAM_CONNECTION, nv::message());
    EXPECT_EQ(TcpConnection::NO_SOCKET, handedOverSocket(params));
    EXPECT_TRUE(takeOverHandedSocket(params)) << "nothing to take over";
    EXPECT_FALSE(shareHandedOverSocket(params, GetCurrentProcessId())
                     .getMessage(PARAM_CONNECTION, nv::message())
                     .hasField(STATE_SHARED_SOCKET));
}

// A child whose description is unusable keeps no socket, least of all the
// parent's handle value, which may name anything in the child.
TEST(HandOverChild, AnUnusableDescriptionLeavesNoSocket)
{
    const size_t SIZES[] = {0, 1, sizeof(WSAPROTOCOL_INFOA) - 1, sizeof(WSAPROTOCOL_INFOA) + 1};
    for (size_t size : SIZES) {
        nv::message state;
        state.setU64(TcpConnection::STATE_SOCKET, 0x94);
        state.setRaw(STATE_SHARED_SOCKET, nv::byte_vector(size, 0x5A));
        nv::message params;
        params.setMessage(PARAM_CONNECTION, state);
        LogCapture log;
        EXPECT_FALSE(takeOverHandedSocket(params)) << size;
        EXPECT_EQ(TcpConnection::NO_SOCKET, handedOverSocket(params)) << size;
        EXPECT_FALSE(params.getMessage(PARAM_CONNECTION, nv::message()).hasField(STATE_SHARED_SOCKET)) << size;
        EXPECT_TRUE(log.contains("ERROR: ")) << size;
    }
}

} // namespace
