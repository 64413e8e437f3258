/*
 * Pairs values the caller saved before a level gain with the ones the role and team singletons
 * hold now, and writes both into the panel's labels. bind() collects the nodes by member name,
 * fill() writes to them and release() lets them go. The role record must already hold the new
 * level when fill() runs, since the "now" side is read from it.
 */
#include "ui/widgets/detail/RoleLevelPanel.h"

#include <cstdio>

#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/main/JN_FunctionConfigure.h"
#include "model/player/QD_RoleData.h"
#include "model/player/QD_TitleManager.h"
#include "model/player/QD_TitleTemplete.h"
#include "model/player/QD_TeamData.h"
#include "ui/widgets/NodeText.h"

namespace playerpanel {
namespace {

constexpr unsigned short kExplorationFunction = 304;

// The format must hold exactly one %lld, because the value is passed as a long long; int arguments
// widen to it at the call.
void setNumber(engine::CCLabelTTF* label, const char* format, long long value)
{
    if (!label) return;
    char text[160];
    std::snprintf(text, sizeof text, format, value);
    label->setString(text);
}

}  // namespace

bool RoleLevelPanel::bind(const char* member, engine::CCNode* node)
{
    // The chain stops at the first call that answers true; a name that matches none gives false.
    return bindMember(member, "m_pPreLevel", node, preLevel) || bindMember(member, "m_pNowLevel", node, nowLevel)
           || bindMember(member, "m_pPreEngery", node, preEnergy)
           || bindMember(member, "m_pNextEngery", node, nextEnergy)
           || bindMember(member, "m_pPreDistime", node, preDiscovery)
           || bindMember(member, "m_pNowDistime", node, nowDiscovery)
           || bindMember(member, "NodeDisTime", node, nodeDiscovery)
           || bindMember(member, "m_pNodeLimit", node, nodeLimit)
           || bindMember(member, "m_pPreLimitGer", node, preLimit) || bindMember(member, "m_pLimitGer", node, limit)
           || bindMember(member, "m_pNodeTitle", node, nodeTitle)
           || bindMember(member, "m_pTitleDetail", node, titleDetail)
           || bindMember(member, "m_pTitleNeed", node, titleNeed);
}

void RoleLevelPanel::release()
{
    releaseMember(preLevel);
    releaseMember(nowLevel);
    releaseMember(preEnergy);
    releaseMember(nextEnergy);
    releaseMember(preDiscovery);
    releaseMember(nowDiscovery);
    releaseMember(nodeDiscovery);
    releaseMember(nodeLimit);
    releaseMember(preLimit);
    releaseMember(limit);
    releaseMember(nodeTitle);
    releaseMember(titleDetail);
    releaseMember(titleNeed);
}

void RoleLevelPanel::fill(int levelBefore, int energyBefore, int discoveryBefore, TitleHint hint) const
{
    QD_RoleData* role = QD_RoleData::getInstance();
    const int level = role->getLevel();
    setNumber(preLevel, "%lld", levelBefore);
    setNumber(nowLevel, "%lld", level);
    setNumber(preEnergy, "%lld", energyBefore);
    setNumber(nextEnergy, "%lld", role->getEnergy());
    setNumber(preDiscovery, "%lld", discoveryBefore);
    setNumber(nowDiscovery, "%lld", role->getDiscoveryTimes());
    nodetext::show(nodeDiscovery, level >= JN_FunctionConfigure::getInstance()->getFunctionLimitLevel(kExplorationFunction));

    // The old limit is worked out from the level passed in, the new one is the team's current
    // limit. Equal limits, say 5 and 5, hide the row.
    const int limitBefore = QD_TeamData::getLimitGerByLevel(levelBefore);
    const int limitNow = QD_TeamData::getInstance()->getLimitGer();
    setNumber(preLimit, "%lld", limitBefore);
    setNumber(limit, "%lld", limitNow);
    nodetext::show(nodeLimit, limitBefore != limitNow);

    // Hidden first, so the early returns below and a failed comparison leave no hint from an
    // earlier fill.
    nodetext::show(nodeTitle, false);
    QD_TitleTemplete* title = QD_TitleManager::getInstance()->getTitleByID(role->getTitle());
    if (!title) return;
    // The first title asks for no level: there is nothing to reach, and the
    // hint would name level 0.
    const int need = title->getLeveLNeed();
    if (need <= 0) return;
    // With need 20, level 25 passes only kLevelReachesNeed, level 15 only kNeedReachesLevel, and
    // level 20 passes both.
    if (hint == TitleHint::kLevelReachesNeed ? level >= need : need >= level) {
        nodetext::show(nodeTitle, true);
        setNumber(titleDetail, "已经达到升级到[王(lv.%lld)]的等级需求", need);
        setNumber(titleNeed, "需要精灵榜排名达到：%lld以上", title->getRankNeed());
    }
}

}  // namespace playerpanel
