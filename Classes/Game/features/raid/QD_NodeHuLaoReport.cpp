/*
 * Shows a raid's damage ranking by copying the first entries of an event record into the labels of
 * a CCB layout. The raid index picks both the layout and the record. The layout is read with this
 * node as owner, so onAssignCCBMemberVariable binds the row members during init, before onResetWnd
 * writes to them. A member that the layout did not bind stays null and is skipped.
 */
#include "features/raid/QD_NodeHuLaoReport.h"

#include <cstdio>

#include "model/raid/detail/HarmText.h"
#include "cocoa/CCArray.h"
#include "model/raid/QD_EventData.h"
#include "model/raid/QD_EventHarm.h"
#include "model/raid/QD_EventManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"

QD_NodeHuLaoReport* QD_NodeHuLaoReport::create() { return create(0); }

QD_NodeHuLaoReport* QD_NodeHuLaoReport::create(int raidIndex)
{
    auto* node = new QD_NodeHuLaoReport();
    if (!node->init(raidIndex)) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

QD_NodeHuLaoReport::~QD_NodeHuLaoReport()
{
    for (int i = 0; i < kRows; ++i) {
        releaseMember(m_pUserName[i]);
        releaseMember(m_pAttack[i]);
        releaseMember(m_pSprite[i]);
    }
}

bool QD_NodeHuLaoReport::init(int raidIndex)
{
    if (!QD_LayerWindow::init()) return false;
    // Only 0 and 2 are kept, since the value later indexes the manager's event list; an argument
    // of 1, for example, becomes 0.
    m_nRaidIndex = raidIndex == 2 ? 2 : 0;
    engine::CCNode* root =
            readLayout(m_nRaidIndex == 2 ? "ccbfiles/gui_nanman_rank.ccbi" : "ccbfiles/gui_hulao_rank.ccbi", this);
    if (!root) return false;
    addChild(root);
    // Called directly so that the rows are filled before create returns; it has to follow
    // readLayout, which binds the labels.
    onResetWnd();
    return true;
}

void QD_NodeHuLaoReport::onResetWnd()
{
    auto* raid = static_cast<QD_EventData*>(
            QD_EventManager::getInstence()->getEvenlist()->objectAtIndex(static_cast<unsigned>(m_nRaidIndex)));
    engine::CCArray* harms = raid->getHarmList();
    const std::string self = QD_RoleData::getInstance()->getName();
    for (int i = 0; i < kRows; ++i) {
        // With fewer entries than rows, row is null for the rest and their labels are blanked:
        // four entries fill rows 0 to 3 and clear 4 to 9.
        auto* row = i < static_cast<int>(harms->count()) ? static_cast<QD_EventHarm*>(harms->objectAtIndex(i)) : nullptr;
        if (m_pUserName[i]) m_pUserName[i]->setString(row ? row->getName().c_str() : " ");
        if (m_pAttack[i])
            m_pAttack[i]->setString(row ? boss_detail::harmText(row->getHarm(), raid->getMaxHp()).c_str() : " ");
        if (row && m_pSprite[i] && row->getName() == self) m_pSprite[i]->setColor(engine::ccColor3B{0, 255, 0});
    }
}

bool QD_NodeHuLaoReport::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    char expected[32];
    // Member names carry the row number, so "m_pAttack3" binds slot 3; a name matching no row is
    // reported as unhandled.
    for (int i = 0; i < kRows; ++i) {
        std::snprintf(expected, sizeof expected, "m_pUserName%d", i);
        if (bindMember(name, expected, node, m_pUserName[i])) return true;
        std::snprintf(expected, sizeof expected, "m_pAttack%d", i);
        if (bindMember(name, expected, node, m_pAttack[i])) return true;
        std::snprintf(expected, sizeof expected, "m_pSprite%d", i);
        if (bindMember(name, expected, node, m_pSprite[i])) return true;
    }
    return false;
}
