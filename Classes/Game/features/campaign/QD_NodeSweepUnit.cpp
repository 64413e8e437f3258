/*
 * Fills one row of a sweep's result list from a reward record. The layout is read first and binds
 * the labels by name, then init writes the title, amounts and drops into whichever labels were
 * found. Without a reward init stops after the layout, which is enough for getUnitSize.
 */
#include "features/campaign/QD_NodeSweepUnit.h"

#include <cstdio>
#include <string>

#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/GerTemplete.h"
#include "model/player/ItemManager.h"
#include "model/player/ItemTemplete.h"
#include "model/player/QD_GerManager.h"

QD_NodeSweepUnit* QD_NodeSweepUnit::create(const p_reward* reward, int index)
{
    auto* row = new QD_NodeSweepUnit();
    if (!row->init(reward, index)) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_NodeSweepUnit::~QD_NodeSweepUnit()
{
    releaseMember(m_pNodeSize);
    releaseMember(m_pExp);
    releaseMember(m_pCoin);
    for (engine::CCLabelTTF*& label : m_pItem) releaseMember(label);
    releaseMember(m_pFightNum);
    releaseMember(m_pNodeWin);
    releaseMember(m_pNodeFail);
}

bool QD_NodeSweepUnit::init(const p_reward* reward, int index)
{
    if (!engine::CCNode::init()) return false;
    engine::CCNode* root = readLayout("ccbfiles/obj_sweep_crusadelist.ccbi", this);
    if (!root) return false;
    addChild(root);
    if (!reward) return true;

    char text[256];
    // Runs are counted from 0 but shown from 1, so index 0 gives "第1次冒险".
    std::snprintf(text, sizeof text, "第%d次冒险", index + 1);
    if (m_pFightNum) m_pFightNum->setString(text);
    std::snprintf(text, sizeof text, "%u", reward->roleExp);
    if (m_pExp) m_pExp->setString(text);
    std::snprintf(text, sizeof text, "%u", reward->coin);
    if (m_pCoin) m_pCoin->setString(text);
    // The outcome is judged by the role experience alone: above 0 shows the win node, 0 the fail
    // node.
    if (m_pNodeWin) m_pNodeWin->setVisible(reward->roleExp > 0);
    if (m_pNodeFail) m_pNodeFail->setVisible(reward->roleExp == 0);

    int i = 0;
    // Two drops fill labels 0 and 1; of eight drops the last two are not shown. A missing label
    // uses up its drop, so later drops keep their places.
    for (const p_drop* drop = reward->drops; drop && i < kDropLabels; drop = drop->next, ++i) {
        engine::CCLabelTTF* label = m_pItem[i];
        if (!label) continue;
        int star = 0;
        std::string name;
        // A count below 1 marks a general (the wire's 0xFFFF read signed).
        if (static_cast<int16_t>(drop->count) < 1) {
            name = QD_GerManager::getInstance()->getGerRealName(drop->typeId, drop->rank) + "x1";
            if (GerTemplete* t = QD_GerManager::getInstance()->getGerTempleteByID(drop->typeId)) star = t->getGerStar();
        } else {
            // An item without a template shows just its count, such as "x3", and is coloured as
            // star 0.
            ItemTemplete* t = ItemManager::getInstance()->getItemTempleteByID(drop->typeId);
            name = (t ? t->getName() : std::string()) + "x" + std::to_string(drop->count);
            if (t) star = t->getItemStar();
        }
        label->setString(name.c_str());
        NSGameHelper::setColorByStar(label, star);
        label->setVisible(true);
    }
    // Goes on from the first label without a drop and hides the rest.
    for (; i < kDropLabels; ++i)
        if (m_pItem[i]) m_pItem[i]->setVisible(false);
    return true;
}

engine::CCSize QD_NodeSweepUnit::getUnitSize() const
{
    return m_pNodeSize ? m_pNodeSize->getContentSize() : engine::CCSize(0, 0);
}

bool QD_NodeSweepUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* member, engine::CCNode* node)
{
    if (target != this) return false;
    char name[32];
    for (int i = 0; i < kDropLabels; ++i) {
        // Builds "m_pItem0" to "m_pItem5" and compares each with the layout's name before the
        // single members are tried.
        std::snprintf(name, sizeof name, "m_pItem%d", i);
        if (bindMember(member, name, node, m_pItem[i])) return true;
    }
    return bindMember(member, "m_pNodeSize", node, m_pNodeSize) || bindMember(member, "m_pExp", node, m_pExp)
           || bindMember(member, "m_pCoin", node, m_pCoin) || bindMember(member, "m_pFightNum", node, m_pFightNum)
           || bindMember(member, "m_pNodeWin", node, m_pNodeWin) || bindMember(member, "m_pNodeFail", node, m_pNodeFail);
}
