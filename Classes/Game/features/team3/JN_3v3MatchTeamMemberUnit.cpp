/*
 * Fills and runs the cell that shows one member of a 3v3 team, in an own-side and an opposing-side
 * look. Creation goes through init to the layout named by the class, whose named nodes are bound
 * to fields; setData then stores a member and refreshes the cell from it. The position picture
 * comes from the current match interface's configuration, so it depends on shared state outside
 * the cell. A tap ends either in a toast or in a request for the other player's line-up.
 */
#include "features/team3/JN_3v3MatchTeamMemberUnit.h"

#include <cstring>
#include <string>

#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "menu_nodes/CCMenu.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "model/player/QD_TeamData.h"
#include "model/team3/JN_3v3MatchConfig.h"
#include "features/team3/JN_3v3MatchInterface.h"
#include "model/team3/JN_3v3MatchMember.h"
#include "model/team3/JN_Data3v3File.h"

namespace {

// Applied when the member's name equals the logged-in role's name.
const engine::ccColor3B kOwnNameColour = {0, 250, 124};

}  // namespace

JN_3v3MatchTeamMemberUnit* JN_3v3MatchTeamMemberUnit::create()
{
    return createWithInit<JN_3v3MatchTeamMemberUnit>();
}

JN_3v3MatchOtherTeamMemberUnit* JN_3v3MatchOtherTeamMemberUnit::create()
{
    return createWithInit<JN_3v3MatchOtherTeamMemberUnit>();
}

JN_3v3MatchTeamMemberUnit::~JN_3v3MatchTeamMemberUnit()
{
    // Gives back the reference taken in setData; the bound nodes below are fields the cell retains
    // itself, apart from their place in the node tree.
    if (m_pMember) m_pMember->release();
    releaseMember(m_pSpriteRoleIcon);
    releaseMember(m_pTTFRoleLevel);
    releaseMember(m_pSpriteOrder);
    releaseMember(m_pTTFMemberName);
    releaseMember(m_pTTFPower);
    releaseMember(m_pNodeDead);
    releaseMember(m_pNodeSurvival);
}

bool JN_3v3MatchTeamMemberUnit::init() { return initWithLayout(kLayout); }

// kLayout is a static constant and cannot be overridden, so this override is what makes the
// opposing cell read its own layout; everything else in the set-up is shared.
bool JN_3v3MatchOtherTeamMemberUnit::init() { return initWithLayout(kLayout); }

bool JN_3v3MatchTeamMemberUnit::initWithLayout(const char* layout)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(layout);
    if (!root) return false;
    addChild(root);
    // The call is virtual, but no member has been set yet, so it returns at once and the cell
    // keeps the layout's own texts until setData.
    onResetWnd();
    return true;
}

void JN_3v3MatchTeamMemberUnit::setData(JN_3v3MatchMember* member, int order, bool flag)
{
    // Retain comes before release so that passing the member already held cannot destroy it in
    // between. A null member clears the field, and the refresh then leaves the old texts standing.
    if (member) member->retain();
    if (m_pMember) m_pMember->release();
    m_pMember = member;
    m_nOrder = order;
    m_bFlag = flag;
    onResetWnd();
}

void JN_3v3MatchTeamMemberUnit::onResetWnd()
{
    if (!m_pMember) return;
    setOrder(m_nOrder);
    if (m_pTTFMemberName) {
        m_pTTFMemberName->setString(m_pMember->getRoleName().c_str());
        if (m_pMember->getRoleName() == QD_RoleData::getInstance()->getName())
            m_pTTFMemberName->setColor(kOwnNameColour);
    }
    if (m_pTTFPower) m_pTTFPower->setString(std::to_string(m_pMember->getFightPower()).c_str());
    if (m_pTTFRoleLevel) m_pTTFRoleLevel->setString(std::to_string(m_pMember->getLevel()).c_str());
    if (m_pSpriteRoleIcon)
        NSGameHelper::setRoleIcon(m_pSpriteRoleIcon, m_pMember->getIsMale(), m_pMember->getHead(),
                                  m_pMember->getTitle());
    // Each refresh with a member hides both marks, so setDead has to be called after setData or
    // its result is lost.
    if (m_pNodeDead) m_pNodeDead->setVisible(false);
    if (m_pNodeSurvival) m_pNodeSurvival->setVisible(false);
}

