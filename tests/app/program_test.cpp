// The executable as a user or a parent process starts it: the command line,
// the hand-over through standard input, the title, the automatic connect,
// the close request, the two upgrade steps and a whole upgrade.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/start/launch_params.h"
#include "foundation/message.h"
#include "tests/support/job_child.h"
#include "tests/support/process_folder.h"
#include "tests/support/trusted_test_ca.h"
#include "tests/support/upgrade_feed.h"
#include "tests/support/whole_file.h"
#include "tests/support/win32_emulator.h"

namespace {

const char* const PROGRAM = ZV_PROGRAM;

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

// A started program with its standard output and error collected. It runs
// in a job that ends it, and whatever it starts, when the job's handle
// closes: at the end of the case, or when this test program ends in any way
// (a crash or CTest's time-out included), so no program outlives the test.

class Child {
public:
    // commandLine follows the program's quoted path; input, when given, is
    // written to its standard input, which is then closed.
    Child(const std::string& program, const std::string& arguments, const std::string* input = nullptr)
    {
        job = createKillOnCloseJob();
        // The child gets the pipes below as its standard handles and nothing
        // else of ours: not this program's own output, CTest's pipe.
        for (DWORD which : {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE}) {
            HANDLE own = GetStdHandle(which);
            if (own && own != INVALID_HANDLE_VALUE)
                SetHandleInformation(own, HANDLE_FLAG_INHERIT, 0);
        }
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        HANDLE outRead, outWrite;
        CreatePipe(&outRead, &outWrite, &inherit, 0);
        SetHandleInformation(outRead, HANDLE_FLAG_INHERIT, 0);
        // The input goes through a pipe whose writing end this program
        // drives with overlapped writes: no thread blocks on a full pipe,
        // and a write the child never takes is cancelled at the end.
        static LONG pipes = 0;
        std::string pipeName = "\\\\.\\pipe\\zv-program-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(InterlockedIncrement(&pipes));
        inWrite = CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                                   PIPE_TYPE_BYTE | PIPE_WAIT, 1, 1 << 16, 1 << 16, 0, nullptr);
        HANDLE inRead = CreateFileA(pipeName.c_str(), GENERIC_READ, 0, &inherit, OPEN_EXISTING, 0, nullptr);
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = inRead;
        startup.hStdOutput = outWrite;
        startup.hStdError = outWrite;
        std::string line = quoted(program) + (arguments.empty() ? "" : " " + arguments);
        started = CreateProcessA(program.c_str(), &line[0], nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, nullptr,
                                 &startup, &process);
        if (started) {
            if (!AssignProcessToJobObject(job, process.hProcess))
                ADD_FAILURE() << "the program could not be put in a job: " << GetLastError();
            ResumeThread(process.hThread);
        }
        CloseHandle(outWrite);
        CloseHandle(inRead);
        // The reader looks before it reads, so that it never sits in a read
        // it cannot leave: the destructor can stop it when the output's end
        // stays open.
        reader = std::thread([this, outRead] {
            char buffer[4096];
            DWORD n, available;
            while (!stopReading) {
                if (!PeekNamedPipe(outRead, nullptr, 0, nullptr, &available, nullptr))
                    break;
                if (!available) {
                    Sleep(20);
                    continue;
                }
                if (!ReadFile(outRead, buffer, sizeof buffer, &n, nullptr) || n == 0)
                    break;
                std::lock_guard<std::mutex> lock(mutex);
                output.append(buffer, n);
            }
            CloseHandle(outRead);
            readerEnded = true;
        });
        // Empty input is the end of input at once: a write of no bytes is
        // not made (on a pipe it is a message of its own to the reader, and
        // the emulated 32-bit Wine ended the test program on it).
        written.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (input && !input->empty())
            pending = input;
        else
            endInput();
        writeMore();
    }
    ~Child()
    {
        // The program and everything it started; their pipe ends close.
        TerminateJobObject(job, 99);
        CloseHandle(job);
        // Bounded waits: an output end that outlives the job (seen under the
        // emulated 32-bit Wine) must not hold the whole program until its
        // time-out.
        if (writing) {
            CancelIo(inWrite);
            DWORD n;
            if (WaitForSingleObject(written.hEvent, 60000) == WAIT_OBJECT_0)
                GetOverlappedResult(inWrite, &written, &n, FALSE);
            else
                ADD_FAILURE() << "a cancelled write to the program's input did not end within 60 s";
        }
        endInput();
        if (reader.joinable()) {
            for (int i = 0; i < 3000 && !readerEnded; ++i)
                Sleep(20);
            if (!readerEnded) {
                // Under the emulator the output's end now and then stays
                // open after the job's end though the program ended as
                // asked (its checks have passed); elsewhere that is a fault.
                if (win32Emulator().empty())
                    ADD_FAILURE() << "the program's output stayed open 60 s after its job was ended";
                else
                    printf("note: under %s the program's output stayed open 60 s after its job was ended\n",
                           win32Emulator().c_str());
                stopReading = true;
            }
            reader.join();
        }
        if (started) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        CloseHandle(written.hEvent);
    }
    // Empty when the input reached the program's pipe whole, else what
    // went wrong.
    std::string inputLost(DWORD ms = 120000)
    {
        for (DWORD began = GetTickCount(); pending && writeMore();) {
            DWORD spent = GetTickCount() - began;
            if (spent >= ms || WaitForSingleObject(written.hEvent, ms - spent) != WAIT_OBJECT_0)
                return "the input was still being written after " + std::to_string(ms) + " ms";
        }
        if (inputError)
            return "the input's pipe write failed (error " + std::to_string(inputError) + ")";
        return std::string();
    }
    // The exit code, or -1 when it did not end in time.
    int wait(DWORD ms = 120000)
    {
        if (WaitForSingleObject(process.hProcess, ms) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        // The output ends when every holder of the pipe is gone, a program
        // this one started included; a moment for what is still in the pipe.
        Sleep(200);
        return (int)code;
    }
    std::string text()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return output;
    }
    bool waitForText(const std::string& wanted, DWORD ms = 120000)
    {
        for (DWORD waited = 0; waited < ms; waited += 100) {
            if (text().find(wanted) != std::string::npos)
                return true;
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
                return text().find(wanted) != std::string::npos;
            Sleep(100);
        }
        return false;
    }
    // The loader window of this process, waiting for it.
    HWND loader(DWORD ms = 120000)
    {
        for (DWORD waited = 0; waited < ms; waited += 100) {
            HWND found = nullptr;
            for (HWND w = FindWindowExA(nullptr, nullptr, "quendrix_connect", nullptr); w;
                 w = FindWindowExA(nullptr, w, "quendrix_connect", nullptr)) {
                DWORD pid = 0;
                GetWindowThreadProcessId(w, &pid);
                if (pid == process.dwProcessId && IsWindowVisible(w))
                    found = w;
            }
            if (found)
                return found;
            if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0)
                return nullptr;
            Sleep(100);
        }
        return nullptr;
    }
    // A close request, then its exit code.
    int close()
    {
        HWND w = loader(1000);
        if (w)
            PostMessageA(w, WM_CLOSE, 0, 0);
        return wait();
    }
    bool started = false;
    PROCESS_INFORMATION process = {};

