// The age convertor on the toolkit's own timers: while a view listens it is
// told about once a second; once the last listener goes, nothing ticks.
#include <windows.h>

#include "views/convertor_timers.h"
#include "views/time_convertors.h"

#include "tests/support/gui_pump.h"
#include "tests/views/convertor_support.h"

#include <gtest/gtest.h>

namespace {

TEST(AgeConvertorOnToolkitTimers, TicksWhileWatchedAndStopsAfter)
{
    // The toolkit's own timers: no other host in between.
    auto previous = setConvertorTimers(nullptr);
    Reference<IConvertor> age(ageConvertor(1));
    Reference<CountingListener> view(new CountingListener);
    DWORD start = GetTickCount();
    age->notifier()->addListener(view);
    while (view->calls < 2 && GetTickCount() - start < 10000) {
        Sleep(20);
        pumpPending();
    }
    ASSERT_GE(view->calls, 2);
    EXPECT_GE(GetTickCount() - start, 1500u) << "two ticks of one second each";
    age->notifier()->removeListener(view);
    int calls = view->calls;
    Sleep(1300);
    pumpPending();
    EXPECT_EQ(calls, view->calls) << "no timer runs once nobody listens";
    setConvertorTimers(previous);
}

} // namespace
