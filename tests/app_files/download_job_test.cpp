// The download job over a request desk that the test answers, a file map in
// memory and a file tree in memory.
#include "app/files/download_job.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/app_download/download_fixture.h"
#include "tests/app_files/transfer_fakes.h"

namespace {

// Makes the device's reply to one read. A file ends with the chunk whose end flag is set, not when
// its listed size is reached, so a test can send short, empty or endless data.
nv::message chunk(const std::string& bytes, bool end)
{
    nv::message m;
    nv::byte_vector v;
    v.append(bytes.data(), static_cast<uint32_t>(bytes.size()));
    m.setRaw(DownloadJob::FIELD_DATA, v);
    m.setBool(DownloadJob::FIELD_END, end);
    return m;
}

// One job wired to fakes. The desk keeps each request with its listener and the test plays the
// device, so a test is a strict dialogue: the job asks, answer() replies, and the reply makes the
// job ask again.
struct Download {
    Reference<RequestDesk> desk = new RequestDesk();
    Reference<MemoryFiles> files = new MemoryFiles();
    MemoryRows rows;
    RecordingHost host;
    // The desk and files must be declared above the job, because members are initialized in that
    // order and the job takes both here.
    Reference<DownloadJob> job = new DownloadJob(desk, files, &rows, &host);
    std::vector<std::string> dropped;

