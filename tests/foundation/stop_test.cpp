#include "foundation/assertion.h"
#include "foundation/base.h"
#include "foundation/stream.h"
#include "foundation/string.h"
#include "foundation/vector.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <setjmp.h>
#include <signal.h>
#include <stdio.h>
#include <string>

extern "C" void __cxa_pure_virtual();

namespace {

// Every child process is expensive under emulation, so one child runs all the
// stops: the aborting ones are caught on SIGABRT and resumed here, and the
// last one, the pure-virtual call, ends the child for real.
jmp_buf resume;

void resumeAfterAbort(int) { longjmp(resume, 1); }

class PureCaller {
public:
    PureCaller() { callPure(); }
    virtual ~PureCaller() {}
    // Read through a volatile pointer so that an optimising build cannot see
    // the dynamic type under construction and drop the call.
    void callPure()
    {
        PureCaller* volatile self = this;
        self->pure();
    }
    virtual void pure() = 0;
};
class PureDerived : public PureCaller {
public:
    void pure() override {}
};

void runEveryStop()
{
    // The error stream reaches the process's standard error.
    errorStream << "error stream " << 42 << endl;
    void (*stops[])() = {
        [] {
            vector<uint32_t> v;
            v.reserve(0x40000000u); // 4 GiB of words cannot be asked for
        },
        [] {
            vector<unsigned char> v(4, 0);
            v.insert(v.end(), 0xFFFFFFFEu, 0);
        },
        [] {
            vector<unsigned char> v;
            v.alloc_int(0xFFFFFFFFu);
        },
        [] {
            string s;
            s.reserve(0xFFFFFFF8u);
        },
        [] { string s(0xFFFFFFF8u, 'x'); },
        [] { ZV_ASSERT("foundation/test", sizeof(int) == 0); },
    };
    for (auto stop : stops) {
        signal(SIGABRT, resumeAfterAbort);
        if (setjmp(resume) == 0)
            stop();
        fprintf(stderr, "[stopped]\n");
        fflush(stderr);
    }
    signal(SIGABRT, SIG_DFL);
#ifdef _WIN32
    // The optimising Windows builds drop a pure call made while the base is
    // under construction, so the handler that its table slot names is called.
    __cxa_pure_virtual();
#else
    PureDerived d;
#endif
}

TEST(FatalStopDeathTest, StopsWriteTheirTextsAndEndTheProcess)
{
    using ::testing::HasSubstr;
    EXPECT_DEATH(runEveryStop(),
                 ::testing::AllOf(
                     HasSubstr("error stream 42\n"), HasSubstr("vector_base::reserve_raw out of memory\n[stopped]\n"),
                     HasSubstr("vector<unsigned char>::reserve_int out of memory\n[stopped]\n"),
                     HasSubstr("vector<unsigned char>::alloc_int out of memory\n[stopped]\n"),
                     HasSubstr("string::reserve out of memory\n[stopped]\n"),
                     HasSubstr("string::allocateBlock out of memory\n[stopped]\n"),
                     HasSubstr("ASSERT in foundation/test:"), HasSubstr("pure virtual function called\n")));
}

// The installed crash handler receives the string stops; it hands control
// back here instead of ending the process.
jmp_buf reported;
std::string reportedText;

void reporter(const char* message)
{
    reportedText = message;
    longjmp(reported, 1);
}

// The stops act on an object that outlives the jump, so no destructor is skipped.
string subject;

TEST(FatalStop, StringStopsGoThroughTheInstalledHandler)
{
    struct Case {
        void (*stop)();
        const char* text;
    } cases[] = {
        {[] { subject.reserve(0xFFFFFFF0u); }, "string::reserve out of memory"},
        {[] { subject.append(0xFFFFFFF0u, 'x'); }, "string::reserve out of memory"},
        {[] { subject.insert(1u, 0xFFFFFFEEu, 'x'); }, "string::reserve out of memory"},
        {[] { subject.append(subject.c_str(), 0xFFFFFFF0u); }, "string::reserve out of memory"},
        {[] { subject = string(0xFFFFFFF0u, 'x'); }, "string::allocateBlock out of memory"},
    };
    FatalStopHandler previous = setFatalStopHandler(reporter);
    for (const Case& c : cases) {
        subject = "abc";
        reportedText.clear();
        fatalMessage = nullptr;
        if (setjmp(reported) == 0)
            c.stop();
        EXPECT_EQ(c.text, reportedText);
        EXPECT_STREQ(c.text, fatalMessage);
        EXPECT_EQ(std::string("abc"), subject.c_str());
    }
    setFatalStopHandler(previous);
}

} // namespace
