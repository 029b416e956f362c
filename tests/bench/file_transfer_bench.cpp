// The file jobs under Wine against the device peer on 127.0.0.1, through a
// secure session: a 100 MB upload and a 100 MB download, each weighed
// against the same bytes over a plain Winsock connection to the peer's sink
// port (one side counts, the other serves). Then the process's peak private
// bytes after 1 MB and after 100 MB each way: the jobs stream, so nothing
// should grow with the file.
#include <winsock2.h>
#include <windows.h>

#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "api/connection/ilooper.h"
#include "api/connection/proxy.h"
#include "api/connection/routing_host.h"
#include "api/connection/tcp_connection.h"
#include "api/container/session_services.h"
#include "app/files/download_job.h"
#include "app/files/file_rows.h"
#include "app/files/local_files.h"
#include "app/files/transfer_host.h"
#include "app/files/upload_job.h"
#include "tests/peer/peer_client.h"
#include "tests/support/bench_report.h"
#include "tests/support/timer_routing_host.h"

namespace {

const uint64_t MB = 1000000;
// The jobs' chunk: the most the device takes or gives in one message.
const uint64_t CHUNK = 32168;

// Runs the thread's message loop until the condition holds or the time is up. The condition is
// tested before each message, so one that already holds returns at once without dispatching
// anything.
bool pumpUntil(bool (*done)(void*), void* context, DWORD boundMs)
{
    const DWORD start = GetTickCount();
    while (!done(context)) {
        // Unsigned subtraction stays right when the tick count wraps past zero.
        if (GetTickCount() - start > boundMs)
            return false;
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        } else {
            // With an empty queue it sleeps for at most 1 ms, so the condition and the bound are
            // still looked at regularly without spinning.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
    }
    return true;
}

// The counter's origin is arbitrary, so only differences between two calls mean anything. The
// frequency is fixed while the system runs and is asked for once.
double nowMs()
{
    static LARGE_INTEGER frequency = {};
    if (!frequency.QuadPart)
        QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return 1000.0 * static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double peakMiB()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
    // The high-water mark of the whole process so far: it never falls, so a small run can only be
    // measured ahead of a large one.
    return static_cast<double>(counters.PeakPagefileUsage) / (1024.0 * 1024.0);
}

// The jobs' surroundings without a window: no box, errors counted.
class QuietHost : public ITransferHost {
public:
    uint32_t nowMs() override { return GetTickCount(); }
    void startProgressTimer(uint32_t) override {}
    void stopProgressTimer() override {}
    void showProgressBox(const char*, const string&) override {}
    void updateProgressBox(const string&) override {}
    void closeProgressBox() override {}
    // An error does not set the ended flag; upload() and download() look at the count once the
    // wait is over and fail the run if it is not zero.
    void showError(const string& text, const nv::message&) override
    {
        ++errors;
        printf("file transfer: %s\n", text.c_str());
    }
    // The flag that pumpUntil polls through ended().
    void transferEnded() override { ended = true; }
    bool ended = false;
    int errors = 0;
};

// One file at the top of the device's store.
class OneRow : public IFileRows {
public:
    OneRow(const char* name, uint32_t size)
    {
        file.type = 1;
        file.name = name;
        file.basename = name;
        file.size = size;
    }
    bool row(uint32_t id, FileRow& out) override
    {
        // Only id 1 exists, the id download() asks for; for others the output row is left
        // untouched.
        if (id != 1)
            return false;
        out = file;
        return true;
    }
    void contents(uint32_t, vector<uint32_t>&) override {}
    FileRow file;
};

std::string tempFolder()
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    // GetTempPathA's result ends in a backslash, so the name is appended directly. The process id
    // keeps simultaneous runs in separate folders.
    std::string folder = std::string(temp) + "zv_transfer_bench_" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    return folder;
}

