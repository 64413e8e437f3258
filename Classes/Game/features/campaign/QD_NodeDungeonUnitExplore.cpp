// The exploration side of the dungeon row: an explored dungeon shows the
// encounter's remaining strength instead of stars and sweeps, and its battle
// button goes to the encounter dungeon list that holds it.

#include <cstdio>

#include "model/campaign/QD_ExpDungeonData.h"
#include "features/campaign/QD_NodeDowninfo.h"
#include "features/campaign/QD_NodeDungeonUnit.h"
#include "features/campaign/detail/ExplorePanels.h"
#include "label_nodes/CCLabelTTF.h"
#include "sprite_nodes/CCSprite.h"

bool QD_NodeDungeonUnit::resetExplorationRow()
{
    auto* dungeon = dynamic_cast<QD_ExpDungeonData*>(m_pDungeon);
    if (!dungeon) return false;
    const int state = dungeon->getState();
    if (m_pNodeHpBar) m_pNodeHpBar->setVisible(true);
    if (m_pLabelPercent) {
        char text[16];
        std::snprintf(text, sizeof text, "%d%%", 100 - state);
        m_pLabelPercent->setString(text);
    }
    if (m_pSpritePercent) m_pSpritePercent->setScaleX(1.0f - static_cast<float>(state) / 100.0f);
    if (m_pNodeStar) m_pNodeStar->setVisible(false);
    if (lefttimes) lefttimes->setString("无限");
    if (m_pNodeSweep) m_pNodeSweep->setVisible(false);
    return true;
}

bool QD_NodeDungeonUnit::forwardBattleToEncounterList()
{
    QD_NodeDowninfo* list = explorepanel::nearestAncestor<QD_NodeDowninfo>(this);
    if (!list) return false;
    list->onGoBattle(m_pDungeon);
    return true;
}
