/*
 * Hosts the line-up page or the equipment page as its single sub layer and switches between them.
 * Creation, a window reset and the two menu commands all lead to enterTeamPage or enterGerEquip,
 * which record the type and let showPage swap the page. m_nLayerType is the shared state that
 * decides what a reset rebuilds and which clicks are ignored.
 */
#include "features/team/QD_LayerGerCommand.h"

#include <cstring>

#include "features/team/QD_LayerGerEquipment.h"
#include "features/team/QD_LayerGerTeam.h"
#include "model/player/QD_TeamData.h"
#include "model/player/TeamDataStruct.h"

namespace {

/// Whether a line-up position holds a general.
bool lineUpHoldsAGeneral()
{
    QD_TeamData* team = QD_TeamData::getInstance();
    for (int i = 0; i < QD_TeamData::kPositions; ++i) {
        // A position can be missing altogether or exist without a general; both count as empty.
        const TeamDataStruct* slot = team->getTeamData(i);
        if (slot && slot->ger) return true;
    }
    return false;
}

}  // namespace

QD_LayerGerCommand* QD_LayerGerCommand::create(int type)
{
    auto* window = new QD_LayerGerCommand();
    if (!window->init(type)) {
        // Nothing else holds the window at this point, so it is deleted outright instead of
        // released.
        delete window;
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool QD_LayerGerCommand::init(int type)
{
    if (!QD_LayerWindow::init()) return false;
    m_nLayerType = type;
    // Must come before onResetWnd, because enterGerEquip reads this value for the page it creates.
    // With 0 the equipment page matches no general by ID and starts at the first one.
    QD_TeamData::getInstance()->setNowGer(0);
    onResetWnd();
    return true;
}

void QD_LayerGerCommand::onResetWnd()
{
    if (m_nLayerType == kEquipPage)
        enterGerEquip();
    else if (m_nLayerType == kTeamPage)
        enterTeamPage();
}

// A page that could not be created leaves the held one in place.
void QD_LayerGerCommand::showPage(QD_LayerWindow* page)
{
    if (!page) return;
    if (QD_LayerWindow* held = getSubLayer())
        held->replaceLayer(page, false);
    else
        pushLayer(page, false);
}

void QD_LayerGerCommand::enterTeamPage()
{
    m_nLayerType = kTeamPage;
    showPage(QD_LayerGerTeam::create(1));
}

void QD_LayerGerCommand::enterGerEquip()
{
    // A line-up without a general has no general to show: its page, whose
    // open positions choose one, stands in.
    if (!lineUpHoldsAGeneral()) return enterTeamPage();
    // Reached only with a general in the line-up. After the fallback the type stays kTeamPage, so
    // a later click on the equipment command tries again.
    m_nLayerType = kEquipPage;
    showPage(QD_LayerGerEquipment::create(QD_TeamData::getInstance()->getNowGer()));
}

void QD_LayerGerCommand::onTeamClicked(engine::CCObject*)
{
    // A click on the page already shown is dropped, so the page is not rebuilt and keeps its
    // selection.
    if (m_nLayerType != kTeamPage) enterTeamPage();
}

void QD_LayerGerCommand::onGerEquipClicked(engine::CCObject*)
{
    if (m_nLayerType != kEquipPage) enterGerEquip();
}

bool QD_LayerGerCommand::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector QD_LayerGerCommand::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                             const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onTeamClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerGerCommand::onTeamClicked);
    if (std::strcmp(name, "onGerEquipClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&QD_LayerGerCommand::onGerEquipClicked);
    return nullptr;
}

engine::ControlSelector QD_LayerGerCommand::onResolveCCBCCControlSelector(engine::CCObject*, const char*)
{
    return nullptr;
}
