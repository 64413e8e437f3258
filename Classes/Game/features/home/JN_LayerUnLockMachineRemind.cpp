/*
 * Shows what unlocking one machine costs and forwards the player's consent. The data source has to
 * be set before init, because init stores the machine number and redraws at once from the
 * configuration behind that source. The redraw fills whichever labels the layout bound. The
 * player's level and diamonds are not compared with the requirements here.
 */
#include "features/home/JN_LayerUnLockMachineRemind.h"

#include <cstdio>
#include <cstring>

#include "ui/frame/MemberBinding.h"
#include "model/home/JN_HomeLandConfigure.h"
#include "features/home/JN_HomeLandInterface.h"
#include "model/home/JN_HomeLandMachineCfg.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "features/home/detail/Ancestor.h"
#include "features/home/detail/ShieldedWindow.h"
#include "label_nodes/CCLabelTTF.h"

JN_LayerUnLockMachineRemind::~JN_LayerUnLockMachineRemind()
{
    releaseMember(ttf_level);
    releaseMember(ttf_count);
}

bool JN_LayerUnLockMachineRemind::setDataSource(NSGameFunction::CCFunctionDataSource* source)
{
    // A source of another type makes the cast yield null, so the earlier interface is replaced by
    // null as well and the result is false.
    m_pInterface = dynamic_cast<JN_HomeLandInterface*>(source);
    holdDataSource(m_pInterface);
    return m_pInterface != nullptr;
}

bool JN_LayerUnLockMachineRemind::init(int machineNumber)
{
    if (!QD_LayerWindow::init()) return false;
    if (!homewindow::addLayoutOverShield(this, kLayout)) return false;
    // The number must be stored before the redraw, which uses it to find the row.
    m_nMachineNumber = machineNumber;
    onResetWnd();
    return true;
}

void JN_LayerUnLockMachineRemind::onResetWnd()
{
    if (!m_pInterface || !m_pInterface->getConfigure()) return;
    JN_HomeLandMachineCfg* row = nullptr;
    // Both the result and the row pointer are checked, so a number with no row leaves the labels
    // with their earlier text.
    if (!m_pInterface->getConfigure()->queryMchineByNumber(static_cast<uint16_t>(m_nMachineNumber), &row) || !row)
        return;
    char text[16];
    if (ttf_level) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(row->getUnlockLevel()));
        ttf_level->setString(text);
    }
    if (ttf_count) {
        std::snprintf(text, sizeof text, "%d", static_cast<int>(row->getUnlockDiamond()));
        ttf_count->setString(text);
    }
}

bool JN_LayerUnLockMachineRemind::onAssignCCBMemberVariable(engine::CCObject* target, const char* name,
                                                            engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "ttf_level", node, ttf_level) || bindMember(name, "ttf_count", node, ttf_count) ||
           JN_FunctionMainWnd::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_LayerUnLockMachineRemind::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                                      const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerUnLockMachineRemind::onCloseClicked);
    return nullptr;
}

engine::ControlSelector JN_LayerUnLockMachineRemind::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                                   const char* name)
{
    if (target != this || !name) return nullptr;
    // This spelling has to equal the handler name in the layout, otherwise the button finds no
    // handler.
    if (std::strcmp(name, "onComformClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerUnLockMachineRemind::onComformClicked);
    if (std::strcmp(name, "onCancelClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerUnLockMachineRemind::onCancelClicked);
    return nullptr;
}

void JN_LayerUnLockMachineRemind::onComformClicked(engine::CCObject*, unsigned int)
{
    if (auto* main = homewindow::nearestAncestor<JN_LayerHomeLandMain>(this))
        main->onUnlockMachineConform(static_cast<uint8_t>(m_nMachineNumber));
    // The window closes even when no main window was found. The pop comes last because the search
    // above starts from this window's place in the node tree.
    popLayer(false);
}

void JN_LayerUnLockMachineRemind::onCancelClicked(engine::CCObject*, unsigned int) { popLayer(false); }

void JN_LayerUnLockMachineRemind::onCloseClicked(engine::CCObject*) { popLayer(false); }
