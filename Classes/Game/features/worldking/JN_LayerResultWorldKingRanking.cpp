/*
 * Fills the result window of a World King fight from the fight's result record. The battle scene
 * gets a factory through registerKind and calls it with itself to obtain the layer. Numbers and
 * button visibility are set while the layout is being read, as each named node is assigned, so the
 * record must be in place before loading starts. The two button handlers replace the arena's
 * behaviour with World King's own.
 */
#include "features/worldking/JN_LayerResultWorldKingRanking.h"

#include <cstdio>
#include <cstring>

#include "model/arena/QD_DataPVPManager.h"
#include "model/arena/QD_DataPVPRank.h"
#include "features/battle/QD_SceneGame.h"
#include "label_nodes/CCLabelTTF.h"
#include "features/worldking/JN_WorldKingInterface.h"

namespace {

// A name's position here is its index in m_pMembers, so reordering the names changes which slot
// each node lands in.
constexpr const char* kKingResultMemberNames[] = {"rank_old",   "rank_to",      "rank_new",    "reputation",
                                         "button_fight", "node_toyhsop", "node_powerup"};

void setKingResultNumber(engine::CCNode* node, long long value)
{
    // The longest long long takes 20 characters with its sign, plus the terminator, so 24 bytes
    // suffice.
    char text[24];
    std::snprintf(text, sizeof text, "%lld", value);
    // A node that is not a label is left unchanged.
    if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node)) label->setString(text);
}

}  // namespace

JN_LayerResultWorldKingRanking* JN_LayerResultWorldKingRanking::create(p_result_ranking* result)
{
    auto* layer = new JN_LayerResultWorldKingRanking();
    if (!layer->init(result)) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

void JN_LayerResultWorldKingRanking::registerKind()
{
    // The lambda captures nothing and takes the record from the scene it is given, so one
    // registration serves later fights too.
    QD_SceneGame::registerResultLayer(kFightKind, [](QD_SceneGame* scene) -> engine::CCNode* {
        JN_LayerResultWorldKingRanking* layer = create(scene->getResultRanking());
        // The layer's buttons take the touches, not the battle layer's leaving tap.
        if (layer) scene->setTouch(false);
        return layer;
    });
}

bool JN_LayerResultWorldKingRanking::init(p_result_ranking* result) { return initWithLayout(result, kLayout); }

bool JN_LayerResultWorldKingRanking::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                               engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    // Reports the name as handled even when target, node or record is missing; nothing is written
    // or stored then.
    if (target != this || !name || !node || !m_pResult) return true;
    const bool won = m_pResult->win != 0;
    if (std::strcmp(name, "rank_old") == 0) setKingResultNumber(node, m_pResult->oldRank);
    else if (std::strcmp(name, "rank_new") == 0) setKingResultNumber(node, m_pResult->newRank);
    else if (std::strcmp(name, "reputation") == 0) setKingResultNumber(node, m_pResult->reputation);
    else if (std::strcmp(name, "button_fight") == 0) node->setVisible(node->isVisible() && !won);
    else if (std::strcmp(name, "node_toyhsop") == 0 || std::strcmp(name, "node_powerup") == 0)
        node->setVisible(node->isVisible() && won);
    // Also stores "rank_to", which gets no value above.
    for (size_t i = 0; i < sizeof kKingResultMemberNames / sizeof kKingResultMemberNames[0]; ++i)
        if (std::strcmp(name, kKingResultMemberNames[i]) == 0) m_pMembers[i] = node;
    return true;
}

void JN_LayerResultWorldKingRanking::onCompareClicked(engine::CCObject*, unsigned int)
{
    // Without a record, an opponent or a current World King event the tap does nothing.
    const QD_DataPVPRank* target = m_pResult ? m_pResult->target : nullptr;
    JN_WorldKingInterface* king = JN_WorldKingInterface::current();
    if (target && king) king->cs_alien_view_other(static_cast<int>(target->getRoleID()));
}

void JN_LayerResultWorldKingRanking::onFightClicked(engine::CCObject* sender, unsigned int event)
{
    onBackClicked(sender, event);
}
