/*
 * Builds one row of the guess list from a bet record. create runs init, which loads the layout,
 * lets onAssignCCBMemberVariable bind the labels by name, and then writes the match, the chosen
 * player and the outcome. The record is only read during init and is not kept, so a later change
 * to it does not reach the row.
 */
#include "features/emperor/QD_NodeEmperorGuess.h"

#include <cstdio>

#include "model/arena/QD_EmperorData.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "ui/widgets/NodeText.h"
#include "label_nodes/CCLabelTTF.h"

QD_NodeEmperorGuess* QD_NodeEmperorGuess::create(engine::CCObject* record)
{
    auto* row = new QD_NodeEmperorGuess();
    if (!row->init(record)) {
        // Not yet autoreleased, so it is deleted directly; the destructor drops whatever labels
        // were bound before the failure.
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_NodeEmperorGuess::~QD_NodeEmperorGuess()
{
    releaseMember(m_pResult);
    releaseMember(m_pNodeSize);
    releaseMember(m_pBetInfo);
    releaseMember(m_pBetRole);
    releaseMember(m_pCoin);
    releaseMember(m_pLabelResult);
}

bool QD_NodeEmperorGuess::init(engine::CCObject* record)
{
    if (!engine::CCNode::init()) return false;
    engine::CCNode* root = readLayout(kLayout, this);
    if (!root) return false;
    addChild(root);
    auto* guess = dynamic_cast<QD_EmperorBetInfoData*>(record);
    // A null record or one of another class leaves the layout's own texts in place, and
    // getNodeSize still works.
    if (!guess) return true;
    const std::string match = guess->nameA + "  对阵  " + guess->nameB;
    nodetext::setText(m_pBetInfo, match.c_str());
    nodetext::setText(m_pBetRole, guess->betRoleName.c_str());
    // Right: the stake comes back doubled; wrong: half of it.
    char coins[48];
    switch (guess->getIsRight()) {
    case QD_EmperorBetInfoData::kRight:
        // The 64-bit factor keeps a large stake from wrapping: 3000000000 shows 6000000000, which
        // does not fit in 32 bits. A stake of 100 shows 200.
        std::snprintf(coins, sizeof coins, "金币*%llu", 2ull * guess->getBetMoney());
        nodetext::setText(m_pLabelResult, "获得");
        nodetext::setText(m_pResult, "正确");
        nodetext::setText(m_pCoin, coins);
        break;
    case QD_EmperorBetInfoData::kWrong:
        // Integer division drops the odd coin: a stake of 101 shows 50.
        std::snprintf(coins, sizeof coins, "金币*%u", guess->getBetMoney() / 2);
        nodetext::setText(m_pResult, "错误");
        nodetext::setText(m_pCoin, coins);
        nodetext::setText(m_pLabelResult, "返还");
        break;
    case QD_EmperorBetInfoData::kUndecided:
        nodetext::setText(m_pResult, "还没结束");
        // A space blanks the label, so no placeholder from the layout shows while the match is
        // open.
        nodetext::setText(m_pLabelResult, " ");
        nodetext::setText(m_pCoin, " ");
        break;
    default: break;
    }
    return true;
}

engine::CCSize QD_NodeEmperorGuess::getNodeSize() const
{
    return m_pNodeSize ? m_pNodeSize->getContentSize() : engine::CCSize();
}

bool QD_NodeEmperorGuess::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "m_pResult", node, m_pResult) || bindMember(name, "m_pNodeSize", node, m_pNodeSize) ||
           bindMember(name, "m_pBetInfo", node, m_pBetInfo) || bindMember(name, "m_pBetRole", node, m_pBetRole) ||
           bindMember(name, "m_pCoin", node, m_pCoin) || bindMember(name, "m_pLabelResult", node, m_pLabelResult);
}
