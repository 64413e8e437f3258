// Every game test program runs with the seams the application fills at
// launch, so windows, stores and the registry reach each other as in the game
// (the connection without its heartbeat: see GameTestSeams.h).
#include <gtest/gtest.h>

#include "support/GameTestSeams.h"

namespace {

class GameSeamsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { installGameTestSeams(); }
};

const ::testing::Environment* const g_gameSeams = ::testing::AddGlobalTestEnvironment(new GameSeamsEnvironment);

}  // namespace
