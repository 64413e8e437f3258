/*
 * Checks the text CCLog finally emits, through a LogCapture in two tests and through standard
 * output when no capture is installed.
 */
#include "platform/CCCommon.h"

#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"

using engine::CCLog;

TEST(CCLog, PrefixesEveryLine) {
    testsupport::LogCapture log;
    CCLog("value %d", 42);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0], "Engine: value 42");
}

TEST(CCLog, CutsLongMessagesAt16383Characters) {
    testsupport::LogCapture log;
    const std::string longText(20000, 'x');
    CCLog("%s", longText.c_str());
    ASSERT_EQ(log.lines().size(), 1u);
    // The limit applies to the message without its prefix: 3617 of the 20000 characters are
    // dropped and the line is 8 + 16383 long.
    EXPECT_EQ(log.lines()[0], "Engine: " + std::string(16383, 'x'));
}

TEST(CCLog, WritesToStandardOutputWithoutASink) {
    testing::internal::CaptureStdout();
    CCLog("to stdout");
    // On standard output a newline ends the message; the captured lines above carry none.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Engine: to stdout\n");
}
