// Every Windows test program: GoogleTest's reports of failed and skipped
// checks are printed as its default printer prints them, but not also handed
// to a debugger through OutputDebugString. Under Wine that call raises an
// exception to find a debugger, and 32-bit Wine under qemu's user-mode
// emulator mishandles it: the program died on the report of its first
// skipped or failed check instead of naming it.
#include <gtest/gtest.h>

#include <cstdio>

namespace {

using ::testing::TestEventListener;
using ::testing::TestInfo;
using ::testing::TestPartResult;
using ::testing::TestSuite;
using ::testing::UnitTest;

class PlainReports : public TestEventListener {
public:
    explicit PlainReports(TestEventListener* printer) : printer(printer) {}
    ~PlainReports() override { delete printer; }
    void OnTestProgramStart(const UnitTest& u) override { printer->OnTestProgramStart(u); }
    void OnTestIterationStart(const UnitTest& u, int i) override { printer->OnTestIterationStart(u, i); }
    void OnEnvironmentsSetUpStart(const UnitTest& u) override { printer->OnEnvironmentsSetUpStart(u); }
    void OnEnvironmentsSetUpEnd(const UnitTest& u) override { printer->OnEnvironmentsSetUpEnd(u); }
    void OnTestSuiteStart(const TestSuite& s) override { printer->OnTestSuiteStart(s); }
#ifndef GTEST_REMOVE_LEGACY_TEST_CASEAPI_
    // The default printer still prints a suite's header and footer here.
    void OnTestCaseStart(const ::testing::TestCase& c) override { printer->OnTestCaseStart(c); }
    void OnTestCaseEnd(const ::testing::TestCase& c) override { printer->OnTestCaseEnd(c); }
#endif
    void OnTestStart(const TestInfo& t) override { printer->OnTestStart(t); }
    // The default printer's lines: "<file>:<line>: Failure|Skipped", then the message.
    void OnTestPartResult(const TestPartResult& r) override
    {
        if (r.type() == TestPartResult::kSuccess)
            return;
        const char* kind = r.skipped() ? "Skipped" : "Failure";
        if (r.file_name() && r.line_number() >= 0)
            std::printf("%s:%d: %s\n%s\n", r.file_name(), r.line_number(), kind, r.message());
        else
            std::printf("%s: %s\n%s\n", r.file_name() ? r.file_name() : "unknown file", kind, r.message());
        std::fflush(stdout);
    }
    void OnTestEnd(const TestInfo& t) override { printer->OnTestEnd(t); }
    void OnTestSuiteEnd(const TestSuite& s) override { printer->OnTestSuiteEnd(s); }
    void OnEnvironmentsTearDownStart(const UnitTest& u) override { printer->OnEnvironmentsTearDownStart(u); }
    void OnEnvironmentsTearDownEnd(const UnitTest& u) override { printer->OnEnvironmentsTearDownEnd(u); }
    void OnTestIterationEnd(const UnitTest& u, int i) override { printer->OnTestIterationEnd(u, i); }
    void OnTestProgramEnd(const UnitTest& u) override { printer->OnTestProgramEnd(u); }

private:
    TestEventListener* printer;
};

// Installed before main: the default printer goes inside the plain one.
const bool installed = [] {
    ::testing::TestEventListeners& listeners = UnitTest::GetInstance()->listeners();
    TestEventListener* printer = listeners.Release(listeners.default_result_printer());
    if (printer)
        listeners.Append(new PlainReports(printer));
    return true;
}();

} // namespace
