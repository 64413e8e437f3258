/*
 * Checks that CCDevice::getDPI multiplies the screen scale by a base for the device idiom, and
 * that the answer is then fixed for the process. Both inputs come from environment variables.
 */
#include "platform/CCDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/ScopedEnv.h"

using engine::CCDevice;

// getDPI caches its first answer for the whole process, so each configuration
// is measured in a fresh process.
TEST(CCDeviceDeathTest, DpiIsScaleTimesTheIdiomsBase) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* scale;
        const char* idiom;
        const char* expected;
    };
    // The bases are 163 for phone, 132 for pad and 160 for tv. 1.5 * 163 = 244.5 becomes 244.
    // Unusable scales ("lots", -2, 1e30) count as 1, while unset variables give 326, the same as
    // scale 2 on a phone.
    const Case cases[] = {
        {"2", "phone", "dpi=326"},   {"2", "pad", "dpi=264"}, {nullptr, nullptr, "dpi=326"},
        {"1", "pad", "dpi=132"},     {"1", "tv", "dpi=160"},  {"1.5", "phone", "dpi=244"},
        {"lots", "phone", "dpi=163"}, {"-2", "pad", "dpi=132"}, {"1e30", "phone", "dpi=163"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                if (c.scale) setenv("CLIENT_SCREEN_SCALE", c.scale, 1);
                else unsetenv("CLIENT_SCREEN_SCALE");
                if (c.idiom) setenv("CLIENT_DEVICE_IDIOM", c.idiom, 1);
                else unsetenv("CLIENT_DEVICE_IDIOM");
                std::fprintf(stderr, "dpi=%d\n", CCDevice::getDPI());
                std::exit(0);
            },
            ::testing::ExitedWithCode(0), std::string(c.expected) + "\n")
            << "scale " << (c.scale ? c.scale : "(unset)") << ", idiom "
            << (c.idiom ? c.idiom : "(unset)");
    }
}

TEST(CCDevice, DpiIsAskedOfThePlatformOncePerProcess) {
    const int first = CCDevice::getDPI();
    // On a phone, scale 3 would give 3 * 163 = 489, so scale 1 is used if that was already the
    // first answer. Otherwise a fresh calculation could agree by chance.
    testsupport::ScopedEnv scale("CLIENT_SCREEN_SCALE", first == 489 ? "1" : "3");
    EXPECT_EQ(CCDevice::getDPI(), first);
}
