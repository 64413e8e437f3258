/*
 * Fills one row with both sides of a match. init loads the layout, which binds the labels by name,
 * and then writes each side through the side-indexed label getters. The match is not kept, so
 * later changes to it need a new row.
 */
#include "features/championship/QD_NodeOnesEight.h"

#include <string>

#include "model/championship/QD_OnesData.h"
#include "features/championship/detail/OnesUi.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "ui/widgets/NodeText.h"

QD_NodeOnesEight* QD_NodeOnesEight::create(QD_OnesRec* match)
{
    auto* row = new QD_NodeOnesEight();
    if (!row->init(match)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_NodeOnesEight::~QD_NodeOnesEight()
{
    releaseMember(m_pCellSize);
    releaseMember(m_pRoleOne);
    releaseMember(m_pOnePower);
    releaseMember(m_pRoleTwo);
    releaseMember(m_pTwoPower);
    releaseMember(m_pOneScore);
    releaseMember(m_pTwoScore);
}

bool QD_NodeOnesEight::init(QD_OnesRec* match)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    // Without a match the labels keep the layout's own texts.
    if (!match) return true;
    for (int side = 0; side < 2; ++side) {
        const QD_OnesRole* role = side == 0 ? match->roleA : match->roleB;
        // Both role pointers must be set even when a side is undecided: an empty side is marked by
        // role id 0, not by a null pointer.
        if (role->getRoleID() == 0) {
            nodetext::setText(nameLabel(side), "--");
            nodetext::setText(powerLabel(side), "--");
            nodetext::setText(scoreLabel(side), "--");
            continue;
        }
        nodetext::setText(nameLabel(side), onesui::withServer(role->name, role->getServerID()));
        nodetext::setText(powerLabel(side), "战力值：" + std::to_string(role->getFightPower()));
        nodetext::setText(scoreLabel(side), std::to_string(role->getWinCount()));
    }
    return true;
}

bool QD_NodeOnesEight::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // The base window gets the first chance to bind a name; the ones below are tried only if it
    // declines.
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "cellSize", node, m_pCellSize) || bindMember(name, "m_pRoleOne", node, m_pRoleOne)
           || bindMember(name, "m_pOnePower", node, m_pOnePower) || bindMember(name, "m_pRoleTwo", node, m_pRoleTwo)
           || bindMember(name, "m_pTwoPower", node, m_pTwoPower) || bindMember(name, "m_pOneScore", node, m_pOneScore)
           || bindMember(name, "m_pTwoScore", node, m_pTwoScore);
}