    void collect(std::vector<uint32_t> ids, const char* folder)
    {
        vector<uint32_t> v;
        for (uint32_t id : ids)
            v.push_back(id);
        vector<string> out;
        job->collect(v, string(folder), &out);
        for (uint32_t i = 0; i < out.size(); ++i)
            dropped.push_back(out[i].c_str());
    }
    // Replies to the newest request, so at least one must exist. A cancelled request stays in the
    // list, which lets a test deliver a late reply to it.
    void answer(const nv::message& m) { deliverMessage(desk->requests.back().listener, m); }
    // Names in the order the device was asked to open them; reads are filtered out.
    std::vector<std::string> opened() const
    {
        std::vector<std::string> names;
        for (auto& r : desk->requests)
            if (r.command == DownloadJob::CMD_DOWNLOAD)
                names.push_back(r.msg.getString(DownloadJob::FIELD_NAME, string()).c_str());
        return names;
    }
};

TEST(DownloadJob, FoldersGatherTheirContentsAndAnIdReachedTwiceIsTakenOnce)
{
    Download d;
    d.rows.add(1, FileRow::TOP, "pub", 0, true);
    d.rows.add(2, 1, "pub/a.txt", 3);
    d.rows.add(3, 1, "pub/deep", 0, true);
    d.rows.add(4, 3, "pub/deep/b.bin", 5);
    d.rows.add(5, FileRow::TOP, "c.log", 2);
    // Folder 1 brings in 2 directly and 4 through folder 3, so the later 4 and 2 are repeats, and
    // 99 has no row. That leaves files 2, 4 and 5, with 3 + 5 + 2 = 10 bytes.
    d.collect({1, 4, 5, 2, 99}, "/dl");
    EXPECT_EQ(d.job->entryCount(), 3u);
    EXPECT_EQ(d.job->totalBytes(), 10u);
    EXPECT_TRUE(d.dropped.empty()) << "only a temporary download lists its paths";
    EXPECT_TRUE(d.files->has("/dl/pub/deep"));
    d.job->start();
    // Each file takes one reply to its open and then one for each read until the end flag; the
    // next open follows without a new start().
    d.answer(transferReply(1));
    d.answer(chunk("aaa", true));
    d.answer(transferReply(2));
    // Two chunks of 2 and 3 bytes must be joined in order to make the 5 bytes of b.bin.
    d.answer(chunk("bb", false));
    d.answer(chunk("bbb", true));
    d.answer(transferReply(3));
    d.answer(chunk("cc", true));
    EXPECT_EQ(d.opened(), (std::vector<std::string>{"pub/a.txt", "pub/deep/b.bin", "c.log"}));
    EXPECT_EQ(d.files->bytes("/dl/pub/a.txt"), "aaa");
    EXPECT_EQ(d.files->bytes("/dl/pub/deep/b.bin"), "bbbbb");
    EXPECT_EQ(d.files->bytes("/dl/c.log"), "cc");
    EXPECT_EQ(d.job->filesCompleted(), 3u);
    EXPECT_FALSE(d.job->isRunning());
    EXPECT_EQ(d.host.ended, 1);
    EXPECT_EQ(d.files->writersOpen, 0);
    for (auto& r : d.desk->requests) {
        if (r.command == DownloadJob::CMD_READ) {
            EXPECT_EQ(r.msg.getU32(DownloadJob::FIELD_WANTED, 0), 32168u);
        }
    }
}

TEST(DownloadJob, HostileRowsAreSkippedAndCyclesEnd)
{
    Download d;
    d.rows.add(1, FileRow::TOP, "ok.txt", 1);
    d.rows.add(2, FileRow::TOP, "x", 1);
    // The base name is replaced after the row is added, so the row is otherwise ordinary and only
    // its base name can cause the refusal.
    d.rows.map[2].basename = "..\\x";
    d.rows.add(3, FileRow::TOP, "y", 1);
    d.rows.map[3].basename = "../../etc";
    d.rows.add(4, 5, "loop", 0, true); // 4 holds 5 and 5 holds 4
    d.rows.add(5, 4, "loop/inner", 0, true);
    d.rows.add(6, FileRow::TOP, "z", 1);
    d.rows.map[6].basename = "";
    // Rows 2, 3 and 6 are dropped for a base name that climbs out of the folder or is empty.
    // Folder 4 leads to 5 and 5 back to 4, where the walk must stop. Only ok.txt counts as an
    // entry.
    d.collect({1, 2, 3, 4, 6}, "/dl");
    EXPECT_EQ(d.job->entryCount(), 1u);
    std::vector<std::string> made;
    for (auto& n : d.files->nodes)
        made.push_back(n.first);
    // Folders are made while collecting, but ok.txt has no node yet because the job has not
    // started.
    EXPECT_EQ(made, (std::vector<std::string>{"/dl/loop", "/dl/loop/inner"}));
}

TEST(DownloadJob, EachFileFailsOnItsOwnAndLeavesNoPartialFile)
{
    // Abandoned means the job tells the device to drop the transfer. That is expected only where
    // the job itself gives up; after a refusal or an error reply from the device nothing is sent.
    struct Case {
        const char* what;
        std::vector<nv::message> replies; // after the open of the first file
        bool failOpen;
        bool failWrite;
        bool abandoned;
        bool errorShown;
    } cases[] = {
        {"device refuses the open", {}, true, false, false, true},
        {"chunk error", {chunk("12", false), errorReply("gone")}, false, false, false, false},
        {"write fails", {chunk("12", false)}, false, true, true, false},
        {"far more than listed",
         {chunk(std::string(32168, 'x'), false), chunk(std::string(32168, 'x'), false)},
         false,
         false,
         true,
         true},
    };
    for (const Case& c : cases) {
        Download d;
        d.rows.add(1, FileRow::TOP, "first", 10);
        d.rows.add(2, FileRow::TOP, "second", 2);
        d.collect({1, 2}, "/dl");
        // The failure is tied to the first file's path, so the second can still be written.
        if (c.failWrite)
            d.files->failWrite.insert("/dl/first");
        d.job->start();
        d.answer(c.failOpen ? errorReply("no such file") : transferReply(21));
        for (const nv::message& m : c.replies)
            d.answer(m);
        // The second open must already be out before the test answers it: a failed file moves the
        // job on by itself. This is fatal because the replies below would otherwise reach the
        // wrong request.
        ASSERT_EQ(d.opened(), (std::vector<std::string>{"first", "second"})) << c.what;
        EXPECT_FALSE(d.files->has("/dl/first")) << c.what << ": the partial file is deleted";
        EXPECT_EQ(d.desk->sent.size(), c.abandoned ? 1u : 0u) << c.what;
        EXPECT_EQ(d.host.errors.size(), c.errorShown ? 1u : 0u) << c.what;
        d.answer(transferReply(22));
        d.answer(chunk("ok", true));
        EXPECT_EQ(d.files->bytes("/dl/second"), "ok") << c.what;
        EXPECT_EQ(d.job->filesCompleted(), 1u) << c.what;
        EXPECT_EQ(d.host.ended, 1) << c.what;
    }
}

TEST(DownloadJob, EmptyChunksWithoutTheEndFailTheFileAfterABound)
{
    Download d;
    d.rows.add(1, FileRow::TOP, "stuck", 4);
    d.collect({1}, "/dl");
    d.job->start();
    d.answer(transferReply(5));
    uint32_t asked = 0;
    // The limit of 100 ends the loop even if the job never gives up.
    while (d.job->isRunning() && asked < 100) {
        d.answer(chunk("", false));
        ++asked;
    }
    EXPECT_FALSE(d.job->isRunning());
    // MOST_EMPTY_CHUNKS empty replies are tolerated and the next one fails the file, hence the +
    // 1.
    EXPECT_EQ(asked, DownloadJob::MOST_EMPTY_CHUNKS + 1);
    EXPECT_FALSE(d.files->has("/dl/stuck"));
    ASSERT_EQ(d.desk->sent.size(), 1u);
    EXPECT_EQ(d.desk->sent[0].command, DownloadJob::CMD_ABANDON);
}

TEST(DownloadJob, UnwritableLocalFileIsLoggedAndSkipped)
{
    Download d;
    d.rows.add(1, FileRow::TOP, "a", 1);
    d.rows.add(2, FileRow::TOP, "b", 1);
    d.collect({1, 2}, "/dl");
    d.files->failCreate.insert("/dl/a");
    d.job->start();
    // The local file is created before the device is asked, so a failed create costs no request
    // and "a" is never opened.
    EXPECT_EQ(d.opened(), (std::vector<std::string>{"b"}));
}

TEST(DownloadJob, TemporaryDownloadMakesPlaceholdersAndRemovesOnlyWhatItMade)
{
    Download d;
    d.rows.add(1, FileRow::TOP, "docs", 0, true);
    d.rows.add(2, 1, "docs/r.txt", 1);
    d.rows.add(3, FileRow::TOP, "s.txt", 1);
    d.files->file("/tmp/other.txt", "keep");
    // An empty folder name selects the temporary download. Only the chosen rows are listed as
    // dropped paths, so docs stands for its content and docs/r.txt is not listed itself.
    d.collect({1, 3}, "");
    EXPECT_EQ(d.dropped, (std::vector<std::string>{"/tmp/wb1/docs", "/tmp/wb1/s.txt"}));
    EXPECT_TRUE(d.files->has("/tmp/wb1/docs/r.txt")) << "empty files exist before the drop";
    EXPECT_TRUE(d.files->has("/tmp/wb1/s.txt"));
    d.job->start();
    d.answer(transferReply(1));
    d.answer(chunk("r", true));
    // By now r.txt is complete and s.txt is still an empty placeholder; removeLocal() has to
    // delete both kinds, and the folders made for them.
    d.job->cancel();
    EXPECT_EQ(d.host.ended, 1);
    d.job->removeLocal();
    std::vector<std::string> left;
    for (auto& n : d.files->nodes)
        left.push_back(n.first);
    // The file that was in /tmp beforehand survives, though it lies beside the job's own folder.
    EXPECT_EQ(left, (std::vector<std::string>{"/tmp/other.txt"}));
}

TEST(DownloadJob, CancelAndALostConnectionEndAtOnce)
{
    // Both ways of stopping share every check but one: a cancel sends one abandon message for the
    // open transfer, while a lost connection sends none.
    for (bool lost : {false, true}) {
        Download d;
        d.rows.add(1, FileRow::TOP, "a", 100);
        d.rows.add(2, FileRow::TOP, "b", 1);
        d.collect({1, 2}, "/dl");
        d.job->start();
        d.answer(transferReply(9));
        // Leaves a partly written file and a read in flight, the state with the most to clean up.
        d.answer(chunk("part", false));
        if (lost)
            d.job->connectionLost();
        else
            d.job->cancel();
        EXPECT_FALSE(d.job->isRunning());
        EXPECT_EQ(d.host.ended, 1);
        EXPECT_FALSE(d.files->has("/dl/a"));
        EXPECT_EQ(d.files->writersOpen, 0);
        EXPECT_EQ(d.opened(), (std::vector<std::string>{"a"})) << "no further file starts";
        EXPECT_EQ(d.desk->sent.size(), lost ? 0u : 1u) << "nothing goes out on a lost connection";
        int cancelled = 0;
        for (auto& r : d.desk->requests)
            cancelled += r.cancelled;
        EXPECT_EQ(cancelled, 1) << "the read in flight is forgotten";
        size_t requests = d.desk->requests.size();
        // The newest request is still the cancelled read, so this reaches its listener after the
        // job has ended.
        d.answer(chunk("late", true));
        EXPECT_EQ(d.desk->requests.size(), requests) << "a late reply asks for nothing";
        EXPECT_FALSE(d.files->has("/dl/a"));
    }
}

} // namespace
