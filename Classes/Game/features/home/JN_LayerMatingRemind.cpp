/*
 * Shows how many fusions are left and passes a confirmation on to the Home Land main window. The
 * count is written to the label once, while init runs, after the layout has bound it. Both buttons
 * are matched by the handler names the layout supplies, and either one can end in popLayer.
 */
#include "features/home/JN_LayerMatingRemind.h"

#include <cstdio>
#include <cstring>

#include "ui/frame/MemberBinding.h"
#include "features/home/JN_LayerHomeLandMain.h"
#include "features/home/detail/Ancestor.h"
#include "features/home/detail/ShieldedWindow.h"
#include "label_nodes/CCLabelTTF.h"

JN_LayerMatingRemind::~JN_LayerMatingRemind() { releaseMember(ttf_times); }

bool JN_LayerMatingRemind::init(unsigned int matingTimes)
{
    if (!QD_LayerWindow::init()) return false;
    if (!homewindow::addLayoutOverShield(this, kLayout)) return false;
    m_nMatingTimes = matingTimes;
    // The label exists only if the layout bound it, so this has to follow the layout load. Sixteen
    // bytes hold the longest unsigned value, 4294967295, with its terminator.
    if (ttf_times) {
        char text[16];
        std::snprintf(text, sizeof text, "%u", matingTimes);
        ttf_times->setString(text);
    }
    onResetWnd();
    return true;
}

bool JN_LayerMatingRemind::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node)
{
    if (target != this) return false;
    return bindMember(name, "ttf_times", node, ttf_times) || QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
}

engine::CallFuncOSelector JN_LayerMatingRemind::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onCloseClicked") == 0)
        return static_cast<engine::CallFuncOSelector>(&JN_LayerMatingRemind::onCloseClicked);
    return nullptr;
}

engine::ControlSelector JN_LayerMatingRemind::onResolveCCBCCControlSelector(engine::CCObject* target, const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onConformClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerMatingRemind::onConformClicked);
    return nullptr;
}

void JN_LayerMatingRemind::onConformClicked(engine::CCObject*, unsigned int)
{
    auto* main = homewindow::nearestAncestor<JN_LayerHomeLandMain>(this);
    // With no main window among the ancestors nothing is confirmed and the reminder stays open.
    if (!main) return;
    main->onMattingConform();
    popLayer(false);
}

void JN_LayerMatingRemind::onCloseClicked(engine::CCObject*) { popLayer(false); }