// A file of n bytes (i * 131 ^ i >> 9) and its CRC-32.
bool writeFile(const std::string& path, uint64_t n, uLong& crc)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    crc = crc32(0, nullptr, 0);
    std::vector<unsigned char> block(1 << 20);
    for (uint64_t at = 0; at < n;) {
        const size_t length = static_cast<size_t>(n - at < block.size() ? n - at : block.size());
        // The byte depends on its offset in the whole file, not in the block, so the pattern runs
        // on across blocks. The product alone would repeat every 256 bytes; the shifted term
        // changes it every 512, so offset 0 gives 0 while offset 512 gives 1.
        for (size_t i = 0; i < length; ++i)
            block[i] = static_cast<unsigned char>(((at + i) * 131) ^ ((at + i) >> 9));
        DWORD written = 0;
        WriteFile(f, block.data(), static_cast<DWORD>(length), &written, nullptr);
        crc = crc32(crc, block.data(), static_cast<uInt>(length));
        at += length;
    }
    CloseHandle(f);
    return true;
}

// Reads the file back in 1 MiB blocks, so even the large one is never held in memory whole, which
// would raise the peak this program reports.
bool fileSum(const std::string& path, uint64_t& size, uLong& crc)
{
    HANDLE f = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    crc = crc32(0, nullptr, 0);
    size = 0;
    std::vector<unsigned char> block(1 << 20);
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with zero bytes, hence the second test.
    while (ReadFile(f, block.data(), static_cast<DWORD>(block.size()), &got, nullptr) && got > 0) {
        crc = crc32(crc, block.data(), got);
        size += got;
    }
    CloseHandle(f);
    return true;
}

// Must match the peer's answer to "filestore sum" character for character, as the callers compare
// whole strings; 1000 bytes with CRC 77 give "sum 1000 77".
std::string sumLine(uint64_t size, uLong crc) { return "sum " + std::to_string(size) + " " + std::to_string(crc); }

// The secure session both jobs run through. open() goes step by step from routing host to peer,
// TCP connection and proxy, and stops at the first that fails; close() copes with whatever was
// reached, so it is called after a failed open() as well.
class Session {
public:
    bool open()
    {
        // The earlier host is kept so that close() can put it back before timerHost goes away with
        // this object.
        previousHost = setRoutingHost(&timerHost);
        if (!peer.open()) {
            printf("file transfer: skipped: no device peer (%s); scripts/run-benchmarks starts one\n",
                   peer.error.c_str());
            return false;
        }
        // The account set up on the peer here has to be the one the proxy logs in with below.
        if (!peer.set("login", "ec") || peer.command("user admin secret") != "ok")
            return false;
        const uint16_t port = peer.listen();
        connection = new TcpConnection();
        connection->connect(string("127.0.0.1"), port);
        // The connection opens while messages are being pumped, so its state is polled, for 15
        // seconds at most.
        if (!pumpUntil([](void* c) { return static_cast<TcpConnection*>(c)->isOpen(); }, connection.get(), 15000))
            return false;
        proxy = new Proxy(getLooper(), connection);
        getLooper()->setProxy(proxy);
        proxy->start(string("admin"), string("secret"), nullptr);
        // The jobs may start only once the proxy reports ESTABLISHED, so this wait decides the
        // result of open().
        return pumpUntil([](void* p) { return static_cast<Proxy*>(p)->getState() == Proxy::ESTABLISHED; }, proxy.get(),
                         15000);
    }
    void close()
    {
        // The looper was handed the proxy, so it is destroyed while this object's references still
        // keep proxy and connection alive.
        destroyLooper();
        proxy = nullptr;
        if (connection && connection->isOpen())
            connection->close(false, string());
        connection = nullptr;
        if (previousHost)
            setRoutingHost(previousHost);
    }

    PeerClient peer;
    TimerRoutingHost timerHost;
    IRoutingHost* previousHost = nullptr;
    Reference<TcpConnection> connection;
    Reference<Proxy> proxy;
};

bool ended(void* host) { return static_cast<QuietHost*>(host)->ended; }

