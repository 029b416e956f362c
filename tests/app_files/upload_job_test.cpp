// The upload job over a request desk that the test answers and a file tree
// held in memory.
#include "app/files/upload_job.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/message_fields.h"
#include "tests/app_download/download_fixture.h"
#include "tests/app_files/transfer_fakes.h"

namespace {

// The job holds a plain pointer to host, so job is declared last and is released first.
struct Upload {
    Reference<RequestDesk> desk = new RequestDesk();
    Reference<MemoryFiles> files = new MemoryFiles();
    RecordingHost host;
    Reference<UploadJob> job;

    // Fill the file tree before calling this, since the job looks at the paths while collecting.
    // The result is the job's own: false when there is nothing to upload.
    bool collect(const char* prefix, std::initializer_list<const char*> paths)
    {
        job = new UploadJob(desk, files, &host);
        vector<string> v;
        for (const char* p : paths)
            v.push_back(string(p));
        return job->collect(string(prefix), v);
    }
    // Answers every request with success until the job ends; each upload
    // start gets the next transfer id.
    void runToEnd(uint32_t firstId = 40)
    {
        uint32_t id = firstId;
        size_t answered = 0;
        // The second condition ends the loop if the job is still running but has posted nothing
        // new, so a stalled job fails the checks instead of hanging the test. Counting starts at
        // the first request, so requests answered by hand earlier would be answered again.
        while (job->isRunning() && answered < desk->requests.size()) {
            RequestDesk::Request& r = desk->requests[answered++];
            deliverMessage(r.listener, r.command == UploadJob::CMD_UPLOAD ? transferReply(id++) : nv::message());
        }
    }
    // Returns copies in the order sent, so a test can go through one kind of request without
    // minding the others in between.
    std::vector<RequestDesk::Request> commands(uint32_t command) const
    {
        std::vector<RequestDesk::Request> out;
        for (auto& r : desk->requests)
            if (r.command == command)
                out.push_back(r);
        return out;
    }
};

std::string chunkText(const nv::message& m)
{
    const nv::byte_vector& d = m.rawValue(UploadJob::FIELD_DATA);
    return std::string(reinterpret_cast<const char*>(d.data()), d.size());
}

// 100000 bytes make three chunks of 32168 and a rest of 3496. An empty file still sends one empty
// chunk, because the last-chunk flag needs a chunk to travel on. A file of exactly 32168 bytes is
// flagged on its only chunk, with no empty one after it.
TEST(UploadJob, FilesGoInChunksOfTheLargestSizeOnlyTheLastFlagged)
{
    struct Case {
        size_t size;
        std::vector<uint32_t> chunks;
    } cases[] = {
        {100000, {32168, 32168, 32168, 3496}},
        {0, {0}},
        {32168, {32168}},
        {32169, {32168, 1}},
    };
    for (const Case& c : cases) {
        Upload u;
        std::string bytes;
        for (size_t i = 0; i < c.size; ++i)
            bytes += static_cast<char>(i * 7 + i / 251);
        u.files->file("/up/data.bin", bytes);
        ASSERT_TRUE(u.collect("logs/", {"/up/data.bin"}));
        u.job->start();
        u.runToEnd();
        auto opens = u.commands(UploadJob::CMD_UPLOAD);
        ASSERT_EQ(opens.size(), 1u);
        // The prefix replaces the local folder: "/up/" does not appear in the name sent.
        EXPECT_STREQ(opens[0].msg.getString(UploadJob::FIELD_NAME, string()).c_str(), "logs/data.bin");
        // The fallback is 1 so that a missing size field would not pass for the empty file's 0.
        EXPECT_EQ(opens[0].msg.getU32(UploadJob::FIELD_SIZE, 1), c.size);
        auto chunks = u.commands(UploadJob::CMD_CHUNK);
        ASSERT_EQ(chunks.size(), c.chunks.size()) << c.size;
        std::string joined;
        for (size_t i = 0; i < chunks.size(); ++i) {
            EXPECT_EQ(chunks[i].msg.rawValue(UploadJob::FIELD_DATA).size(), c.chunks[i]) << c.size << " " << i;
            EXPECT_EQ(chunks[i].msg.getBool(UploadJob::FIELD_LAST, false), i + 1 == chunks.size()) << c.size;
            // 40 is the first id that runToEnd hands out; each chunk has to carry the id from the
            // reply to its upload start.
            EXPECT_EQ(chunks[i].msg.getU32(nv::FIELD_U32 | STD_ID, 0), 40u);
            joined += chunkText(chunks[i].msg);
        }
        EXPECT_EQ(joined, bytes);
        EXPECT_EQ(u.host.ended, 1);
        EXPECT_EQ(u.files->open, 0) << "every handle closed";
        EXPECT_TRUE(u.host.errors.empty());
    }
}

TEST(UploadJob, FoldersAreMadeBeforeTheirFilesNestedToo)
{
    Upload u;
    u.files->folder("/l/site");
    u.files->file("/l/site/index.html", "<p>");
    u.files->folder("/l/site/img");
    u.files->file("/l/site/img/a.png", "png");
    u.files->file("/l/top.txt", "t");
    ASSERT_TRUE(u.collect("", {"/l/site", "/l/top.txt"}));
    // Folders go out while collecting, as plain commands.
    std::vector<std::string> folders;
    for (auto& s : u.desk->sent) {
        EXPECT_EQ(s.command, UploadJob::CMD_FOLDER);
        folders.push_back(s.msg.getString(UploadJob::FIELD_NAME, string()).c_str());
    }
    EXPECT_EQ(folders, (std::vector<std::string>{"site", "site/img"}));
    // Collecting sends the folder commands but posts no request; the files wait for start.
    EXPECT_TRUE(u.desk->requests.empty());
    u.job->start();
    u.runToEnd();
    std::vector<std::string> names;
    for (auto& r : u.commands(UploadJob::CMD_UPLOAD))
        names.push_back(r.msg.getString(UploadJob::FIELD_NAME, string()).c_str());
    // The folder is listed in sorted order, and "img" comes before "index.html", so the nested
    // file goes first.
    EXPECT_EQ(names, (std::vector<std::string>{"site/img/a.png", "site/index.html", "top.txt"}));
    EXPECT_EQ(u.job->totalBytes(), 7u);
}

// Covers a link found inside a folder, a link picked directly and a path that does not exist. None
// becomes an entry, so collect returns false although the folder command has already gone out.
TEST(UploadJob, LinksAreNotFollowedAndNothingToSendIsSaid)
{
    Upload u;
    u.files->folder("/l/d");
    u.files->nodes["/l/d/loop"].kind = ILocalFiles::LINK;
    u.files->nodes["/l/alias"].kind = ILocalFiles::LINK;
    EXPECT_FALSE(u.collect("", {"/l/d", "/l/alias", "/l/missing"}));
    ASSERT_EQ(u.desk->sent.size(), 1u) << "the folder itself is made";
    EXPECT_EQ(u.job->entryCount(), 0u);
}

// Fails one file at its start and the next in mid-transfer. After each reply, back() is the
// request that the job posted in answer to it.
TEST(UploadJob, AFailedEntryMovesOnAndTheJobEndsNormally)
{
    Upload u;
    u.files->file("/a", "aaaa");
    u.files->file("/b", std::string(40000, 'b'));
    u.files->file("/c", "cc");
    ASSERT_TRUE(u.collect("", {"/a", "/b", "/c"}));
    u.job->start();
    deliverMessage(u.desk->requests.back().listener, errorReply("no space")); // open of a
    deliverMessage(u.desk->requests.back().listener, transferReply(7));       // open of b
    // 40000 bytes need two chunks, so a second one is still due here. The job must drop it and
    // open c instead.
    deliverMessage(u.desk->requests.back().listener, errorReply("broken"));   // first chunk of b
    deliverMessage(u.desk->requests.back().listener, transferReply(8));       // open of c
    deliverMessage(u.desk->requests.back().listener, nv::message());          // c's only chunk
    EXPECT_EQ(u.host.errors,
              (std::vector<std::string>{"Could not upload file: no space", "Could not upload file: broken"}));
    EXPECT_FALSE(u.job->isRunning());
    EXPECT_EQ(u.host.ended, 1);
    EXPECT_EQ(u.files->open, 0);
    EXPECT_EQ(chunkText(u.desk->requests.back().msg), "cc");
}

// In the third case the list says 50000 bytes but only 100 exist: the first read sends those 100
// and the next returns 0 with 49900 still owed. In each case the device has already opened the
// transfer, so it has to be told to abandon it.
TEST(UploadJob, ReadsThatFailOrEndEarlyAbandonTheFileAndGoOn)
{
    struct Case {
        const char* what;
        std::string bytes;
        uint64_t listed;
        int failAfter;
        size_t chunksSent;
    } cases[] = {
        {"read fails at once", std::string(10, 'x'), UINT64_MAX, 0, 0},
        {"read fails after one chunk", std::string(40000, 'x'), UINT64_MAX, 1, 1},
        {"file shrank", std::string(100, 'x'), 50000, -1, 1},
    };
    for (const Case& c : cases) {
        Upload u;
        u.files->file("/f", c.bytes);
        u.files->nodes["/f"].listedSize = c.listed;
        u.files->nodes["/f"].failReadAfter = c.failAfter;
        u.files->file("/g", "g");
        ASSERT_TRUE(u.collect("", {"/f", "/g"}));
        u.job->start();
        // Ids start at 12, so /f gets 12, the id expected in the abandon command, and /g gets 13.
        u.runToEnd(12);
        auto chunks = u.commands(UploadJob::CMD_CHUNK);
        // The extra one is the single chunk of /g.
        ASSERT_EQ(chunks.size(), c.chunksSent + 1) << c.what;
        for (size_t i = 0; i < c.chunksSent; ++i)
            EXPECT_FALSE(chunks[i].msg.rawValue(UploadJob::FIELD_DATA).empty()) << c.what;
        ASSERT_EQ(u.desk->sent.size(), 1u) << c.what;
        EXPECT_EQ(u.desk->sent[0].command, UploadJob::CMD_ABANDON);
        EXPECT_EQ(u.desk->sent[0].msg.getU32(nv::FIELD_U32 | STD_ID, 0), 12u);
        EXPECT_EQ(u.host.errors, (std::vector<std::string>{"Could not upload file: could not read /f"})) << c.what;
        EXPECT_EQ(chunkText(chunks.back().msg), "g") << "the next file still goes";
        EXPECT_EQ(u.host.ended, 1);
    }
}

// 0xFFFFFFFF is the largest size that fits the 32-bit size field, so it is accepted and one byte
// more is refused. collect still returns true because /edge remains.
TEST(UploadJob, FilesOf4GiBAndMoreAreRefusedWithAText)
{
    Upload u;
    u.files->file("/huge", "x");
    u.files->nodes["/huge"].listedSize = 0x100000000ull;
    u.files->file("/edge", "y");
    u.files->nodes["/edge"].listedSize = 0xFFFFFFFFull;
    ASSERT_TRUE(u.collect("", {"/huge", "/edge"}));
    EXPECT_EQ(u.host.errors, (std::vector<std::string>{"Could not upload file: huge is 4 GiB or larger"}));
    EXPECT_EQ(u.job->entryCount(), 1u);
    EXPECT_EQ(u.job->totalBytes(), 0xFFFFFFFFull);
    // Accepted files are opened while collecting and stay open until their turn, so /edge accounts
    // for the 1.
    EXPECT_EQ(u.files->open, 1) << "the refused file is closed at once";
}

// Both ways of stopping must leave the same state; they differ only in whether the device is told.
TEST(UploadJob, CancelAndALostConnectionEndAndCloseEveryHandle)
{
    for (bool lost : {false, true}) {
        SCOPED_TRACE(lost ? "lost connection" : "cancel");
        Upload u;
        u.files->file("/a", std::string(70000, 'a'));
        u.files->file("/b", "b");
        ASSERT_TRUE(u.collect("", {"/a", "/b"}));
        EXPECT_EQ(u.files->open, 2);
        u.job->start();
        // Names the transfer and makes the job send the first of three chunks, so it is stopped
        // with a request in flight and /b still open.
        deliverMessage(u.desk->requests.back().listener, transferReply(33));
        u.host.now = 300;
        u.job->onProgressTimer();
        EXPECT_TRUE(u.host.boxOpen);
        EXPECT_EQ(u.host.boxTitle, "Uploading Files");
        if (lost) {
            u.job->connectionLost();
            EXPECT_TRUE(u.desk->sent.empty()) << "nothing goes out on a lost connection";
        } else {
            u.job->cancel();
            ASSERT_EQ(u.desk->sent.size(), 1u);
            EXPECT_EQ(u.desk->sent[0].command, UploadJob::CMD_ABANDON);
            EXPECT_EQ(u.desk->sent[0].msg.getU32(nv::FIELD_U32 | STD_ID, 0), 33u);
        }
        EXPECT_FALSE(u.job->isRunning());
        EXPECT_TRUE(u.desk->requests.back().cancelled) << "the chunk in flight is forgotten";
        EXPECT_EQ(u.files->open, 0);
        EXPECT_FALSE(u.host.boxOpen);
        EXPECT_FALSE(u.host.timerRunning);
        EXPECT_EQ(u.host.ended, 1);
        size_t requests = u.desk->requests.size();
        size_t sent = u.desk->sent.size();
        // Delivers the answer to the cancelled chunk anyway, as can happen when a reply was
        // already on its way.
        deliverMessage(u.desk->requests.back().listener, nv::message());
        EXPECT_EQ(u.desk->requests.size(), requests) << "a late reply sends nothing";
        EXPECT_EQ(u.desk->sent.size(), sent);
        u.job->connectionLost();
        EXPECT_EQ(u.host.ended, 1) << "an ended job ends once";
    }

    // Before the device named a transfer there is nothing to abandon.
    Upload early;
    early.files->file("/a", "a");
    ASSERT_TRUE(early.collect("", {"/a"}));
    early.job->start();
    // The reply to the upload start has not come, so the job has no id that an abandon command
    // could carry.
    early.job->cancel();
    EXPECT_TRUE(early.desk->sent.empty());
    EXPECT_EQ(early.host.ended, 1);
}

TEST(UploadJob, BoxOnlyAfterTheTimerWithTheProgressLine)
{
    Upload fast;
    fast.files->file("/a", "abc");
    ASSERT_TRUE(fast.collect("", {"/a"}));
    fast.job->start();
    fast.runToEnd();
    EXPECT_FALSE(fast.host.timerRunning) << "the timer stops with the job";
    // A timer event that arrives after the end must not open a box for a finished job.
    fast.job->onProgressTimer();
    EXPECT_TRUE(fast.host.boxTexts.empty()) << "a short transfer shows no box";

    Upload slow;
    slow.files->file("/a", std::string(100000, 'a'));
    ASSERT_TRUE(slow.collect("", {"/a"}));
    slow.job->start();
    deliverMessage(slow.desk->requests.back().listener, transferReply(1));
    slow.host.now = 300;
    slow.job->onProgressTimer();
    slow.host.now = 1000;
    // The first chunk counts as done before its reply, hence 31.4 KiB at 300 ms. This reply
    // updates the line before the second chunk is counted and gives the first rate: 32168 bytes in
    // 10 tenths of a second, times 8 and divided by 1024, is 251.31 kbps.
    deliverMessage(slow.desk->requests.back().listener, nv::message());
    EXPECT_EQ(slow.host.boxTexts, (std::vector<std::string>{"Uploading a (31.4 KiB of 97.7 KiB)",
                                                            "Uploading a (31.4 KiB of 97.7 KiB at 251.31 kbps)"}));
}

} // namespace
