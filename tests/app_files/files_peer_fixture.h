#pragma once
// A secure session with the device peer on 127.0.0.1 for the file transfer
// tests: the peer's user, the proxy, the machine's files and a scratch
// folder, and the helpers that compare what arrived.
#include <zlib.h>

#include <sstream>
#include <string>
#include <vector>

#include "api/connection/ilooper.h"
#include "api/connection/proxy.h"
#include "app/files/local_files.h"
#include "app/files/transfer_job.h"
#include "tests/app_download/download_fixture.h"
#include "tests/app_files/transfer_fakes.h"
#include "tests/net_connection/connection_fixture.h"
#include "tests/support/peer_session_test.h"

inline std::string sumOf(const std::string& bytes)
{
    uLong crc = crc32(0, nullptr, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return "sum " + std::to_string(bytes.size()) + " " + std::to_string(crc);
}

inline std::string bytesOf(size_t n, unsigned seed)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += static_cast<char>((i * 131 + seed) ^ (i >> 9));
    return s;
}

class FilesPeerTest : public PeerSessionTest {
protected:
    void SetUp() override
    {
        PeerSessionTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(logIn(nullptr, 10000));
        files = createLocalFiles();
    }

    // The lines of a control answer that has a count line first ("log N").
    std::vector<std::string> lines(const std::string& line)
    {
        std::string head = peer.command(line);
        std::vector<std::string> out;
        std::istringstream in(head);
        std::string word;
        size_t n = 0;
        in >> word >> n;
        for (size_t i = 0; i < n; ++i)
            out.push_back(peer.readLine());
        return out;
    }

    std::string local(const std::string& name) { return scratch.at(name).c_str(); }

    void run(TransferJob* job)
    {
        EXPECT_TRUE(pumpUntil([&] { return host.ended > 0; }, 20000));
        EXPECT_FALSE(job->isRunning());
    }

    Reference<Proxy> proxy;
    Reference<ILocalFiles> files;
    ScratchFolder scratch;
    RecordingHost host;
};

// Installs an answer of the "Upload File" dialog: the buffer it fills, as
// the dialog does, with names each ending in NUL and a final NUL.
void answerUploadDialog(const std::string& names);
// Puts the dialog's own runner back.
void restoreUploadDialog();
// The same for the "Select Download Folder:" browser: it answers the folder.
void answerFolderBrowser(const std::string& folder);
void restoreFolderBrowser();
