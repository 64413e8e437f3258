/*
 * Builds the hub window and swaps mode windows inside it. init loads the backdrop and then calls
 * enterLayer, the same path a later change of mode takes. There createModeWindow picks the window,
 * which is pushed as the first sub-window or replaces the one shown.
 */
#include "features/arena/QD_LayerPVP.h"

#include "features/emperor/QD_LayerEmperor.h"
#include "features/arena/QD_LayerKing.h"
#include "features/championship/QD_LayerOnesFight.h"
#include "features/championship/QD_LayerOnesJonin.h"
#include "model/championship/QD_OnesData.h"
#include "features/arena/QD_PvpTable.h"
#include "features/arena/QD_TreasureRobTable.h"

QD_LayerPVP* QD_LayerPVP::create(int type)
{
    auto* hub = new QD_LayerPVP();
    if (!hub->init(type)) {
        hub->release();
        return nullptr;
    }
    hub->autorelease();
    return hub;
}

bool QD_LayerPVP::init(int type)
{
    if (!QD_LayerWindow::init()) return false;
    // Stored before enterLayer, which sets the type only once it has a window to show.
    m_nType = type;
    engine::CCNode* root = loadResource(kLayout);
    if (!root) return false;
    addChild(root);
    enterLayer(type);
    return true;
}

bool QD_LayerPVP::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (QD_LayerWindow::onAssignCCBMemberVariable(target, name, node)) return true;
    return target == this;
}

QD_LayerWindow* QD_LayerPVP::createModeWindow(int type)
{
    // The modes' windows by type; the championship's by its status.
    switch (type) {
    case kArena: return QD_PvpTable::create();
    case kTreasureRob: return QD_TreasureRobTable::create();
    case kKing: return QD_LayerKing::create();
    case kEmperor: return QD_LayerEmperor::create();
    case kChampionship: {
        const uint8_t status = QD_OnesData::getInstance()->getStatus();
        if (status >= 1 && status <= 4) return QD_LayerOnesJonin::create();
        return QD_LayerOnesFight::create();
    }
    default: return nullptr;
    }
}

// The new window is built before the shown one is touched, so a null from createModeWindow leaves
// both the screen and the stored type as they were.
void QD_LayerPVP::enterLayer(int type)
{
    QD_LayerWindow* window = createModeWindow(type);
    if (!window) return;
    if (QD_LayerWindow* shown = getSubLayer())
        shown->replaceLayer(window, true);
    else
        pushLayer(window, false);
    setLayerPVPType(type);
}
