/*
 * Shows one rank entry as a row whose layout depends on the rank. The init method picks and loads
 * the layout, which binds the labels and slots, then copies the entry and fills the nodes from
 * that copy through onResetWnd. Nodes that a layout lacks stay null and are skipped when the row
 * is filled.
 */
#include "features/treasurehouse/QD_NodeKingHouseRankUint.h"

#include <cstdio>
#include <vector>

#include "ui/frame/MemberBinding.h"
#include "model/base/NSGameHelper.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/player/QD_RewardData.h"
#include "sprite_nodes/CCSprite.h"

QD_NodeKingHouseRankUint* QD_NodeKingHouseRankUint::create(const p_treaHouse_ranker* ranker)
{
    auto* row = new QD_NodeKingHouseRankUint();
    if (!row->init(ranker)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_NodeKingHouseRankUint::~QD_NodeKingHouseRankUint()
{
    releaseMember(m_pNodeSize);
    releaseMember(ranknum);
    releaseMember(rolename);
    releaseMember(mark);
    for (int k = 0; k < kSlots; ++k) {
        releaseMember(m_pItemNames[k]);
        releaseMember(m_pItemIcons[k]);
        releaseMember(m_pRewardFrames[k]);
    }
}

std::string QD_NodeKingHouseRankUint::layoutFor(unsigned int rank)
{
    char path[64];
    // Rank 2 gives "ccbfiles/obj_kingstore_order02.ccbi"; rank 0 and ranks from 4 up share the 04
    // layout.
    if (rank >= 1 && rank <= 3) std::snprintf(path, sizeof path, "ccbfiles/obj_kingstore_order0%d.ccbi", rank);
    else std::snprintf(path, sizeof path, "ccbfiles/obj_kingstore_order04.ccbi");
    return path;
}

bool QD_NodeKingHouseRankUint::init(const p_treaHouse_ranker* ranker)
{
    if (!QD_LayerWindow::init() || !ranker) return false;
    m_layout = layoutFor(ranker->rank);
    engine::CCNode* root = loadResource(m_layout.c_str());
    if (!root) return false;
    addChild(root);
    // The copy lets onResetWnd run again after the caller's entry is gone: both the list and the
    // rank window pass the address of a local variable.
    m_pRanker = std::make_unique<p_treaHouse_ranker>(*ranker);
    onResetWnd();
    return true;
}

bool QD_NodeKingHouseRankUint::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                         engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    // The chain stops at the first name that matches. The last three handle the slot arrays, which
    // showSlot and onResetWnd read with the same index k.
    return bindMember(name, "m_pNodeSize", node, m_pNodeSize) || bindMember(name, "ranknum", node, ranknum) ||
           bindMember(name, "rolename", node, rolename) || bindMember(name, "mark", node, mark) ||
           bindNumbered(name, "itemname", node, m_pItemNames) || bindNumbered(name, "itemIcon", node, m_pItemIcons) ||
           bindNumbered(name, "reward_frame", node, m_pRewardFrames);
}

engine::CCSize QD_NodeKingHouseRankUint::getNodeSize() const
{
    // Without the size node the row counts as 0 by 0, and a list measured from it would put its
    // rows on one spot.
    return m_pNodeSize ? m_pNodeSize->getContentSize() : engine::CCSize(0, 0);
}

// Switches name, icon and frame together; k must be below kSlots, as it is not checked here.
void QD_NodeKingHouseRankUint::showSlot(int k, bool on)
{
    engine::CCNode* nodes[] = {m_pItemNames[k], m_pItemIcons[k], m_pRewardFrames[k]};
    for (engine::CCNode* node : nodes)
        if (node) node->setVisible(on);
}

void QD_NodeKingHouseRankUint::onResetWnd()
{
    // Nothing is written until init has stored the entry.
    if (!m_pRanker) return;
    char text[64];
    std::snprintf(text, sizeof text, "%d", m_pRanker->rank);
    if (ranknum) ranknum->setString(text);
    // A mark of 0 is shown as unknown, not as the number 0.
    if (m_pRanker->mark == 0) std::snprintf(text, sizeof text, "???");
    else std::snprintf(text, sizeof text, "%u", m_pRanker->mark);
    if (mark) mark->setString(text);
    if (rolename) rolename->setString(m_pRanker->name.empty() ? "???" : m_pRanker->name.c_str());

    std::vector<p_items> lines;
    // A failed read also clears the lines, so a partly filled result is not shown.
    if (!m_pRanker->reward || !m_pRanker->reward->getAllItemsDetail(lines)) lines.clear();
    // More than three lines: only the first is shown.
    const size_t shown = lines.size() > kSlots ? 1 : lines.size();
    for (int k = 0; k < kSlots; ++k) {
        // Two lines fill slots 0 and 1 and hide slot 2; five lines fill slot 0 alone.
        const bool on = static_cast<size_t>(k) < shown;
        showSlot(k, on);
        if (!on) continue;
        const p_items& line = lines[k];
        char name[160];
        // A line named "Gem" with the number 20 reads "Gem*20"; snprintf cuts longer text to 159
        // bytes.
        std::snprintf(name, sizeof name, "%s*%u", line.name.c_str(), line.num);
        if (m_pItemNames[k]) m_pItemNames[k]->setString(name);
        // Without a frame for the icon, the sprite keeps the picture it had.
        if (engine::CCSpriteFrame* frame = NSGameHelper::createSpriteFrame(line.icon.c_str()))
            if (m_pItemIcons[k]) m_pItemIcons[k]->setDisplayFrame(frame);
    }
}