// Milliseconds of one upload of the local file to the store's top folder;
// negative when it failed or the bytes differ.
double upload(Session& s, ILocalFiles* files, const std::string& path, const char* name, uint64_t size, uLong crc)
{
    // Declared ahead of the job, which holds its address, so it is destroyed after the job's
    // reference is released.
    QuietHost host;
    Reference<UploadJob> job(new UploadJob(getGlobalHandler(), files, &host));
    vector<string> paths;
    paths.push_back(string(path.c_str()));
    if (!job->collect(string(), paths))
        return -1;
    // The clock starts after the collecting, so only the transfer itself is timed.
    const double start = nowMs();
    job->start();
    // Ten minutes at most. A job that ended but reported an error counts as failed too.
    if (!pumpUntil(ended, &host, 600000) || host.errors)
        return -1;
    const double ms = nowMs() - start;
    // The peer computes its sum after the clock has been read, so the check costs the result
    // nothing.
    if (s.peer.command(std::string("filestore sum ") + name) != sumLine(size, crc))
        return -1;
    return ms;
}

// Milliseconds of one download into the folder, or -1 on failure. The file must already be in the
// peer's store, where the upload of the same name has put it.
double download(Session& s, ILocalFiles* files, const std::string& folder, const char* name, uint64_t size)
{
    OneRow rows(name, static_cast<uint32_t>(size));
    QuietHost host;
    Reference<DownloadJob> job(new DownloadJob(getGlobalHandler(), files, &rows, &host));
    vector<uint32_t> ids;
    ids.push_back(1);
    job->collect(ids, string(folder.c_str()), nullptr);
    const double start = nowMs();
    job->start();
    if (!pumpUntil(ended, &host, 600000) || host.errors)
        return -1;
    const double ms = nowMs() - start;
    uint64_t got = 0;
    uLong crc = 0;
    // The local copy must be readable, have the same length and CRC as the peer's file, and be of
    // the expected size; the last test catches a stored file that is itself too short.
    if (!fileSum(folder + "\\" + name, got, crc) ||
        s.peer.command(std::string("filestore sum ") + name) != sumLine(got, crc) || got != size)
        return -1;
    return ms;
}

