/*
 * Supplies the feature registry with a table that pairs function type numbers with functions
 * creating the matching interface, and with a clean-up function for two further singletons. Only
 * install is reachable from outside; it hands over pointers and creates no interface itself. The
 * registry calls the makers later, in row order, so moving a row changes the order in which
 * features are created and register for their replies.
 */
#include "shell/main/FeatureCatalog.h"

#include <iterator>

#include "features/arena/JN_Championship.h"
#include "features/race/JN_PerfectRaceInterface.h"
#include "features/endless/JN_AbssyInterface.h"
#include "features/raid/JN_LLTowerInterface.h"
#include "features/raid/JN_ResearchInstituteInterface.h"
#include "features/campaign/JN_AbsolvedInterface.h"
#include "features/campaign/JN_AdventureEntry.h"
#include "features/campaign/JN_FunctionBigWorldInterface.h"
#include "features/home/JN_HomeLandInterface.h"
#include "features/mail/JN_EmailInterface.h"
#include "features/main/JN_CommandHome.h"
#include "ui/widgets/JN_FunctionRule.h"
#include "ui/nav/JN_FunctionManager.h"
#include "features/shop/JN_CallShopInterface.h"
#include "features/shop/JN_ChargeInterface.h"
#include "features/compose/JN_ComposeInterface.h"
#include "features/bag/JN_EquipInterface.h"
#include "features/shop/JN_NormalShopInterface.h"
#include "features/bag/JN_PackageInterface.h"
#include "features/shop/JN_RechargeSystem.h"
#include "features/shop/JN_VipPackInterface.h"
#include "features/social/JN_CommandFriend.h"
#include "features/social/JN_FeedBackInterface.h"
#include "features/tasks/JN_AchievementInterface.h"
#include "features/activities/JN_ChangeCoinInterface.h"
#include "features/activities/JN_CommandActivaty.h"
#include "features/activities/JN_ConfigActivatyInterface.h"
#include "features/tasks/JN_DailyInterface.h"
#include "features/activities/JN_RecoveryEnergyInterface.h"
#include "features/activities/JN_SpriteKingInterface.h"
#include "features/activities/JN_SpriteRoomInterface.h"
#include "features/tasks/JN_TaskSystemInterface.h"
#include "features/team/JN_CommandFormation.h"
#include "features/team3/JN_3v3MatchInterface.h"
#include "features/worldking/JN_WorldKingInterface.h"

namespace FeatureCatalog {

namespace {

using NSGameFunction::CCFunctionInterface;

// Each instantiation is a plain function of the same signature, so its address fits a FeatureMaker
// row. The interface class must derive from CCFunctionInterface and be constructible without
// arguments. The object comes from a bare new, so whoever calls the maker takes ownership.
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
    // Neither singleton has a row in kMakers, so they are released by name here. Another singleton
    // tied to one login's registry belongs in this function as well.
    JN_RechargeSystem::destroyInstance();
    JN_FunctionRule::destroyInstance();
}

}  // namespace

// The table has static storage, so the pointer stays valid for the life of the program. std::size
// takes the length, now 32 rows, from the array, so a new row needs no other change here. Each
// type number stands in one row; keep it so, because features are looked up by that number.
void install() { JN_FunctionManager::setCatalog(kMakers, std::size(kMakers), &teardown); }

}  // namespace FeatureCatalog
