#pragma once

// The shipped sample world the dev server serves, for the tests that check
// the client's tables and screens against it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldData.h"

namespace testsupport {

/// Reads resources/devserver/world.json into `world`; a world that does not
/// read fails the calling test with the reader's first error.
inline void readSampleWorld(devserver::World& world)
{
    std::vector<std::string> errors;
    ASSERT_TRUE(devserver::readWorld(std::string(CLIENT_SAMPLE_RECORDS) + "/../devserver/world.json", world, errors))
            << (errors.empty() ? "" : errors.front());
}

}  // namespace testsupport
