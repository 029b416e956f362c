// Both jobs against the machine's file system in a scratch folder: what the
// upload reads is what the files hold, the download writes the same bytes,
// and a temporary download's clean-up leaves nothing behind.
#include "app/files/download_job.h"
#include "app/files/local_files.h"
#include "app/files/upload_job.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app_download/download_fixture.h"
#include "tests/app_files/transfer_fakes.h"

namespace {

// The low byte of i * 131 repeats every 256 bytes, so i >> 9 mixes in a value that changes every
// 512. For the 100000 bytes used here it runs from 0 to 195, so no two 512-byte blocks are equal,
// and a chunk that was lost, doubled or swapped would show in the comparison.
std::string pattern(size_t n)
{
    std::string s;
    for (size_t i = 0; i < n; ++i)
        s += static_cast<char>((i * 131) ^ (i >> 9));
    return s;
}

// A device list of two rows: folder 1, called "f", and file 2 inside it. Asking a download for id
// 1 therefore makes it walk the folder to reach the file.
class OneFileRows : public IFileRows {
public:
    // An unknown id returns false and leaves out untouched. The folder row sets neither container
    // nor size.
    bool row(uint32_t id, FileRow& out) override
    {
        if (id == 1) {
            out.type = FileRow::FOLDER_TYPE;
            out.name = "f";
            out.basename = "f";
            return true;
        }
        if (id != 2)
            return false;
        out.type = 1;
        out.container = 1;
        out.name = "f/data.bin";
        out.basename = "data.bin";
        // Has to equal the length of the pattern that the first test sends back in pieces.
        out.size = 100000;
        return true;
    }
    // Appends to ids without clearing it, and adds nothing for a folder other than 1.
    void contents(uint32_t folder, vector<uint32_t>& ids) override
    {
        if (folder == 1)
            ids.push_back(2);
    }
};

TEST(LocalFiles, UploadReadsAndDownloadWritesTheSameBytes)
{
    ScratchFolder scratch;
    const std::string bytes = pattern(100000);
    scratch.write("data.bin", bytes);
    std::filesystem::create_directory(scratch.path() + "/dir");
    scratch.write("dir/inner.txt", "inner");
    Reference<ILocalFiles> files(createLocalFiles());

    Reference<RequestDesk> desk = new RequestDesk();
    RecordingHost host;
    Reference<UploadJob> up = new UploadJob(desk, files, &host);
    vector<string> paths;
    paths.push_back(scratch.at("data.bin"));
    paths.push_back(scratch.at("dir"));
    ASSERT_TRUE(up->collect(string(), paths));
    // 100000 for data.bin plus 5 for "inner"; the folder itself adds nothing.
    EXPECT_EQ(up->totalBytes(), 100005u);
    up->start();
    std::string sent;
    // The size is read again on each pass because answering one request makes the job post the
    // next one.
    for (size_t i = 0; i < desk->requests.size() && up->isRunning(); ++i) {
        RequestDesk::Request& r = desk->requests[i];
        if (r.command == UploadJob::CMD_CHUNK && r.msg.getString(UploadJob::FIELD_NAME, string()).empty()) {
            const nv::byte_vector& d = r.msg.rawValue(UploadJob::FIELD_DATA);
            sent.append(reinterpret_cast<const char*>(d.data()), d.size());
        }
        // The job needs a transfer id from the reply to an upload start, while an empty message is
        // enough to acknowledge a chunk.
        deliverMessage(r.listener, r.command == UploadJob::CMD_UPLOAD ? transferReply(3) : nv::message());
    }
    EXPECT_EQ(sent, bytes + "inner");
    // The folder went out as a plain command with no reply awaited, so it is found in sent and not
    // among the requests.
    ASSERT_EQ(desk->sent.size(), 1u);
    EXPECT_STREQ(desk->sent[0].msg.getString(UploadJob::FIELD_NAME, string()).c_str(), "dir");

    // The same bytes come back into a folder of the scratch folder.
    std::filesystem::create_directory(scratch.path() + "/into");
    OneFileRows rows;
    // A fresh desk keeps the upload's requests out of the way, so back() below is the download's
    // latest request.
    Reference<RequestDesk> desk2 = new RequestDesk();
    Reference<DownloadJob> down = new DownloadJob(desk2, files, &rows, &host);
    vector<uint32_t> ids;
    ids.push_back(1);
    down->collect(ids, scratch.at("into"), nullptr);
    down->start();
    deliverMessage(desk2->requests.back().listener, transferReply(4));
    // Each reply makes the job ask for the next piece, so back() has to be looked up again every
    // time. substr shortens the last piece by itself.
    for (size_t at = 0; at < bytes.size(); at += DownloadJob::CHUNK_SIZE) {
        std::string piece = bytes.substr(at, DownloadJob::CHUNK_SIZE);
        nv::message m;
        nv::byte_vector v;
        v.append(piece.data(), static_cast<uint32_t>(piece.size()));
        m.setRaw(DownloadJob::FIELD_DATA, v);
        // With >= the flag also falls on the last piece when the size is an exact multiple of
        // CHUNK_SIZE.
        m.setBool(DownloadJob::FIELD_END, at + DownloadJob::CHUNK_SIZE >= bytes.size());
        deliverMessage(desk2->requests.back().listener, m);
    }
    EXPECT_EQ(down->filesCompleted(), 1u);
    EXPECT_EQ(scratch.read("into/f/data.bin"), bytes);
}

TEST(LocalFiles, TemporaryDownloadIsRemovedWhole)
{
    Reference<ILocalFiles> files(createLocalFiles());
    OneFileRows rows;
    Reference<RequestDesk> desk = new RequestDesk();
    RecordingHost host;
    Reference<DownloadJob> down = new DownloadJob(desk, files, &rows, &host);
    vector<uint32_t> ids;
    ids.push_back(1);
    vector<string> dropped;
    // An empty target makes the job create a temporary folder of its own, and dropped receives the
    // paths of the items asked for at the top level.
    down->collect(ids, string(), &dropped);
    // One entry, because only the folder was asked for; data.bin lies inside it.
    ASSERT_EQ(dropped.size(), 1u);
    std::string temp = down->temporaryFolder().c_str();
    EXPECT_NE(temp.find("wb"), std::string::npos);
    EXPECT_EQ(files->kind(dropped[0]), ILocalFiles::FOLDER);
    // The job was not started, so this shows that collecting already creates the local file.
    EXPECT_EQ(files->kind(files->join(dropped[0], string("data.bin"))), ILocalFiles::FILE);
    down->removeLocal();
    EXPECT_EQ(files->kind(string(temp.c_str())), ILocalFiles::MISSING);
}

#ifndef _WIN32
// The link d/up points back to the folder that holds d. Following it would lead through d/up/d/up
// and so on, besides uploading things the user did not pick.
TEST(LocalFiles, LinksAreNeverFollowed)
{
    ScratchFolder scratch;
    std::filesystem::create_directory(scratch.path() + "/d");
    scratch.write("d/a.txt", "a");
    std::filesystem::create_directory_symlink(scratch.path(), scratch.path() + "/d/up");
    Reference<ILocalFiles> files(createLocalFiles());
    Reference<RequestDesk> desk = new RequestDesk();
    RecordingHost host;
    Reference<UploadJob> up = new UploadJob(desk, files, &host);
    vector<string> paths;
    paths.push_back(scratch.at("d"));
    ASSERT_TRUE(up->collect(string(), paths));
    EXPECT_EQ(up->entryCount(), 1u);
    EXPECT_EQ(desk->sent.size(), 1u) << "only the folder itself, not the link";
}
#endif

} // namespace
