/*
 * Builds one row of the rank list and fills it from a record. init() loads the layout, which binds
 * the labels and the board by name; setData() then writes the texts and tints the board if the
 * record carries the player's name. The bound nodes may be absent from the layout, so they are
 * tested before use. setData() does not undo an earlier tint or restore skipped scores, so a row
 * should be given one record only.
 */
#include "features/arena/QD_LayerKingRankUnit.h"

#include <string>
#include <vector>

#include "GUI/CCControlExtension/CCScale9Sprite.h"
#include "model/arena/QD_KingData.h"
#include "cocoa/CCArray.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"

namespace {

constexpr const char* kKingRankUnitLayout = "ccbfiles/obj_king_rank_unit.ccbi";
const engine::ccColor3B kOwnRow{0, 255, 0};

/// The nine-slice sprite keeps a colour it does not pass to its slices once
/// they are made: the board is tinted, and so is every slice under it.
void tintBoard(engine::extension::CCScale9Sprite* board, const engine::ccColor3B& colour)
{
    board->setColor(colour);
    // The tree is walked with an explicit stack: a node is taken off and its children are pushed,
    // so sprites at any depth are reached.
    std::vector<engine::CCNode*> pending{board};
    while (!pending.empty()) {
        engine::CCNode* node = pending.back();
        pending.pop_back();
        engine::CCArray* children = node->getChildren();
        // getChildren() may be null for a node without children, which the loop condition covers.
        for (unsigned int i = 0; children && i < children->count(); ++i) {
            auto* child = static_cast<engine::CCNode*>(children->objectAtIndex(i));
            if (auto* slice = dynamic_cast<engine::CCSprite*>(child)) slice->setColor(colour);
            pending.push_back(child);
        }
    }
}

}  // namespace

QD_LayerKingRankUnit* QD_LayerKingRankUnit::create() { return createWithInit<QD_LayerKingRankUnit>(); }

QD_LayerKingRankUnit::~QD_LayerKingRankUnit()
{
    releaseMember(m_pCellSize);
    releaseMember(m_pLevel);
    for (auto*& item : m_pItem) releaseMember(item);
    releaseMember(m_pName);
    releaseMember(m_pBoard);
}

bool QD_LayerKingRankUnit::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kKingRankUnitLayout);
    if (!root) return false;
    addChild(root);
    // The board's own colour is applied again only to carry it down to the slices.
    if (m_pBoard) tintBoard(m_pBoard, m_pBoard->getColor());
    return true;
}

bool QD_LayerKingRankUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                      engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    return bindMember(name, "cellSize", node, m_pCellSize) || bindMember(name, "m_pLevel", node, m_pLevel)
           || bindMember(name, "m_pItem0", node, m_pItem[0]) || bindMember(name, "m_pItem1", node, m_pItem[1])
           || bindMember(name, "m_pItem2", node, m_pItem[2]) || bindMember(name, "m_pItem3", node, m_pItem[3])
           || bindMember(name, "m_pName", node, m_pName) || bindMember(name, "m_pBoard", node, m_pBoard);
}

engine::CCSize QD_LayerKingRankUnit::getUnitSize() const
{
    // Without a "cellSize" node the size is zero.
    return m_pCellSize ? m_pCellSize->getContentSize() : engine::CCSize();
}

void QD_LayerKingRankUnit::setData(const QD_KingRankUnit* row, unsigned int index)
{
    if (!row) return;
    if (m_pName) m_pName->setString(row->name.c_str());
    // The player's row is recognised by name alone.
    if (m_pBoard && row->name == QD_RoleData::getInstance()->getName()) tintBoard(m_pBoard, kOwnRow);
    // Index 0 is shown as "1". The index is widened before the addition, so where unsigned long is
    // the larger type the highest index does not wrap to 0.
    if (m_pLevel) m_pLevel->setString(std::to_string(static_cast<unsigned long>(index) + 1).c_str());
    if (m_pItem[3]) m_pItem[3]->setString(std::to_string(row->getToatlScore()).c_str());
    const int16_t scores[] = {row->getScore1(), row->getScore2(), row->getScore3()};
    // The loop covers the three rounds only, since m_pItem[3] holds the total written above.
    // Scores of 5, 0 and 3 write the first and third labels and leave the second alone.
    for (int i = 0; i < 3; ++i)
        if (m_pItem[i] && scores[i] >= 1) m_pItem[i]->setString(std::to_string(scores[i]).c_str());
}