private:
    HANDLE job;
    // The reader's end, and the destructor's request to stop it.
    std::atomic<bool> readerEnded{false};
    std::atomic<bool> stopReading{false};
    // Takes what the last write moved, and starts the next one; true while
    // a write is under way, false once the input is all written (or a
    // write failed) and its end closed.
    bool writeMore()
    {
        while (pending) {
            DWORD n = 0;
            if (writing) {
                if (!GetOverlappedResult(inWrite, &written, &n, FALSE)) {
                    if (GetLastError() == ERROR_IO_INCOMPLETE)
                        return true;
                    return fail(GetLastError());
                }
                writing = false;
                sent += n;
            }
            if (sent == pending->size()) {
                pending = nullptr;
                endInput();
                break;
            }
            ResetEvent(written.hEvent);
            DWORD piece = (DWORD)std::min<size_t>(pending->size() - sent, 1u << 14);
            if (WriteFile(inWrite, pending->data() + sent, piece, &n, &written) || GetLastError() == ERROR_IO_PENDING)
                writing = true;
            else
                return fail(GetLastError());
        }
        return false;
    }
    bool fail(DWORD error)
    {
        inputError = error ? error : ERROR_GEN_FAILURE;
        pending = nullptr;
        endInput();
        return false;
    }
    void endInput()
    {
        if (inWrite != INVALID_HANDLE_VALUE)
            CloseHandle(inWrite);
        inWrite = INVALID_HANDLE_VALUE;
    }
    HANDLE inWrite = INVALID_HANDLE_VALUE;
    OVERLAPPED written = {};
    const std::string* pending = nullptr;
    size_t sent = 0;
    bool writing = false;
    DWORD inputError = 0;
    std::thread reader;
    std::mutex mutex;
    std::string output;
};

