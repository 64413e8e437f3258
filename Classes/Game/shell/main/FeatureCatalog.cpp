#include "main/FeatureCatalog.h"

#include <iterator>

#include "arena/JN_Championship.h"
#include "arena/JN_PerfectRaceInterface.h"
#include "boss/JN_AbssyInterface.h"
#include "boss/JN_LLTowerInterface.h"
#include "boss/JN_ResearchInstituteInterface.h"
#include "campaign/JN_AbsolvedInterface.h"
#include "campaign/JN_AdventureEntry.h"
#include "campaign/JN_FunctionBigWorldInterface.h"
#include "home/JN_HomeLandInterface.h"
#include "mail/JN_EmailInterface.h"
#include "main/JN_CommandHome.h"
#include "widgets/JN_FunctionRule.h"
#include "nav/JN_FunctionManager.h"
#include "shop/JN_CallShopInterface.h"
#include "shop/JN_ChargeInterface.h"
#include "shop/JN_ComposeInterface.h"
#include "shop/JN_EquipInterface.h"
#include "shop/JN_NormalShopInterface.h"
#include "shop/JN_PackageInterface.h"
#include "shop/JN_RechargeSystem.h"
#include "shop/JN_VipPackInterface.h"
#include "social/JN_CommandFriend.h"
#include "social/JN_FeedBackInterface.h"
#include "tasks/JN_AchievementInterface.h"
#include "tasks/JN_ChangeCoinInterface.h"
#include "tasks/JN_CommandActivaty.h"
#include "tasks/JN_ConfigActivatyInterface.h"
#include "tasks/JN_DailyInterface.h"
#include "tasks/JN_RecoveryEnergyInterface.h"
#include "tasks/JN_SpriteKingInterface.h"
#include "tasks/JN_SpriteRoomInterface.h"
#include "tasks/JN_TaskSystemInterface.h"
#include "team/JN_CommandFormation.h"
#include "worldking/JN_3v3MatchInterface.h"
#include "worldking/JN_WorldKingInterface.h"

namespace FeatureCatalog {

namespace {

using NSGameFunction::CCFunctionInterface;

template <typename Interface>
CCFunctionInterface* make()
{
    return new Interface();
}

/// The interfaces in creation order.
const JN_FunctionManager::FeatureMaker kMakers[] = {
    {303, &make<JN_AbsolvedInterface>},
    {304, &make<JN_AdventureEntry>},
    {301, &make<JN_CommandHome>},
    {302, &make<JN_CommandFriend>},
    {306, &make<JN_CommandFormation>},
    {305, &make<JN_CommandActivaty>},
    {104, &make<JN_CallShopInterface>},
    {109, &make<JN_NormalShopInterface>},
    {101, &make<JN_TaskSystemInterface>},
    {106, &make<JN_EquipInterface>},
    {103, &make<JN_ComposeInterface>},
    {107, &make<JN_EmailInterface>},
    {108, &make<JN_PackageInterface>},
    {102, &make<JN_SpriteKingInterface>},
    {110, &make<JN_FeedBackInterface>},
    {111, &make<JN_VipPackInterface>},
    {112, &make<JN_ChargeInterface>},
    {114, &make<JN_AchievementInterface>},
    {113, &make<JN_DailyInterface>},
    {204, &make<JN_Championship>},
    {105, &make<JN_SpriteRoomInterface>},
    {203, &make<JN_AbssyInterface>},
    {202, &make<JN_LLTowerInterface>},
    {201, &make<JN_ResearchInstituteInterface>},
    {205, &make<JN_PerfectRaceInterface>},
    {401, &make<JN_HomeLandInterface>},
    {402, &make<JN_FunctionBigWorldInterface>},
    {501, &make<JN_RecoveryEnergyInterface>},
    {502, &make<JN_ChangeCoinInterface>},
    {504, &make<JN_ConfigActivatyInterface>},
    {207, &make<JN_WorldKingInterface>},
    {206, &make<JN_3v3MatchInterface>},
};

/// The feature singletons that live as long as one login's registry.
void teardown()
{
    JN_RechargeSystem::destroyInstance();
    JN_FunctionRule::destroyInstance();
}

}  // namespace

void install() { JN_FunctionManager::setCatalog(kMakers, std::size(kMakers), &teardown); }

}  // namespace FeatureCatalog