// A blocking loopback connection to the peer's sink port, or INVALID_SOCKET with nothing left
// open. The caller closes the socket.
SOCKET sinkSocket(uint16_t port)
{
    SOCKET s = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in a = {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(port);
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// The same bytes to the sink, in the jobs' chunk size, counted by the peer.
double plainUpload(uint16_t port, uint64_t size)
{
    SOCKET s = sinkSocket(port);
    if (s == INVALID_SOCKET)
        return -1;
    std::vector<char> chunk(CHUNK, 'x');
    const double start = nowMs();
    bool ok = ::send(s, "count\n", 6, 0) == 6;
    for (uint64_t at = 0; ok && at < size;) {
        const int length = static_cast<int>(size - at < chunk.size() ? size - at : chunk.size());
        const int n = ::send(s, chunk.data(), length, 0);
        // send may take fewer bytes than offered, so the position moves on by what it accepted; an
        // error ends the loop.
        ok = n > 0;
        at += ok ? static_cast<uint64_t>(n) : 0;
    }
    // Closing only the sending side tells the peer that the data is complete, while its count can
    // still come back.
    shutdown(s, SD_SEND);
    char answer[32] = {};
    // Waiting for the count inside the timing makes the figure cover delivery to the peer, not
    // just handing the bytes to the local stack. One byte of the buffer is left as the terminator.
    int got = ok ? ::recv(s, answer, sizeof answer - 1, 0) : 0;
    const double ms = nowMs() - start;
    closesocket(s);
    return got > 0 && std::string(answer) == std::to_string(size) + "\n" ? ms : -1;
}

// Asks the peer for a number of bytes and reads until it closes the connection. Only the amount is
// checked, not the content; a short count gives -1.
double plainDownload(uint16_t port, uint64_t size)
{
    SOCKET s = sinkSocket(port);
    if (s == INVALID_SOCKET)
        return -1;
    std::vector<char> buffer(65536);
    const std::string line = "serve " + std::to_string(size) + "\n";
    const double start = nowMs();
    uint64_t got = 0;
    if (::send(s, line.data(), static_cast<int>(line.size()), 0) == static_cast<int>(line.size())) {
        for (;;) {
            const int n = ::recv(s, buffer.data(), static_cast<int>(buffer.size()), 0);
            if (n <= 0)
                break;
            got += static_cast<uint64_t>(n);
        }
    }
    const double ms = nowMs() - start;
    closesocket(s);
    return got == size ? ms : -1;
}

// Decimal megabytes per second: 100 MB in 2000 ms is 50.
double rate(uint64_t bytes, double ms) { return static_cast<double>(bytes) / MB / (ms / 1000.0); }

} // namespace

int main()
{
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    Session s;
    if (!s.open()) {
        s.close();
        // A missing peer leaves its error text set and counts as a skip with status 0; a failure
        // with no such text gives 1.
        return s.peer.error.empty() ? 1 : 0;
    }
    unsigned int sinkPort = 0;
    if (sscanf(s.peer.command("sinkport").c_str(), "port %u", &sinkPort) != 1) {
        printf("file transfer: the peer has no sink port\n");
        return 1;
    }
    Reference<ILocalFiles> files = createLocalFiles();
    const std::string folder = tempFolder();
    const std::string into = folder + "\\into";
    CreateDirectoryA(into.c_str(), nullptr);
    int status = 0;

    // 1 MB each way first, for the memory figure.
    const struct {
        const char* name;
        uint64_t size;
    } runs[] = {{"small.bin", MB}, {"large.bin", 100 * MB}};
    double peaks[2] = {0, 0};
    double upMs = 0, downMs = 0;
    for (int i = 0; i < 2; ++i) {
        const std::string local = folder + "\\" + runs[i].name;
        uLong crc = 0;
        if (!writeFile(local, runs[i].size, crc)) {
            status = 1;
            break;
        }
        upMs = upload(s, files, local, runs[i].name, runs[i].size, crc);
        // A failed upload leaves nothing to fetch, so the download is skipped and marked failed;
        // the message below tests the upload first to name the right one. Each pass overwrites
        // both times, so after the loop they belong to the 100 MB run.
        downMs = upMs < 0 ? -1 : download(s, files, into, runs[i].name, runs[i].size);
        // Deleted before the results are looked at, so a failed run clears its files too; the
        // folders can be removed at the end only when empty.
        DeleteFileA(local.c_str());
        DeleteFileA((into + "\\" + runs[i].name).c_str());
        if (upMs < 0 || downMs < 0) {
            printf("file transfer %s: failed (%s)\n", runs[i].name, upMs < 0 ? "upload" : "download");
            status = 1;
            break;
        }
        peaks[i] = peakMiB();
    }
    if (status == 0) {
        // The baselines run after both peaks have been taken, so their buffers cannot affect the
        // memory figures.
        const double plainUp = plainUpload(static_cast<uint16_t>(sinkPort), 100 * MB);
        const double plainDown = plainDownload(static_cast<uint16_t>(sinkPort), 100 * MB);
        if (plainUp < 0 || plainDown < 0) {
            printf("file transfer: the plain TCP baseline failed\n");
            status = 1;
        } else {
            printComparison("upload 100 MB", rate(100 * MB, upMs), "plain Winsock TCP", rate(100 * MB, plainUp),
                            "MB/s");
            printComparison("download 100 MB", rate(100 * MB, downMs), "plain Winsock TCP", rate(100 * MB, plainDown),
                            "MB/s");
            printComparison("peak memory, 100 MB against 1 MB", peaks[1], "1 MB", peaks[0], "MiB");
            printf("peak memory, 100 MB against 1 MB: %.2f MiB apart (goal: less than 4)\n", peaks[1] - peaks[0]);
            // One chunk is in flight at a time: each waits for its reply, so
            // the jobs pay a round trip per chunk where the socket streams.
            const double chunks = static_cast<double>((100 * MB + CHUNK - 1) / CHUNK);
            // The chunk count is rounded up: 100 MB is 3108 full chunks and one of 21856 bytes,
            // 3109 in all.
            printf("file transfer 100 MB: %.0f chunks, upload %.2f ms and download %.2f ms each\n", chunks,
                   upMs / chunks, downMs / chunks);
        }
    }
    // The inner folder goes first, as RemoveDirectoryA refuses one that is not empty.
    RemoveDirectoryA(into.c_str());
    RemoveDirectoryA(folder.c_str());
    s.close();
    return status;
}
