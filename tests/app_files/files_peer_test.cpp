// Both transfer jobs against the device peer's file store, through a secure
// session on 127.0.0.1 and the machine's own files: what arrives is compared
// by size and CRC-32 on both sides, and the store's request log shows how it
// was sent (chunk lengths, last flags, folders before their files).

// The socket header goes before windows.h, which the program's headers bring.
#include <winsock2.h>

#include <gtest/gtest.h>

#include "app/files/download_job.h"
#include "app/files/file_actions.h"
#include "app/files/local_files.h"
#include "app/files/upload_job.h"
#include "app/files/window_transfer_host.h"

#include <string.h>
#include <zlib.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "api/connection/ilooper.h"
#include "api/connection/proxy.h"
#include "app/loader/file_dialogs.h"
#include "kwt/menu/toolbar.h"
#include "kwt/window/iwindow.h"
#include "tests/app_download/download_fixture.h"
#include "tests/app_files/transfer_fakes.h"
#include "tests/app_files/files_peer_fixture.h"
#include "tests/net_connection/connection_fixture.h"
#include "tests/peer/hex.h"
#include "tests/support/log_capture.h"
#include "tests/support/screenshot.h"
#include "tests/support/timer_routing_host.h"

namespace {

// Rows as the file map would give them, by id.
class ListedRows : public IFileRows {
public:
    std::map<uint32_t, FileRow> rows;
    void add(uint32_t id, uint32_t type, uint32_t container, const char* name, uint32_t size)
    {
        FileRow r;
        r.type = type;
        r.container = container;
        r.name = name;
        r.size = size;
        const char* slash = strrchr(name, '/');
        r.basename = slash ? slash + 1 : name;
        rows[id] = r;
    }
    bool row(uint32_t id, FileRow& out) override
    {
        auto r = rows.find(id);
        if (r == rows.end())
            return false;
        out = r->second;
        return true;
    }
    void contents(uint32_t folder, vector<uint32_t>& ids) override
    {
        for (const auto& r : rows)
            if (r.second.container == folder)
                ids.push_back(r.first);
    }
};

// The rows of the peer's table 72 as its "dump" lists them: the id, then
// "FIELD=VALUE" per field in hexadecimal field ids (values without blanks).
class DumpedRows : public ListedRows {
public:
    explicit DumpedRows(const std::vector<std::string>& dump)
    {
        for (const std::string& line : dump) {
            std::istringstream in(line);
            uint32_t id = 0;
            in >> id;
            FileRow r;
            std::string field;
            while (in >> field) {
                size_t eq = field.find('=');
                uint32_t key = static_cast<uint32_t>(strtoul(field.substr(0, eq).c_str(), nullptr, 16));
                std::string value = field.substr(eq + 1);
                uint32_t number = static_cast<uint32_t>(strtoul(value.c_str(), nullptr, 10));
                if (key == 0x08000002)
                    r.type = number;
                else if (key == 0x08000004)
                    r.container = number;
                else if (key == 0x08000003)
                    r.size = number;
                else if (key == 0x20000001)
                    r.name = value.c_str();
                else if (key == 0x20000005)
                    r.basename = value.c_str();
            }
            rows[id] = r;
        }
    }
};

// A row of table 72 as the peer's control line takes it.
std::string rowHex(uint32_t type, uint32_t container, const char* name, const char* basename)
{
    nv::message m;
    m.setU32(0x08000002, type);
    m.setU32(0x08000004, container);
    m.setU32(0x08000003, 5);
    m.setString(0x20000001, string(name));
    m.setString(0x20000005, string(basename));
    vector<unsigned char> bytes = m.flatten();
    return peerHex(bytes.data(), bytes.size());
}

TEST_F(FilesPeerTest, UploadArrivesWholeInChunksWithFoldersFirst)
{
    const std::string data = bytesOf(100000, 1);
    scratch.write("data.bin", data);
    scratch.write("empty.txt", "");
    ASSERT_TRUE(files->makeFolder(string(local("dir").c_str())));
    ASSERT_TRUE(files->makeFolder(string(local("dir/sub").c_str())));
    scratch.write("dir/inner.txt", "inner");
    scratch.write("dir/sub/deep.txt", bytesOf(40000, 2));

    Reference<UploadJob> job(new UploadJob(getGlobalHandler(), files, &host));
    vector<string> paths;
    for (const char* name : {"data.bin", "empty.txt", "dir"})
        paths.push_back(string(local(name).c_str()));
    ASSERT_TRUE(job->collect(string(), paths));
    job->start();
    run(job);
    EXPECT_EQ(std::vector<std::string>(), host.errors);

    EXPECT_EQ(sumOf(data), peer.command("filestore sum data.bin"));
    EXPECT_EQ(sumOf(""), peer.command("filestore sum empty.txt"));
    EXPECT_EQ(sumOf("inner"), peer.command("filestore sum dir/inner.txt"));
    EXPECT_EQ(sumOf(bytesOf(40000, 2)), peer.command("filestore sum dir/sub/deep.txt"));
    EXPECT_EQ((std::vector<std::string>{"data.bin 100000", "dir/", "empty.txt 0"}), lines("filestore dir /"));

    // Folders go before anything inside them; a file's chunks are 32168
    // bytes but the last, and only the last is flagged.
    std::vector<std::string> chunks;
    size_t dirAt = 0, subAt = 0, innerAt = 0, deepAt = 0;
    std::vector<std::string> log = lines("filestore log");
    for (size_t i = 0; i < log.size(); ++i) {
        std::istringstream in(log[i]);
        std::string command, id, name, length, last;
        in >> command >> id >> name >> length >> last;
        if (command == "6" && name == "dir")
            dirAt = i + 1;
        if (command == "6" && name == "dir/sub")
            subAt = i + 1;
        if (command == "1" && name == "dir/inner.txt")
            innerAt = i + 1;
        if (command == "1" && name == "dir/sub/deep.txt")
            deepAt = i + 1;
        if (command == "2" && (name == "data.bin" || name == "empty.txt"))
            chunks.push_back(name + " " + length + " " + last);
    }
    EXPECT_EQ((std::vector<std::string>{"data.bin 32168 0", "data.bin 32168 0", "data.bin 32168 0", "data.bin 3496 1",
                                        "empty.txt 0 1"}),
              chunks);
    EXPECT_TRUE(dirAt && subAt && innerAt && deepAt);
    EXPECT_LT(dirAt, subAt);
    EXPECT_LT(dirAt, innerAt);
    EXPECT_LT(subAt, deepAt);

    // The store's table lists what arrived, with folder and container.
    std::string rows;
    for (const std::string& l : lines("dump 72"))
        rows += l + "\n";
    for (const char* name : {"data.bin", "deep.txt", "dir/sub"})
        EXPECT_NE(std::string::npos, rows.find(name)) << rows;
}

TEST_F(FilesPeerTest, DownloadWritesTheStoredBytesIntoTheFolder)
{
    ASSERT_EQ("ok", peer.command("filestore mkdir f"));
    ASSERT_EQ("ok", peer.command("filestore put f/x.bin 70000 9"));
    ASSERT_EQ("ok", peer.command("filestore put big.bin 100000 7"));
    ASSERT_EQ("ok", peer.command("filestore put nothing.bin 0 1"));
    ListedRows rows;
    rows.add(1, FileRow::FOLDER_TYPE, FileRow::TOP, "f", 0);
    rows.add(2, 1, 1, "f/x.bin", 70000);
    rows.add(3, 1, FileRow::TOP, "big.bin", 100000);
    rows.add(4, 1, FileRow::TOP, "nothing.bin", 0);
    ASSERT_TRUE(files->makeFolder(string(local("into").c_str())));

    Reference<DownloadJob> job(new DownloadJob(getGlobalHandler(), files, &rows, &host));
    vector<uint32_t> ids;
    for (uint32_t id : {1u, 3u, 4u, 2u})
        ids.push_back(id);
    job->collect(ids, string(local("into").c_str()), nullptr);
    EXPECT_EQ(3u, job->entryCount()) << "an id reached twice is fetched once";
    job->start();
    run(job);
    EXPECT_EQ(std::vector<std::string>(), host.errors);
    EXPECT_EQ(3u, job->filesCompleted());
    EXPECT_EQ(peer.command("filestore sum f/x.bin"), sumOf(scratch.read("into/f/x.bin")));
    EXPECT_EQ(peer.command("filestore sum big.bin"), sumOf(scratch.read("into/big.bin")));
    EXPECT_EQ(peer.command("filestore sum nothing.bin"), sumOf(scratch.read("into/nothing.bin")));
}

// The program's host: no box for a short transfer; a paced one shows it after
// its delay, with the progress line, and closes it at the end; its cancel
// button abandons the upload.
TEST_F(FilesPeerTest, ProgressBoxOnlyForASlowTransferAndItsCancelStops)
{
    const char* const TITLE = "Uploading Files";
    auto upload = [&](WindowTransferHost* on, const char* name) {
        Reference<UploadJob> job(new UploadJob(getGlobalHandler(), files, on));
        vector<string> paths;
        paths.push_back(string(local(name).c_str()));
        EXPECT_TRUE(job->collect(string(), paths));
        EXPECT_TRUE(on->run(job));
    };
    scratch.write("fast.bin", bytesOf(1000, 5));
    scratch.write("slow.bin", bytesOf(100000, 6));
    scratch.write("cancelled.bin", bytesOf(100000, 7));

    Reference<WindowTransferHost> fast(new WindowTransferHost());
    bool boxSeen = false;
    upload(fast, "fast.bin");
    EXPECT_TRUE(pumpUntil(
        [&] {
            boxSeen = boxSeen || FindWindowA(nullptr, TITLE);
            return !fast->isRunning();
        },
        10000));
    EXPECT_FALSE(boxSeen) << "a short transfer shows no box";
    EXPECT_EQ(sumOf(bytesOf(1000, 5)), peer.command("filestore sum fast.bin"));

    // Five replies 200 ms late each: the box comes after its delay.
    ASSERT_EQ("ok", peer.command("filestore fault slow.bin late 200"));
    Reference<WindowTransferHost> slow(new WindowTransferHost());
    DWORD started = GetTickCount();
    upload(slow, "slow.bin");
    HWND box = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (box = FindWindowA(nullptr, TITLE)) != nullptr; }, 10000));
    EXPECT_GE(GetTickCount() - started, PROGRESS_BOX_DELAY_MS - 20);
    EXPECT_TRUE(takeScreenshot(box, "files-progress.png"));
    EXPECT_TRUE(pumpUntil([&] { return !slow->isRunning(); }, 10000));
    EXPECT_FALSE(IsWindow(box)) << "the box closes with the job";
    EXPECT_EQ(sumOf(bytesOf(100000, 6)), peer.command("filestore sum slow.bin"));

    ASSERT_EQ("ok", peer.command("filestore fault cancelled.bin late 200"));
    Reference<WindowTransferHost> cancelled(new WindowTransferHost());
    upload(cancelled, "cancelled.bin");
    ASSERT_TRUE(pumpUntil([&] { return cancelled->progressBox() != nullptr; }, 10000));
    IWindow* w = static_cast<IWindow*>(cancelled->progressBox()->cast(IWindow::TYPE_ID));
    IToolbar* bar = nullptr;
    for (IWindow* c = w->getChild(nullptr); c && !bar; c = w->getChild(c))
        bar = static_cast<IToolbar*>(c->cast(IToolbar::TYPE_ID));
    ASSERT_NE(nullptr, bar);
    bar->clickButton(2);
    EXPECT_FALSE(cancelled->isRunning());
    EXPECT_EQ(nullptr, cancelled->progressBox());
    bool abandoned = false;
    EXPECT_TRUE(pumpUntil(
        [&] {
            for (const std::string& l : lines("filestore log"))
                abandoned = abandoned || (l.rfind("5 ", 0) == 0 && l.find("cancelled.bin") != std::string::npos);
            return abandoned;
        },
        5000));
    EXPECT_EQ("error no file cancelled.bin", peer.command("filestore sum cancelled.bin"));
}

