/*
 * Loads the treasure layout and fills its places from the manager's compose table. Loading hands
 * the named nodes to the binding callback, so it has to come before initCompose, which puts slots
 * into the bound places. The bound "nodeSize" node gives the layer its own size.
 */
#include "features/arena/QD_LayerComposeShow.h"

#include <cstdio>

#include "features/arena/QD_NodeTreasureUint.h"
#include "model/arena/QD_TreasureScrambleManager.h"
#include "model/base/LayoutReading.h"
#include "ui/frame/MemberBinding.h"
#include "platform/CCCommon.h"

QD_LayerComposeShow* QD_LayerComposeShow::create() { return createWithInit<QD_LayerComposeShow>(); }

QD_LayerComposeShow::~QD_LayerComposeShow()
{
    for (engine::CCNode*& place : m_pPlaces) releaseMember(place);
    releaseMember(m_pNodeSize);
}

bool QD_LayerComposeShow::init()
{
    if (!QD_LayerWindow::init()) return false;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    if (m_pNodeSize) setContentSize(m_pNodeSize->getContentSize());
    return initCompose();
}

bool QD_LayerComposeShow::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this) return false;
    if (bindMember(name, "nodeSize", node, m_pNodeSize)) return true;
    char expected[32];
    for (int i = 0; i < kPlaces; ++i) {
        // Tries TreasureCompose0 to TreasureCompose7 in turn until one matches the layout's name.
        std::snprintf(expected, sizeof expected, "TreasureCompose%d", i);
        if (bindMember(name, expected, node, m_pPlaces[i])) return true;
    }
    return false;
}

engine::CCNode* QD_LayerComposeShow::getPlace(int index) const
{
    return index >= 0 && index < kPlaces ? m_pPlaces[index] : nullptr;
}

bool QD_LayerComposeShow::initCompose()
{
    const QD_TreasureScrambleManager::ComposeMap& table = QD_TreasureScrambleManager::getInstance()->getComposeMap();
    // Refuses the whole table rather than dropping treasures: 9 entries against 8 places make init
    // fail.
    if (table.size() > static_cast<size_t>(kPlaces)) {
        engine::CCLog("[Error]:%zu treasures do not fit the rob tab's %d places", table.size(), kPlaces);
        return false;
    }
    int index = 0;
    for (const auto& row : table) {
        // Every entry takes an index, placed or not. An id wider than the
        // slot's 16 bits would show another treasure: it is not placed.
        const uint32_t id = row.first;
        QD_NodeTreasureUint* slot = id <= 0xFFFF ? QD_NodeTreasureUint::create() : nullptr;
        // If the slot refuses the id, or the layout lacks this place, the place is left as it was.
        if (slot && slot->setComposeID(static_cast<unsigned short>(id)) && m_pPlaces[index]) {
            m_pPlaces[index]->removeAllChildrenWithCleanup(true);
            m_pPlaces[index]->addChild(slot);
        }
        if (++index >= kPlaces) break;
    }
    // An empty table also fails, and init passes that result on.
    return !table.empty();
}
