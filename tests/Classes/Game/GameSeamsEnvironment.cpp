// Every game test program runs with the seams the application fills at
// launch, so windows, stores and the registry reach each other as in the game.
#include <gtest/gtest.h>

#include "shell/GameSeams.h"

namespace {

class GameSeamsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { installGameSeams(); }
};

const ::testing::Environment* const g_gameSeams = ::testing::AddGlobalTestEnvironment(new GameSeamsEnvironment);

}  // namespace
