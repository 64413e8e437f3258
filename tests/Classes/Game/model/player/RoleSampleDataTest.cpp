// The sample roles' records agree with the client's tables: a role's
// experience (the total earned) lies within its level's range of the level
// table, so the role header's bar reads from 0 up to the level's need, and
// its generals are kinds of the general table (a row shows a name and face).

#include <gtest/gtest.h>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "WorldData.h"
#include "model/player/QD_GerManager.h"
#include "model/player/QD_RoleData.h"
#include "support/SampleWorld.h"

namespace rolesampledatatest {

class RoleSampleData : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        testsupport::readSampleWorld(world);
    }
    devserver::World world;
};

TEST_F(RoleSampleData, EveryRolesExperienceLiesWithinItsLevel)
{
    int roles = 0;
    for (const devserver::Account& account : world.accounts) {
        if (!account.role) continue;
        ++roles;
        EXPECT_EQ(static_cast<int>(account.role->level),
                  QD_RoleData::getInstance()->getLevelByExp(static_cast<int64_t>(account.role->exp)))
                << account.name << ": experience " << account.role->exp;
    }
    EXPECT_GT(roles, 0);
}

TEST_F(RoleSampleData, EveryRolesGeneralsAreKindsOfTheGeneralTable)
{
    for (const devserver::Account& account : world.accounts) {
        if (!account.role) continue;
        for (const devserver::General& general : account.role->generals)
            EXPECT_NE(nullptr, QD_GerManager::getInstance()->getGerTempleteByID(general.type))
                    << account.name << ": general " << general.uid << " of kind " << general.type;
    }
}

}  // namespace rolesampledatatest
