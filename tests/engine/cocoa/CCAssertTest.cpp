/*
 * Follows a failed CCAssert from the check to the handler installed at that moment, and then
 * checks the default handler, which logs and, without NDEBUG, ends the process. The installed
 * handler is state shared by the tests, so each test that changes it puts it back before it ends.
 */
#include "platform/CCPlatformMacros.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/AssertRecorder.h"
#include "support/LogCapture.h"

namespace {

int g_evaluations = 0;
bool countedFalse() {
    ++g_evaluations;
    return false;
}

}  // namespace

TEST(CCAssert, FailedCheckReachesTheInstalledHandlerOnceAndReturns) {
    testsupport::AssertRecorder recorder;
    g_evaluations = 0;
    CCAssert(countedFalse(), "first");
    CCAssert(1 + 1 == 2, "holds");
    // A null message arrives at the recorder as an empty string, so this is the second entry and
    // the check that holds adds none.
    CCAssert(false, nullptr);
    EXPECT_EQ(g_evaluations, 1);
    ASSERT_EQ(recorder.messages().size(), 2u);
    EXPECT_EQ(recorder.messages()[0], "first");
    EXPECT_EQ(recorder.messages()[1], "");
}

TEST(CCAssert, RecorderRestoresThePreviousHandler) {
    // Setting a handler returns the one it replaces, so this swap reads the current handler and
    // the next line restores it.
    engine::CCAssertHandler before = engine::CCSetAssertHandler(nullptr);
    engine::CCSetAssertHandler(before);
    { testsupport::AssertRecorder recorder; }
    EXPECT_EQ(engine::CCSetAssertHandler(before), before);
}

TEST(CCAssertDeathTest, DefaultHandlerLogsAndAbortsInDebugBuilds) {
#ifdef NDEBUG
    // With NDEBUG the call returns, so its log can be read in this process without a death test.
    testsupport::LogCapture log;
    engine::CCAssertFailed("x > 0", "must be positive", "file.cpp", 12);
    EXPECT_TRUE(log.contains("must be positive"));
#else
    // The log goes to standard output; the dying child sends it to standard
    // error, where the death test looks.
    auto toStderr = [](const char* line, void*) { std::fprintf(stderr, "%s\n", line); };
    EXPECT_DEATH(
        {
            engine::CCLogSetSink(toStderr, nullptr);
            engine::CCAssertFailed("x > 0", "must be positive", "file.cpp", 12);
        },
        "must be positive");
#endif
}
