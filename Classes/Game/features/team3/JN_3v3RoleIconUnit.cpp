/*
 * Shows one 3v3 member as a small head icon in one of two looks, chosen by the ShowModel passed to
 * setData. init binds the layout and puts the icon into its blank state; setData stores the member
 * with its look and calls onResetWnd to redraw. setDead can then mark the icon as beaten without
 * new data. A tap leads to a request for the member's line-up, and just in the look that shows the
 * name.
 */
#include "features/team3/JN_3v3RoleIconUnit.h"

#include <cstring>
#include <string>

#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "model/base/QD_Message.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "model/player/QD_TeamData.h"
#include "model/team3/JN_3v3MatchMember.h"

JN_3v3RoleIconUnit* JN_3v3RoleIconUnit::create() { return createWithInit<JN_3v3RoleIconUnit>(); }

JN_3v3RoleIconUnit::~JN_3v3RoleIconUnit()
{
    // Each bound node and the member hold a reference that ends here; after a failed init some of
    // these are still null.
    if (m_pMember) m_pMember->release();
    releaseMember(size);
    releaseMember(m_pSpriteHead);
    releaseMember(m_pTTFLevel);
    releaseMember(m_pNodeDead);
    releaseMember(m_pNodeOrder);
    releaseMember(m_pTTFOrder);
    releaseMember(m_pTTFName);
    releaseMember(m_pNodeName);
}

bool JN_3v3RoleIconUnit::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Takes over the size of the layout's size node, so that code placing the icon can measure the
    // icon itself.
    if (size) setContentSize(size->getContentSize());
    // With no member yet, this hides just the dead mark and the position number.
    onResetWnd();
    return true;
}

void JN_3v3RoleIconUnit::setData(ShowModel model, JN_3v3MatchMember* member, bool flag, int order)
{
    // The new member is retained before the old one is released, so passing the same member again,
    // for instance with another look, does not free it.
    if (member) member->retain();
    if (m_pMember) m_pMember->release();
    m_pMember = member;
    m_eModel = model;
    m_bFlag = flag;
    m_nOrder = order;
    onResetWnd();
}

void JN_3v3RoleIconUnit::onResetWnd()
{
    if (m_pNodeDead) m_pNodeDead->setVisible(false);
    if (m_pNodeOrder) m_pNodeOrder->setVisible(false);
    if (!m_pMember) return;
    if (m_pSpriteHead)
        NSGameHelper::setRoleIcon(m_pSpriteHead, m_pMember->getIsMale(), m_pMember->getHead(), m_pMember->getTitle());
    if (m_pTTFLevel) m_pTTFLevel->setString(std::to_string(m_pMember->getLevel()).c_str());
    if (m_pTTFName) m_pTTFName->setString(m_pMember->getRoleName().c_str());
    // Shown again here because an earlier refresh in the order look may have hidden it.
    if (m_pNodeName) m_pNodeName->setVisible(true);
    // The name look ends here and ignores both flag and order. In the order look, a member with
    // flag true and order 2 gets the dead mark, a tinted head and the number "2", and its name is
    // hidden.
    if (m_eModel != kShowModelOrder) return;
    if (m_bFlag) {
        if (m_pNodeDead) m_pNodeDead->setVisible(true);
        if (m_pSpriteHead) m_pSpriteHead->setColor(engine::ccColor3B{195, 200, 206});
    }
    if (m_pNodeOrder) m_pNodeOrder->setVisible(true);
    if (m_pTTFOrder) m_pTTFOrder->setString(std::to_string(m_nOrder).c_str());
    if (m_pNodeName) m_pNodeName->setVisible(false);
}

// Works in both looks but leaves m_bFlag as it is, so a later refresh decides about the dead mark
// afresh. Call it after setData. Its grey is darker than the tint used for the flag.
void JN_3v3RoleIconUnit::setDead()
{
    if (m_pNodeDead) m_pNodeDead->setVisible(true);
    if (m_pSpriteHead) m_pSpriteHead->setColor(engine::ccColor3B{109, 109, 109});
}

void JN_3v3RoleIconUnit::onRoleInfoClicked(engine::CCObject*)
{
    // Icons showing a position number do not react to taps.
    if (!m_pMember || m_eModel != kShowModelName) return;
    if (m_pMember->getRoleID() == static_cast<uint32_t>(QD_RoleData::getInstance()->getUID())) {
        QD_Message::sharedQD_Message()->showMessage("不能对比自己");
        return;
    }
    QD_TeamData::getInstance()->cs_ger_view_other(m_pMember->getRoleID(), 0);
}

bool JN_3v3RoleIconUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // Names known to the base class are handled there first; the rest are tried in turn until one
    // binds.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "size", node, size) || bindMember(name, "m_pSpriteHead", node, m_pSpriteHead)
           || bindMember(name, "m_pTTFLevel", node, m_pTTFLevel) || bindMember(name, "m_pNodeDead", node, m_pNodeDead)
           || bindMember(name, "m_pNodeOrder", node, m_pNodeOrder) || bindMember(name, "m_pTTFOrder", node, m_pTTFOrder)
           || bindMember(name, "m_pTTFName", node, m_pTTFName) || bindMember(name, "m_pNodeName", node, m_pNodeName);
}

engine::CallFuncOSelector JN_3v3RoleIconUnit::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name)
{
    // A null name is refused before strcmp, which needs a real string.
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onRoleInfoClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_3v3RoleIconUnit::onRoleInfoClicked);
    return nullptr;
}
