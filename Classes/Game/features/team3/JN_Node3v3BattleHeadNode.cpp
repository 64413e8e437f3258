/*
 * Shows one team as a row of up to three role icons and marks the fallen ones. The two row classes
 * share this code and differ here in the layout they pass to createRow. initWithLayout fits the
 * row to its drawn parts, setData keeps the members and rebuilds the icons through onResetWnd, and
 * setHeadDeadByIndex finds those icons by tag, so marking has to follow setData.
 */
#include "features/team3/JN_Node3v3BattleHeadNode.h"

#include <algorithm>
#include <cstdio>

#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "features/team3/JN_3v3MatchInterface.h"
#include "model/team3/JN_3v3MatchMember.h"
#include "features/team3/JN_3v3RoleIconUnit.h"

JN_Node3v3BattleHeadNode* JN_Node3v3BattleHeadNode::create(engine::CCArray* members)
{
    return createRow<JN_Node3v3BattleHeadNode>(members, kLayout);
}

JN_Node3v3BattleOtherHeadNode* JN_Node3v3BattleOtherHeadNode::create(engine::CCArray* members)
{
    return createRow<JN_Node3v3BattleOtherHeadNode>(members, kLayout);
}

JN_Node3v3BattleHeadNode::~JN_Node3v3BattleHeadNode()
{
    if (m_pMembers) m_pMembers->release();
    releaseMember(m_pNodeShowTitle);
    for (engine::CCNode*& holder : m_pNode) releaseMember(holder);
}

bool JN_Node3v3BattleHeadNode::initWithLayout(const char* layout)
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(layout);
    if (!root) return false;
    // The row spans what its layout draws round the layout's origin (its
    // ground and heads), not the whole screen: the two rows of a battle lie
    // side by side, neither over the other. The layout's origin stays where
    // the row is placed.
    engine::CCRect area;
    // Stays true until a part with a real size is found. The first such box is taken as it is,
    // since joining it to the empty area would wrongly pull in the point (0, 0).
    bool first = true;
    engine::CCArray* parts = root->getChildren();
    for (unsigned int i = 0; parts && i < parts->count(); ++i) {
        const engine::CCRect box = static_cast<engine::CCNode*>(parts->objectAtIndex(i))->boundingBox();
        if (box.size.width <= 0 || box.size.height <= 0) continue;
        if (first) {
            area = box;
            first = false;
            continue;
        }
        const float left = std::min(area.getMinX(), box.getMinX());
        const float bottom = std::min(area.getMinY(), box.getMinY());
        // Joins two boxes into the smallest one round both. A 200x40 box at (-100, -20) and an
        // 80x50 box at (60, -10) give 240x60 at (-100, -20).
        area = engine::CCRect(left, bottom, std::max(area.getMaxX(), box.getMaxX()) - left,
                              std::max(area.getMaxY(), box.getMaxY()) - bottom);
    }
    if (!first) {
        setContentSize(area.size);
        // In that example the layout moves by (100, 20), so its drawn parts start at the row's
        // corner.
        root->setPosition(engine::CCPoint(-area.origin.x, -area.origin.y));
        ignoreAnchorPointForPosition(false);
        // The anchor is the layout's origin as a share of the size: 100/240 and 20/60. Layers
        // ignore their anchor by default, hence the call above. Neither size can be zero, as empty
        // boxes were skipped.
        setAnchorPoint(engine::CCPoint(-area.origin.x / area.size.width, -area.origin.y / area.size.height));
    }
    addChild(root);
    return true;
}

void JN_Node3v3BattleHeadNode::setData(engine::CCArray* members)
{
    // Retained before the old list is released, so setting the same list again is harmless.
    if (members) members->retain();
    if (m_pMembers) m_pMembers->release();
    m_pMembers = members;
    onResetWnd();
}

void JN_Node3v3BattleHeadNode::onResetWnd()
{
    if (m_pNodeShowTitle) m_pNodeShowTitle->setVisible(true);
    // The icons come from the registry's 3v3 interface; without one the row stays empty.
    JN_3v3MatchInterface* factory = JN_3v3MatchInterface::current();
    const unsigned int shown = m_pMembers && factory ? std::min(m_pMembers->count(), 3u) : 0;
    for (unsigned int i = 0; i < shown; ++i) {
        auto* member = dynamic_cast<JN_3v3MatchMember*>(m_pMembers->objectAtIndex(i));
        if (!member || !m_pNode[i]) continue;
        // The old icon goes first, so a refresh leaves one icon per holder and clears its fallen
        // mark.
        m_pNode[i]->removeAllChildrenWithCleanup(true);
        JN_3v3RoleIconUnit* icon = factory->createRoleIconUnit(kShowModelOrder, member, false, static_cast<int>(i) + 1);
        if (!icon) continue;
        m_pNode[i]->addChild(icon, 0, kIconTag);
    }
}

// Marks positions 0 to `last`: 1 marks the first two heads, -1 none. It never raises a head again;
// only a refresh with new icons does.
void JN_Node3v3BattleHeadNode::setHeadDeadByIndex(int last)
{
    const int shown = m_pMembers ? static_cast<int>(std::min(m_pMembers->count(), 3u)) : 0;
    for (int i = 0; i < shown && i <= last; ++i) {
        if (!m_pNode[i]) continue;
        if (auto* icon = dynamic_cast<JN_3v3RoleIconUnit*>(m_pNode[i]->getChildByTag(kIconTag))) icon->setDead();
    }
}

void JN_Node3v3BattleHeadNode::setShowTitle(bool show)
{
    if (m_pNodeShowTitle) m_pNodeShowTitle->setVisible(show);
}

engine::CCNode* JN_Node3v3BattleHeadNode::getHolder(int position) const
{
    return position >= 0 && position < 3 ? m_pNode[position] : nullptr;
}

// The base class is asked first, then the title, then the holders "m_pNode0" to "m_pNode2", whose
// number is the member's position.
bool JN_Node3v3BattleHeadNode::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                         engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || !name) return false;
    if (bindMember(name, "m_pNodeShowTitle", node, m_pNodeShowTitle)) return true;
    char expected[32];
    for (int i = 0; i < 3; ++i) {
        std::snprintf(expected, sizeof expected, "m_pNode%d", i);
        if (bindMember(name, expected, node, m_pNode[i])) return true;
    }
    return false;
}