// Windows tests share one prefix and so one application folder: each run
// starts from a folder without settings.
void cleanSettings()
{
    char appData[MAX_PATH];
    if (GetEnvironmentVariableA("APPDATA", appData, sizeof appData)) {
        std::string folder = std::string(appData) + "\\Halvaris\\Zorvel\\";
        DeleteFileA((folder + "settings.cfg.sxf").c_str());
        DeleteFileA((folder + "sessionpath").c_str());
    }
}

// The hand-over must reach the child: under the emulator, whose 32-bit Wine
// failed the pipe write (and the child then never showed its loader), the
// case is skipped with the error; elsewhere a lost input fails it.
#define ASSERT_INPUT_DELIVERED(child)                                                                                  \
    do {                                                                                                               \
        const std::string lost = (child).inputLost(win32Emulator().empty() ? 120000 : 600000);                         \
        if (!lost.empty() && !win32Emulator().empty())                                                                 \
            GTEST_SKIP() << "under " << win32Emulator() << ": " << lost;                                               \
        ASSERT_EQ(lost, "");                                                                                           \
    } while (0)

std::string handOver(const nv::message& m, long announced = -1)
{
    nv::byte_vector flat = m.flatten();
    uint32_t n = announced >= 0 ? (uint32_t)announced : flat.size();
    std::string bytes(4, '\0');
    for (int k = 0; k < 4; ++k)
        bytes[k] = (char)(n >> (8 * k));
    bytes.append((const char*)flat.data(), flat.size());
    return bytes;
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// A loopback address whose port is bound but never listened on while it
// lives: a connect to it is refused at once, and no test traffic leaves the
// machine.
class RefusingAddress {
public:
    RefusingAddress()
    {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        holder = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in at = {};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof at;
        if (holder != INVALID_SOCKET && bind(holder, (sockaddr*)&at, sizeof at) == 0 &&
            getsockname(holder, (sockaddr*)&at, &size) == 0)
            text = "127.0.0.1:" + std::to_string(ntohs(at.sin_port));
    }
    ~RefusingAddress()
    {
        if (holder != INVALID_SOCKET)
            closesocket(holder);
        WSACleanup();
    }
    // Empty when no port could be had.
    std::string text;

private:
    SOCKET holder;
};

class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        cleanSettings();
        ASSERT_FALSE(device.text.empty()) << "no loopback port";
    }
    RefusingAddress device;
};

