/*
 * Makes one row for a dungeon and relies on the base window class for its init and for binding
 * layout members. The row's menu selector lookup answers null, so it supplies no menu handler of
 * its own.
 */
#include "campaign/QD_NodeDungeonUnit.h"

#include "frame/MemberBinding.h"

QD_NodeDungeonUnit* QD_NodeDungeonUnit::create(QD_DungeonData* dungeon, uint8_t type, bool showTutorial)
{
    auto* row = new QD_NodeDungeonUnit();
    // The three values are stored before init runs, so init and whatever it calls can already read
    // them; keep this order when init grows.
    row->m_pDungeon = dungeon;
    row->m_nType = type;
    row->m_bShowTutorial = showTutorial;
    if (!row->init()) {
        row->release();
        return nullptr;
    }
    row->autorelease();
    return row;
}

QD_NodeDungeonUnit::~QD_NodeDungeonUnit() = default;

bool QD_NodeDungeonUnit::init() { return QD_LayerWindow::init(); }

void QD_NodeDungeonUnit::onResetWnd() {}
void QD_NodeDungeonUnit::setPass() {}
engine::CCSize QD_NodeDungeonUnit::getCellSize() const { return engine::CCSize(); }
bool QD_NodeDungeonUnit::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    // Every name goes to the base class, since the row claims no member itself.
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}
engine::CallFuncOSelector QD_NodeDungeonUnit::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
void QD_NodeDungeonUnit::onBattleClick(engine::CCObject*) {}
void QD_NodeDungeonUnit::onSweepClick(engine::CCObject*) {}
void QD_NodeDungeonUnit::onGoSweepClick(engine::CCObject*) {}
void QD_NodeDungeonUnit::setMenuItemSprite(engine::CCMenuItemSprite* item) { m_MenuItem = item; }
bool QD_NodeDungeonUnit::resetExplorationRow() { return false; }
bool QD_NodeDungeonUnit::forwardBattleToEncounterList() { return false; }
void QD_NodeDungeonUnit::showDrop(uint16_t, engine::CCNode*, engine::CCLabelTTF*) {}
void QD_NodeDungeonUnit::resetCampaignRow() {}
