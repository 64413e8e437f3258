/*
 * Fills one ladder cell from a rank row and answers taps on its head. create loads the layout
 * through init, during which the layout's nodes are bound to the members, then stores the
 * interface and hands over the row; setData swaps the row and calls onResetWnd, which writes the
 * texts and picks the pictures from the interface's config. A node that the layout does not supply
 * stays null and is skipped.
 */
#include "features/team3/JN_3v3RankUnit.h"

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
#include "model/team3/JN_3v3MatchConfig.h"
#include "features/team3/JN_3v3MatchInterface.h"
#include "model/team3/JN_3v3RankMember.h"
#include "model/team3/JN_Data3v3File.h"

// The interface is checked before the row is set, because onResetWnd takes the config from it. On
// failure the reference from new is given back, so the destructor also has to cope with a cell
// whose nodes are partly bound or not bound at all.
JN_3v3RankUnit* JN_3v3RankUnit::create(JN_3v3MatchInterface* source, JN_3v3RankMember* row)
{
    auto* cell = new JN_3v3RankUnit();
    if (!cell->init() || !cell->setDataSource(source)) {
        cell->release();
        return nullptr;
    }
    cell->autorelease();
    cell->setData(row);
    return cell;
}

JN_3v3RankUnit::~JN_3v3RankUnit()
{
    // The row and the bound nodes each hold a reference that is given back here. The interface is
    // borrowed, so it is not released and has to outlive the cell's refreshes.
    if (m_pRow) m_pRow->release();
    releaseMember(m_pNodeSize);
    releaseMember(m_pSpriteHead);
    releaseMember(m_pSpriteLabel);
    releaseMember(m_pSpriteBackground);
    releaseMember(m_pTTFLevel);
    releaseMember(m_pTTFName);
    releaseMember(m_pTTFRank);
    releaseMember(m_pTTFPower);
    releaseMember(m_pTTFScore);
}

bool JN_3v3RankUnit::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    return true;
}

bool JN_3v3RankUnit::setDataSource(JN_3v3MatchInterface* source)
{
    m_pDataSource = source;
    return source != nullptr;
}

void JN_3v3RankUnit::setData(JN_3v3RankMember* row)
{
    // Retaining the new row before releasing the old one keeps the object alive when the same row
    // is set again. A null row drops the old one but leaves the cell's texts and pictures as they
    // were.
    if (row) row->retain();
    if (m_pRow) m_pRow->release();
    m_pRow = row;
    onResetWnd();
}

engine::CCSize JN_3v3RankUnit::getSize()
{
    static engine::CCSize size(-1, -1);
    // A negative width means not measured yet. A failed probe stores 0 by 0, which no longer
    // counts as negative, so later calls return that zero size without loading the layout again.
    if (size.width < 0) {
        auto* probe = new JN_3v3RankUnit();
        size = probe->init() && probe->m_pNodeSize ? probe->m_pNodeSize->getContentSize() : engine::CCSize(0, 0);
        probe->release();
    }
    return size;
}

void JN_3v3RankUnit::onResetWnd()
{
    if (!m_pRow) return;
    if (m_pSpriteHead) NSGameHelper::setRoleIcon(m_pSpriteHead, m_pRow->getIsMale(), m_pRow->getHead(), m_pRow->getTitle());
    if (m_pTTFName) m_pTTFName->setString(m_pRow->getRoleName().c_str());
    if (m_pTTFRank) m_pTTFRank->setString(std::to_string(m_pRow->getRank()).c_str());
    if (m_pTTFPower) m_pTTFPower->setString(std::to_string(m_pRow->getFightPower()).c_str());
    if (m_pTTFScore) m_pTTFScore->setString(std::to_string(m_pRow->getScore()).c_str());
    if (m_pTTFLevel) m_pTTFLevel->setString(std::to_string(m_pRow->getLevel()).c_str());
    // Hidden first, so that a cell refilled with another row does not keep the medal or mark of
    // the row before.
    if (m_pSpriteLabel) m_pSpriteLabel->setVisible(false);
    JN_3v3MatchConfig* config = m_pDataSource ? m_pDataSource->getConfig() : nullptr;
    // Without a config the texts above are already filled; the label stays hidden and the
    // background is left unchanged.
    if (!config) return;
    const unsigned int rank = m_pRow->getRank();
    // The label sprite serves two exclusive cases: a medal up to rank 3, the own row's mark from
    // rank 4. The player's own row at rank 2 thus shows medal 2, while at rank 5 it shows entry 11
    // over background 5.
    if (rank <= 3) {
        if (JN_Data3v3File* medal = JN_3v3MatchConfig::firstNumbered(config->getPileumList(), rank)) {
            config->readPileumResule();
            if (m_pSpriteLabel) {
                NSGameHelper::setSpriteFrameWithFrameCache(m_pSpriteLabel, medal->getFileName().c_str());
                m_pSpriteLabel->setVisible(true);
            }
        }
    }
    config->readBackgroundResule();
    if (JN_Data3v3File* background = JN_3v3MatchConfig::firstNumbered(config->getBackgroundList(), rank))
        if (m_pSpriteBackground)
            NSGameHelper::setSpriteFrameWithFrameCache(m_pSpriteBackground, background->getFileName().c_str());
    if (m_pRow->getRoleID() == static_cast<uint32_t>(QD_RoleData::getInstance()->getUID()) && rank >= 4) {
        if (JN_Data3v3File* mark = JN_3v3MatchConfig::firstNumbered(config->getPileumList(), kOwnRowMark))
            if (m_pSpriteLabel) {
                NSGameHelper::setSpriteFrame(m_pSpriteLabel, mark->getFileName().c_str());
                m_pSpriteLabel->setVisible(true);
            }
    }
}

void JN_3v3RankUnit::onRoleInfoClicked(engine::CCObject*)
{
    // The tag is a signed int; the cast brings back a role id above 2147483647 that was stored as
    // a negative number.
    const uint32_t roleId = static_cast<uint32_t>(getTag());
    if (roleId == static_cast<uint32_t>(QD_RoleData::getInstance()->getUID())) {
        QD_Message::sharedQD_Message()->showMessage("不能对比自己");
        return;
    }
    QD_TeamData::getInstance()->cs_ger_view_other(roleId, 0);
}

bool JN_3v3RankUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base class gets the first chance at a name. The chain below stops at the first binding
    // that succeeds, and a name outside it yields false.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "m_pNodeSize", node, m_pNodeSize) || bindMember(name, "m_pSpriteHead", node, m_pSpriteHead)
           || bindMember(name, "m_pSpriteLabel", node, m_pSpriteLabel)
           || bindMember(name, "m_pSpriteBackground", node, m_pSpriteBackground)
           || bindMember(name, "m_pTTFLevel", node, m_pTTFLevel) || bindMember(name, "m_pTTFName", node, m_pTTFName)
           || bindMember(name, "m_pTTFRank", node, m_pTTFRank) || bindMember(name, "m_pTTFPower", node, m_pTTFPower)
           || bindMember(name, "m_pTTFScore", node, m_pTTFScore);
}

// Matches the layout's callback name to the method; a changed name in either place leaves the head
// without its tap handler.
engine::CallFuncOSelector JN_3v3RankUnit::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onRoleInfoClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_3v3RankUnit::onRoleInfoClicked);
    return nullptr;
}