// The store keeps a transfer's file open from its start to its end, so that
// a chunk costs no open and close: it holds it while the transfer runs and
// lets go of it at every kind of end (the last chunk, a cancel, the last byte
// read, a download stopped before its end).
TEST_F(FilesPeerTest, TheStoreHoldsATransfersFileOnlyWhileItRuns)
{
    scratch.write("whole.bin", bytesOf(100000, 11));
    scratch.write("stopped.bin", bytesOf(100000, 12));
    ASSERT_EQ("ok", peer.command("filestore put source.bin 100000 13"));
    ASSERT_TRUE(files->makeFolder(string(local("into").c_str())));
    ListedRows rows;
    rows.add(1, 1, FileRow::TOP, "source.bin", 100000);
    const struct {
        const char* what;
        bool upload;
        bool cancel;
    } cases[] = {
        {"upload to its last chunk", true, false},
        {"upload cancelled", true, true},
        {"download cancelled", false, true},
        {"download to its last byte", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const char* name = c.upload ? (c.cancel ? "stopped.bin" : "whole.bin") : "source.bin";
        ASSERT_EQ("ok", peer.command(std::string("filestore fault ") + name + " late 150"));
        lines("filestore log");
        Reference<TransferJob> job;
        RecordingHost caseHost;
        if (c.upload) {
            Reference<UploadJob> up(new UploadJob(getGlobalHandler(), files, &caseHost));
            vector<string> paths;
            paths.push_back(string(local(name).c_str()));
            ASSERT_TRUE(up->collect(string(), paths));
            job = up.get();
        } else {
            Reference<DownloadJob> down(new DownloadJob(getGlobalHandler(), files, &rows, &caseHost));
            vector<uint32_t> ids;
            ids.push_back(1);
            down->collect(ids, string(local("into").c_str()), nullptr);
            job = down.get();
        }
        job->start();
        // Its first chunk has gone: the file is open, and only this one.
        ASSERT_TRUE(pumpUntil(
            [&] {
                for (const std::string& l : lines("filestore log"))
                    if (l.rfind(c.upload ? "2 " : "4 ", 0) == 0 && l.find(name) != std::string::npos)
                        return true;
                return false;
            },
            10000));
        EXPECT_EQ("open 1", peer.command("filestore open"));
        if (c.cancel) {
            job->cancel();
            EXPECT_FALSE(job->isRunning());
            ASSERT_TRUE(pumpUntil(
                [&] {
                    for (const std::string& l : lines("filestore log"))
                        if (l.rfind("5 ", 0) == 0 && l.find(name) != std::string::npos)
                            return true;
                    return false;
                },
                5000));
        } else {
            EXPECT_TRUE(pumpUntil([&] { return caseHost.ended > 0; }, 20000));
            EXPECT_EQ(std::vector<std::string>(), caseHost.errors);
        }
        EXPECT_EQ("open 0", peer.command("filestore open"));
        ASSERT_EQ("ok", peer.command(std::string("filestore fault ") + name + " none"));
    }
    EXPECT_EQ(sumOf(bytesOf(100000, 11)), peer.command("filestore sum whole.bin"));
    EXPECT_EQ("error no file stopped.bin", peer.command("filestore sum stopped.bin"));
    EXPECT_EQ(peer.command("filestore sum source.bin"), sumOf(scratch.read("into/source.bin")));
}

// The session ends while a paced upload and a paced download run, as the
// main window ends it: the jobs end at once with their boxes, before the
// handler goes, and no box comes up afterwards.
TEST_F(FilesPeerTest, ALostConnectionEndsTheTransfersAndTheirBoxes)
{
    scratch.write("up.bin", bytesOf(100000, 3));
    ASSERT_EQ("ok", peer.command("filestore fault up.bin late 300"));
    ASSERT_EQ("ok", peer.command("filestore put down.bin 100000 4"));
    ASSERT_EQ("ok", peer.command("filestore fault down.bin late 300"));
    ASSERT_TRUE(files->makeFolder(string(local("into").c_str())));
    ListedRows rows;
    rows.add(1, 1, FileRow::TOP, "down.bin", 100000);

    Reference<WindowTransferHost> uploading(new WindowTransferHost());
    Reference<UploadJob> up(new UploadJob(getGlobalHandler(), files, uploading));
    vector<string> paths;
    paths.push_back(string(local("up.bin").c_str()));
    ASSERT_TRUE(up->collect(string(), paths));
    ASSERT_TRUE(uploading->run(up));
    Reference<WindowTransferHost> downloading(new WindowTransferHost());
    Reference<DownloadJob> down(new DownloadJob(getGlobalHandler(), files, &rows, downloading));
    vector<uint32_t> ids;
    ids.push_back(1);
    down->collect(ids, string(local("into").c_str()), nullptr);
    ASSERT_TRUE(downloading->run(down));
    EXPECT_EQ(2u, WindowTransferHost::runningCount());
    // The upload's box is up; the download is still inside its delay.
    ASSERT_TRUE(pumpUntil([&] { return uploading->progressBox() != nullptr; }, 10000));
    ASSERT_TRUE(downloading->isRunning());
    HWND box = FindWindowA(nullptr, "Uploading Files");
    EXPECT_NE(nullptr, box);

    // The link goes first; the main window hears it and then ends the rest.
    connection->close(false, string("gone"));
    WindowTransferHost::connectionLost();
    destroyLooper();
    EXPECT_FALSE(up->isRunning());
    EXPECT_FALSE(down->isRunning());
    EXPECT_EQ(0u, WindowTransferHost::runningCount());
    EXPECT_EQ(nullptr, uploading->progressBox());
    EXPECT_FALSE(IsWindow(box)) << "the box goes with its session";
    EXPECT_FALSE(scratch.exists("into/down.bin")) << "the partial download is deleted";
    bool boxSeen = false;
    pumpUntil(
        [&] {
            boxSeen = boxSeen || FindWindowA(nullptr, "Uploading Files") || FindWindowA(nullptr, "Downloading Files");
            return boxSeen;
        },
        2 * PROGRESS_BOX_DELAY_MS + 600);
    EXPECT_FALSE(boxSeen) << "no box outlives its session";
}

// The store's own rows download whole; hostile rows (a basename that climbs
// out of the folder, folders that hold each other) write nothing outside the
// chosen folder and end.
TEST_F(FilesPeerTest, DownloadOfTheTablesRowsKeepsInsideItsFolder)
{
    ASSERT_EQ("ok", peer.command("filestore mkdir f"));
    ASSERT_EQ("ok", peer.command("filestore put f/a.bin 3000 1"));
    ASSERT_EQ("ok", peer.command("filestore put top.bin 2000 2"));
    ASSERT_EQ("ok 900", peer.command("filestore object 900 " + rowHex(1, FileRow::TOP, "..\\x", "..\\x")));
    ASSERT_EQ("ok 901", peer.command("filestore object 901 " + rowHex(5, 902, "loop1", "loop1")));
    ASSERT_EQ("ok 902", peer.command("filestore object 902 " + rowHex(5, 901, "loop2", "loop2")));
    DumpedRows rows(lines("dump 72"));
    ASSERT_EQ(6u, rows.rows.size());
    vector<uint32_t> ids;
    for (const auto& r : rows.rows)
        ids.push_back(r.first);
    ASSERT_TRUE(files->makeFolder(string(local("into").c_str())));

    LogCapture log;
    Reference<DownloadJob> job(new DownloadJob(getGlobalHandler(), files, &rows, &host));
    job->collect(ids, string(local("into").c_str()), nullptr);
    job->start();
    run(job);
    EXPECT_TRUE(log.contains("WARNING: file name not taken from the device: ..\\x")) << log.text();
    EXPECT_EQ(2u, job->filesCompleted());
    EXPECT_EQ(peer.command("filestore sum f/a.bin"), sumOf(scratch.read("into/f/a.bin")));
    EXPECT_EQ(peer.command("filestore sum top.bin"), sumOf(scratch.read("into/top.bin")));
    EXPECT_FALSE(scratch.exists("x"));
    EXPECT_FALSE(scratch.exists("into/x"));
    EXPECT_TRUE(scratch.exists("into/loop1/loop2")) << "each folder of the cycle is made once";
}

// What the dialogs answer in the test below.
std::string dialogNames;
std::string browserFolder;

bool answerOpen(OPENFILENAMEA& record, bool)
{
    if (dialogNames.size() > record.nMaxFile)
        return false;
    memcpy(record.lpstrFile, dialogNames.data(), dialogNames.size());
    return true;
}

bool answerFolder(BROWSEINFOA&, string& chosen)
{
    chosen = string(browserFolder.c_str());
    return true;
}

} // namespace