void JN_3v3MatchOtherTeamMemberUnit::onResetWnd()
{
    JN_3v3MatchTeamMemberUnit::onResetWnd();
    if (m_pMember && m_pTTFMemberName) m_pTTFMemberName->setString(m_pMember->getRoleName().c_str());
}

// The number is stored before any early return, so a later onResetWnd tries again with it, for
// instance once a configuration is there.
void JN_3v3MatchTeamMemberUnit::setOrder(int order)
{
    m_nOrder = order;
    JN_3v3MatchInterface* match = JN_3v3MatchInterface::current();
    JN_3v3MatchConfig* config = match ? match->getConfig() : nullptr;
    if (!config) {
        if (m_pSpriteOrder) m_pSpriteOrder->setVisible(false);
        return;
    }
    // A negative number must stop here: cast to unsigned, -1 would become 4294967295 and be
    // searched for as a row number. Zero passes and is looked up like the others.
    if (order < 0) return;
    JN_Data3v3File* row = JN_3v3MatchConfig::firstNumbered(config->getOrderList(), static_cast<unsigned int>(order));
    if (!row || !m_pSpriteOrder) return;
    config->readOrderResule();
    NSGameHelper::setSpriteFrameWithFrameCache(m_pSpriteOrder, row->getFileName().c_str());
}

void JN_3v3MatchTeamMemberUnit::setDead(bool dead)
{
    if (dead && m_pNodeDead) m_pNodeDead->setVisible(true);
    if (!dead && m_pNodeSurvival) m_pNodeSurvival->setVisible(true);
}

void JN_3v3MatchTeamMemberUnit::onRoleInfoClicked(engine::CCObject*)
{
    if (!m_pMember || !m_bFlag) return;
    // Own role is told by id here, unlike the name colour, which compares names. The cast brings
    // the id to the unsigned type of getRoleID.
    if (m_pMember->getRoleID() == static_cast<uint32_t>(QD_RoleData::getInstance()->getUID())) {
        QD_Message::sharedQD_Message()->showMessage("不能对比自己");
        return;
    }
    QD_TeamData::getInstance()->cs_team_view_other(m_pMember->getRoleID());
}

bool JN_3v3MatchTeamMemberUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                          engine::CCNode* node)
{
    // The base class gets the first chance at a name; only names it declines are compared with the
    // cell's own.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (std::strcmp(name, "m_pbtInfo") == 0) {
        // The info button lets drags of the cell through; it is not kept.
        if (auto* menu = dynamic_cast<engine::CCMenu*>(node)) menu->setSwallowsTouches(false);
        return true;
    }
    // The chain stops at the first name that matches; a name none of them knows yields false,
    // which reports it as not taken here.
    return bindMember(name, "m_pSpriteRoleIcon", node, m_pSpriteRoleIcon)
           || bindMember(name, "m_pTTFRoleLevel", node, m_pTTFRoleLevel)
           || bindMember(name, "m_pSpriteOrder", node, m_pSpriteOrder)
           || bindMember(name, "m_pTTFMemberName", node, m_pTTFMemberName)
           || bindMember(name, "m_pTTFPower", node, m_pTTFPower) || bindMember(name, "m_pNodeDead", node, m_pNodeDead)
           || bindMember(name, "m_pNodeSurvival", node, m_pNodeSurvival);
}

engine::CallFuncOSelector JN_3v3MatchTeamMemberUnit::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                    const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onRoleInfoClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_3v3MatchTeamMemberUnit::onRoleInfoClicked);
    return nullptr;
}