TEST_F(Program, HelpAndUnknownArgument)
{
    Child help(PROGRAM, "--help");
    EXPECT_EQ(help.wait(), 0);
    EXPECT_EQ(help.text(), "usage: zorvel [--vinex <vinex>] [<connect-to> [<login> [<password> [<session>]]]]\n");

    Child unknown(PROGRAM, "a b c d e");
    EXPECT_EQ(unknown.wait(), 1);
    EXPECT_NE(unknown.text().find("unknown argument - e\n"), std::string::npos) << unknown.text();
}

TEST_F(Program, TitlePositionalArgumentsAutoConnectAndClose)
{
    Child child(PROGRAM, device.text + " admin secret-pw");
    HWND w = child.loader();
    ASSERT_TRUE(w) << child.text();
    // The default address list's name follows the program's once the list
    // has opened, which happens after the window shows.
#ifdef _WIN64
    const char* expected = "Zorvel (64bit) v3.41 (Addresses)";
#else
    const char* expected = "Zorvel v3.41 (Addresses)";
#endif
    char title[128] = {};
    for (int k = 0; k < 300; ++k) {
        GetWindowTextA(w, title, sizeof title);
        if (strcmp(title, expected) == 0)
            break;
        Sleep(100);
    }
    EXPECT_STREQ(title, expected);
    ASSERT_TRUE(child.waitForText("ConnectWindow::onConnect")) << child.text();
    // The refused connect is dropped: the close comes during the retry
    // countdown, and the road stops with the window.
    ASSERT_TRUE(child.waitForText("~Connection")) << child.text();
    EXPECT_EQ(child.close(), 0);
    const std::string log = child.text();
    EXPECT_NE(log.find("params string [1000]=" + device.text + "\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("secret-pw"), std::string::npos) << "the password reached the log:\n" << log;
    size_t destroyed = log.find("ConnectWindow::destroyed");
    size_t destructor = log.find("~ConnectWindow\n");
    size_t done = log.find("~ConnectWindow done");
    size_t exiting = log.find("exiting");
    ASSERT_NE(exiting, std::string::npos) << log;
    EXPECT_LT(destroyed, destructor) << log;
    EXPECT_LT(log.find("disconnect\n", destroyed), destructor) << "the road outlived the window:\n" << log;
    EXPECT_LT(destructor, done) << log;
    EXPECT_LT(done, exiting) << log;
}

TEST_F(Program, NoAutomaticConnectWithoutAllThree)
{
    Child child(PROGRAM, device.text + " admin");
    ASSERT_TRUE(child.loader()) << child.text();
    Sleep(1500);
    EXPECT_EQ(child.close(), 0);
    EXPECT_EQ(child.text().find("ConnectWindow::onConnect"), std::string::npos) << child.text();
}

TEST_F(Program, HandOverThroughStandardInput)
{
    // Empty input: one line, then the loader.
    std::string empty;
    Child none(PROGRAM, "-", &empty);
    ASSERT_TRUE(none.loader()) << none.text();
    EXPECT_EQ(none.close(), 0);
    EXPECT_EQ(countOf(none.text(), "bad read len\n"), 1u) << none.text();

    nv::message params;
    params.setString(PARAM_ADDRESS, string(device.text.c_str()));
    params.setString(PARAM_LOGIN, string("operator"));
    params.setString(PARAM_PASSWORD, string("handed-pw"));
    params.setBool(PARAM_NO_AUTOCONNECT, true);

    std::string trimmed = handOver(params, params.flatten().size() + 10);
    Child shortMessage(PROGRAM, "-", &trimmed);
    ASSERT_INPUT_DELIVERED(shortMessage);
    ASSERT_TRUE(shortMessage.loader()) << shortMessage.text();
    EXPECT_EQ(shortMessage.close(), 0);
    EXPECT_NE(shortMessage.text().find("read trimmed msg\n"), std::string::npos) << shortMessage.text();

    // A whole message fills the form; PARAM_NO_AUTOCONNECT holds the connect back.
    // Several hundred kilobytes, far beyond the pipe's 64 KiB buffer, arrive in
    // pieces and are read whole.
    for (uint32_t key = 4000; key < 4008; ++key)
        params.setRaw(key, nv::byte_vector(50000, 0x5a));
    std::string whole = handOver(params);
    ASSERT_GT(whole.size(), 400000u);
    Child filled(PROGRAM, "-", &whole);
    ASSERT_INPUT_DELIVERED(filled);
    ASSERT_TRUE(filled.loader()) << filled.text();
    Sleep(1500);
    EXPECT_EQ(filled.close(), 0);
    const std::string log = filled.text();
    EXPECT_NE(log.find("params string [1000]=" + device.text + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("params string [1]=operator"), std::string::npos) << log;
    EXPECT_EQ(log.find("handed-pw"), std::string::npos) << log;
    EXPECT_EQ(log.find("ConnectWindow::onConnect"), std::string::npos) << log;
}

// A child handed a live session it cannot use (here a connection without a
// socket) says so in one line and ends instead of staying alive without a
// window; the password it was handed is not logged.
TEST_F(Program, ChildWithAConnectionEndsWithOneError)
{
    nv::message connection;
    connection.setString(PARAM_ADDRESS, string(device.text.c_str()));
    nv::message params;
    params.setString(PARAM_LOGIN, string("admin"));
    params.setString(PARAM_PASSWORD, string("child-pw"));
    params.setMessage(PARAM_CONNECTION, connection);
    std::string bytes = handOver(params);
    Child child(PROGRAM, "-", &bytes);
    ASSERT_INPUT_DELIVERED(child);
    EXPECT_EQ(child.wait(), 1);
    EXPECT_EQ(countOf(child.text(), "ERROR: "), 1u) << child.text();
    EXPECT_EQ(child.text().find("child-pw"), std::string::npos) << child.text();
    EXPECT_EQ(child.loader(100), nullptr);
}

// A file of this process's own scratch folder.
std::string scratchPath(const char* name)
{
    static ProcessFolder folder("program-test");
    return folder.at(name);
}

bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// The loader of the program started from a file of the name given: the copy
// step's program has no process id of ours, and other test programs show
// loaders of their own on the same desktop (closing one of theirs would
// pull a window from under a running test).
HWND loaderOfProgram(const std::string& path, DWORD ms)
{
    const std::string name = path.substr(path.find_last_of("\\/") + 1);
    for (DWORD waited = 0; waited < ms; waited += 100) {
        for (HWND w = FindWindowExA(nullptr, nullptr, "quendrix_connect", nullptr); w;
             w = FindWindowExA(nullptr, w, "quendrix_connect", nullptr)) {
            if (!IsWindowVisible(w))
                continue;
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            HANDLE p = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
            if (!p)
                continue;
            char image[MAX_PATH];
            DWORD size = sizeof image;
            bool ours = QueryFullProcessImageNameA(p, 0, image, &size) != 0;
            CloseHandle(p);
            if (!ours)
                continue;
            std::string file(image, size);
            file = file.substr(file.find_last_of("\\/") + 1);
            if (lstrcmpiA(file.c_str(), name.c_str()) == 0)
                return w;
        }
        Sleep(100);
    }
    return nullptr;
}

bool waitUntilGone(const std::string& path, DWORD ms)
{
    for (DWORD waited = 0; waited < ms; waited += 100) {
        if (!exists(path))
            return true;
        Sleep(100);
    }
    return false;
}

// Seconds of processor time that the process has used so far.
double processorSeconds(HANDLE process)
{
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(process, &created, &ended, &kernel, &user))
        return 0;
    return (double)(((uint64_t)user.dwHighDateTime << 32 | user.dwLowDateTime) +
                    ((uint64_t)kernel.dwHighDateTime << 32 | kernel.dwLowDateTime)) /
           1e7;
}

// "\c" copies the fresh program over the old one, which then deletes the
// fresh copy ("\d") and opens the loader. While the old file is held open,
// the copy waits, sleeping between attempts.
TEST_F(Program, CopyStepWaitsForTheOldProgramThenStartsIt)
{
    const std::string fresh = scratchPath("zv_fresh.exe");
    const std::string old = scratchPath("zv_old.exe");
    ASSERT_TRUE(CopyFileA(PROGRAM, fresh.c_str(), FALSE));
    {
        HANDLE h = CreateFileA(old.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        DWORD n;
        WriteFile(h, "old version", 11, &n, nullptr);
        CloseHandle(h);
    }
    HANDLE held = CreateFileA(old.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    Child copy(fresh, "\\c " + old);
    ASSERT_TRUE(copy.started);
    // Waiting costs a small part of a processor; a busy loop would cost all
    // of it. The start itself costs tens of seconds of processor where
    // 32-bit programs are emulated, so what counts is the first window of
    // 3 s that costs less than 1.5 s: a waiting program soon has one, a
    // busy one never. The copy gives up after 30 s of waiting.
    struct Sample {
        DWORD at;
        double busy;
    };
    std::vector<Sample> samples;
    bool quiet = false;
    for (DWORD began = GetTickCount(); !quiet && GetTickCount() - began < 300000;) {
        if (WaitForSingleObject(copy.process.hProcess, 250) != WAIT_TIMEOUT)
            break;
        samples.push_back({GetTickCount(), processorSeconds(copy.process.hProcess)});
        for (const Sample& then : samples)
            if (samples.back().at - then.at >= 3000 && samples.back().busy - then.busy < 1.5)
                quiet = true;
    }
    EXPECT_TRUE(quiet) << "no 3 s window of the wait cost less than 1.5 s of processor time";
    EXPECT_EQ(WaitForSingleObject(copy.process.hProcess, 0), (DWORD)WAIT_TIMEOUT) << "gave up while the file was held";
    CloseHandle(held);
    EXPECT_EQ(copy.wait(), 0) << copy.text();
    EXPECT_EQ(wholeFile(old), wholeFile(PROGRAM));

    HWND started = loaderOfProgram(old, 120000);
    ASSERT_TRUE(started) << "the updated program did not open its loader";
    EXPECT_TRUE(waitUntilGone(fresh, 60000)) << "the fresh copy was not deleted";
    PostMessageA(started, WM_CLOSE, 0, 0);
    DWORD pid = 0;
    GetWindowThreadProcessId(started, &pid);
    HANDLE p = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (p) {
        WaitForSingleObject(p, 60000);
        CloseHandle(p);
    }
    DeleteFileA(old.c_str());
}

TEST_F(Program, DeleteStep)
{
    const std::string copy = scratchPath("zv_downloaded.exe");
    {
        HANDLE h = CreateFileA(copy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(h, INVALID_HANDLE_VALUE);
        CloseHandle(h);
    }
    Child deletes(PROGRAM, "\\d " + copy);
    ASSERT_TRUE(deletes.loader()) << deletes.text();
    EXPECT_FALSE(exists(copy));
    EXPECT_EQ(deletes.close(), 0);
    EXPECT_EQ(deletes.text().find("error="), std::string::npos) << deletes.text();

    Child missing(PROGRAM, "\\d " + copy);
    ASSERT_TRUE(missing.loader()) << missing.text();
    EXPECT_EQ(missing.close(), 0);
    EXPECT_EQ(countOf(missing.text(), "error="), 1u) << missing.text();
    EXPECT_NE(missing.text().find("error=2\n"), std::string::npos) << missing.text();
}

// The copy that started "\d" may still be running: its file cannot be
// deleted until it ends, and the step waits for that.
TEST_F(Program, DeleteStepWaitsForARunningProgram)
{
    const std::string running = scratchPath("zv_running.exe");
    ASSERT_TRUE(CopyFileA(PROGRAM, running.c_str(), FALSE));
    Child other(running, "");
    ASSERT_TRUE(other.loader()) << other.text();
    Child deletes(PROGRAM, "\\d " + running);
    ASSERT_TRUE(deletes.waitForText("error=")) << deletes.text();
    EXPECT_EQ(other.close(), 0);
    ASSERT_TRUE(waitUntilGone(running, 60000)) << deletes.text();
    ASSERT_TRUE(deletes.loader()) << deletes.text();
    EXPECT_EQ(deletes.close(), 0);
    // What the system reports for a running program's file.
    std::string log = deletes.text();
    size_t at = log.find("error=");
    printf("deleting a running program's file reports: %s\n", log.substr(at, log.find('\n', at) - at).c_str());
}

#ifdef ZV_UPGRADE_PROBE
const std::string SAMPLES = ZV_UPGRADE_SAMPLES;
#endif

// The whole upgrade, with a signing key the test makes and gives as the
// installation's setting: the program before the upgrade (the probe, which
// runs the program's own upgrade service as "Upgrade" does) finds a newer
// version on the test's server, downloads it, checks it and starts it; the
// new program copies itself over the old one's file ("\c") and starts it
// there, which deletes the download ("\d") and opens the loader. Afterwards
// the old file holds the signed new program, byte for byte.
TEST_F(Program, AVerifiedUpgradeReplacesTheProgramAndDeletesItsDownload)
{
#ifndef ZV_UPGRADE_PROBE
    GTEST_SKIP() << "openssl and osslsigncode were not found at build time: no signed program";
#else
    if (!win32Emulator().empty())
        GTEST_SKIP() << "the system's HTTP client answers on threads of its own, which the emulator fails";
    const UpgradeFeed feed("whole_upgrade");
    if (!feed.available())
        GTEST_SKIP() << UpgradeFeed::NO_UPGRADE_SERVER;
    ASSERT_GT(feed.port, 0);
    TrustedTestCa ca(wholeFile(SAMPLES + "\\ca.der"));
    ASSERT_NE(nullptr, ca.added) << "the test CA could not be trusted";
    const std::string signedProgram = wholeFile(SAMPLES + "\\program.exe");
    ASSERT_FALSE(signedProgram.empty()) << "no signed build of the next release";
    const std::string key = wholeFile(SAMPLES + "\\signer.keypin").substr(0, 64);
    ASSERT_EQ(64u, key.size());

    ASSERT_TRUE(feed.publish("3.42", "the next release", signedProgram));

    const std::string installed = scratchPath("zv_installed.exe");
    DeleteFileA(installed.c_str());
    ASSERT_TRUE(CopyFileA(ZV_UPGRADE_PROBE, installed.c_str(), FALSE));
    Child old(installed, quoted(feed.url()) + " " + key);
    ASSERT_TRUE(old.started);
    ASSERT_EQ(old.wait(180000), 0) << old.text();
    const std::string log = old.text();
    EXPECT_NE(log.find("status There is a new version - 3.42"), std::string::npos) << log;
    const size_t at = log.find("download ");
    ASSERT_NE(at, std::string::npos) << log;
    std::string download = log.substr(at + 9, log.find('\n', at) - at - 9);
    if (!download.empty() && download.back() == '\r')
        download.pop_back();

    // The new program waits for the old file, replaces it and starts it.
    HWND started = loaderOfProgram(installed, 120000);
    ASSERT_TRUE(started) << "the upgraded program did not open its loader";
    EXPECT_TRUE(wholeFile(installed) == signedProgram) << "the old file does not hold the signed new program";
    EXPECT_TRUE(waitUntilGone(download, 60000)) << "the download " << download << " was not deleted";
    PostMessageA(started, WM_CLOSE, 0, 0);
    DWORD pid = 0;
    GetWindowThreadProcessId(started, &pid);
    HANDLE p = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (p) {
        WaitForSingleObject(p, 60000);
        CloseHandle(p);
    }
    DeleteFileA(installed.c_str());
#endif
}

} // namespace