namespace {
FileDialogRunner previousOpenRunner = nullptr;
}

void answerUploadDialog(const std::string& names)
{
    dialogNames = names;
    previousOpenRunner = setFileDialogRunner(answerOpen);
}

void restoreUploadDialog() { setFileDialogRunner(previousOpenRunner); }

namespace {
FolderBrowserRunner previousBrowserRunner = nullptr;
}

void answerFolderBrowser(const std::string& folder)
{
    browserFolder = folder;
    previousBrowserRunner = setFolderBrowserRunner(answerFolder);
}

void restoreFolderBrowser() { setFolderBrowserRunner(previousBrowserRunner); }

namespace {

// "Upload..." and "Download" as the window starts them: the dialog's files
// reach the top folder, the chosen rows the chosen folder, and the host lets
// itself go at the end.
TEST_F(FilesPeerTest, UploadButtonAndDownloadActionGoThroughTheirDialogs)
{
    scratch.write("one.txt", bytesOf(5000, 8));
    scratch.write("two.bin", bytesOf(70000, 9));
    dialogNames = std::string(scratch.path().c_str()) + '\0' + "one.txt" + '\0' + "two.bin" + '\0' + '\0';
    FileDialogRunner previous = setFileDialogRunner(answerOpen);
    EXPECT_TRUE(uploadChosenFiles(nullptr));
    setFileDialogRunner(previous);
    EXPECT_TRUE(pumpUntil([&] { return peer.command("filestore sum two.bin") == sumOf(bytesOf(70000, 9)); }, 10000));
    EXPECT_EQ(sumOf(bytesOf(5000, 8)), peer.command("filestore sum one.txt"));

    ListedRows rows;
    rows.add(1, 1, FileRow::TOP, "one.txt", 5000);
    rows.add(2, 1, FileRow::TOP, "two.bin", 70000);
    ASSERT_TRUE(files->makeFolder(string(local("into").c_str())));
    browserFolder = local("into");
    FolderBrowserRunner previousBrowser = setFolderBrowserRunner(answerFolder);
    vector<uint32_t> ids;
    ids.push_back(2);
    ids.push_back(1);
    EXPECT_TRUE(downloadToChosenFolder(nullptr, &rows, ids));
    setFolderBrowserRunner(previousBrowser);
    EXPECT_TRUE(pumpUntil([&] { return scratch.read("into/one.txt").size() == 5000; }, 10000));
    EXPECT_EQ(bytesOf(70000, 9), scratch.read("into/two.bin"));
    EXPECT_EQ(bytesOf(5000, 8), scratch.read("into/one.txt"));
}

// What the device does wrong, and what the job must leave behind: the
// entry fails on its own, the others arrive.
struct StoreFault {
    const char* fault; // "filestore fault" arguments for the file "bad.bin"
    bool upload;       // which way
    const char* error; // the start of the error line the user sees, "" for none
    bool abandoned;    // a 5 in the store's log
};

void PrintTo(const StoreFault& f, std::ostream* os) { *os << (f.upload ? "upload " : "download ") << f.fault; }

class FilesPeerFaults : public FilesPeerTest, public ::testing::WithParamInterface<StoreFault> {};

TEST_P(FilesPeerFaults, FailOneEntryAndGoOn)
{
    const StoreFault& f = GetParam();
    ASSERT_EQ("ok", peer.command(std::string("filestore fault bad.bin ") + f.fault));
    ListedRows rows;
    Reference<TransferJob> job;
    if (f.upload) {
        scratch.write("bad.bin", bytesOf(50000, 3));
        scratch.write("good.bin", bytesOf(50000, 4));
        Reference<UploadJob> up(new UploadJob(getGlobalHandler(), files, &host));
        up->setReplyMs(1500);
        vector<string> paths;
        paths.push_back(string(local("bad.bin").c_str()));
        paths.push_back(string(local("good.bin").c_str()));
        ASSERT_TRUE(up->collect(string(), paths));
        up->start();
        job = up.get();
    } else {
        ASSERT_EQ("ok", peer.command("filestore put bad.bin 50000 3"));
        ASSERT_EQ("ok", peer.command("filestore put good.bin 50000 4"));
        rows.add(1, 1, FileRow::TOP, "bad.bin", 50000);
        rows.add(2, 1, FileRow::TOP, "good.bin", 50000);
        Reference<DownloadJob> down(new DownloadJob(getGlobalHandler(), files, &rows, &host));
        down->setReplyMs(1500);
        vector<uint32_t> ids;
        ids.push_back(1);
        ids.push_back(2);
        down->collect(ids, string(scratch.path().c_str()), nullptr);
        down->start();
        job = down.get();
    }
    run(job);
    // A time-out's text is the connection's own: the start of the line is
    // what counts.
    if (*f.error) {
        ASSERT_EQ(1u, host.errors.size());
        EXPECT_EQ(0u, host.errors[0].find(f.error)) << host.errors[0];
    } else {
        EXPECT_EQ(std::vector<std::string>(), host.errors);
    }
    if (f.upload) {
        EXPECT_EQ(sumOf(bytesOf(50000, 4)), peer.command("filestore sum good.bin"));
        EXPECT_EQ("error no file bad.bin", peer.command("filestore sum bad.bin"));
    } else {
        EXPECT_EQ(peer.command("filestore sum good.bin"), sumOf(scratch.read("good.bin")));
        EXPECT_FALSE(scratch.exists("bad.bin")) << "the partial file is deleted";
    }
    bool abandoned = false;
    for (const std::string& l : lines("filestore log"))
        abandoned = abandoned || l.rfind("5 ", 0) == 0;
    EXPECT_EQ(f.abandoned, abandoned);
}

INSTANTIATE_TEST_SUITE_P(Store, FilesPeerFaults,
                         ::testing::Values(StoreFault{"refuse no room here", true,
                                                      "Could not upload file: no room here", false},
                                           StoreFault{"silent", true, "Could not upload file", false},
                                           StoreFault{"refuse locked", false, "Could not download file: locked", false},
                                           StoreFault{"emptychunks", false, "Could not download file: ", true},
                                           StoreFault{"endless", false, "Could not download file: ", true},
                                           StoreFault{"silent", false, "Could not download file", false}));

} // namespace
