// The upgrade's download under Wine: a program of 5, 10 and 20 MiB fetched
// from the local upgrade server (tests/app/upgrade_server.py) into a file,
// as the checker fetches it, against curl on the same server (timed by
// scripts/run-benchmarks, which starts the server on the loopback address
// and gives its port in ZV_UPGRADE_BENCH_PORT and curl's median in
// ZV_UPGRADE_BENCH_CURL_MS).
// The time should grow linearly with the size.
#include <winsock2.h>
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/upgrade/http_fetch.h"
#include "tests/support/bench_report.h"
#include "tests/support/loopback_url.h"

namespace {

std::string env(const char* name)
{
    char value[1024] = {};
    const DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n > 0 && n < sizeof value ? std::string(value, n) : std::string();
}

struct Waiter : IHttpFetchListener {
    void fetchProgress(textref, int value) override
    {
        if (value < 0)
            failed = ended = true;
    }
    void fetchPiece(uint32_t length) override { bytes += length; }
    void fetchDone(const string&) override { ended = true; }
    uint64_t bytes = 0;
    bool ended = false;
    bool failed = false;
};

// Milliseconds of one fetch into a new file; negative when it failed.
double fetchOnce(const std::string& url, uint64_t expected)
{
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    const std::string path = std::string(temp) + "zv_upgrade_bench.bin";
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return -1;
    Waiter waiter;
    Reference<HttpFetch> fetch(new HttpFetch(waiter));
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (fetch->get(string(url.c_str()), file, 64ull << 20)) {
        while (!waiter.ended) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            if (!waiter.ended)
                MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
        }
    }
    QueryPerformanceCounter(&end);
    CloseHandle(file);
    DeleteFileA(path.c_str());
    if (waiter.failed || waiter.bytes != expected)
        return -1;
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main()
{
    const int port = atoi(env("ZV_UPGRADE_BENCH_PORT").c_str());
    const double curlMs = atof(env("ZV_UPGRADE_BENCH_CURL_MS").c_str());
    if (port <= 0 || curlMs <= 0) {
        printf("upgrade download: skipped: no upgrade server or no curl figure (scripts/run-benchmarks gives them)\n");
        return 0;
    }
    const int sizes[] = {5, 10, 20};
    double perMiB[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const uint64_t bytes = static_cast<uint64_t>(sizes[i]) << 20;
        const std::string url = loopbackUrl(port, "bench" + std::to_string(sizes[i]) + ".bin");
        std::vector<double> runs;
        for (int k = 0; k < 3; ++k) {
            const double ms = fetchOnce(url, bytes);
            if (ms < 0) {
                printf("upgrade download %d MiB: failed\n", sizes[i]);
                return 1;
            }
            runs.push_back(ms);
        }
        const double ms = median(runs);
        perMiB[i] = ms / sizes[i];
        if (sizes[i] == 20)
            printComparison("upgrade download 20 MiB from the local server", ms, "curl", curlMs, "ms");
    }
    // Linear growth: the time per MiB of the largest against the smallest.
    printf("upgrade download per MiB: 5 MiB %.2f ms, 10 MiB %.2f ms, 20 MiB %.2f ms\n", perMiB[0], perMiB[1],
           perMiB[2]);
    return 0;
}
