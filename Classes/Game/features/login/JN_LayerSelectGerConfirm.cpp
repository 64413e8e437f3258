/*
 * Asks the player to confirm one candidate, in a layout chosen by the candidate's index.
 * Confirming walks up the parent chain to the choice window, hands it the index and then pops this
 * window; cancelling only pops it. The window must therefore stand below the choice window in the
 * node tree, or the confirmation reaches no one.
 */
#include "features/login/JN_LayerSelectGerConfirm.h"

#include <cstdio>
#include <cstring>

#include "CCDirector.h"
#include "model/base/NSGameHelper.h"
#include "ui/frame/NSGameHelperUi.h"
#include "ui/frame/QD_MessageBox3.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "features/login/JN_LayerSelectMonster.h"

JN_LayerSelectGerConfirm* JN_LayerSelectGerConfirm::create(uint16_t index)
{
    auto* window = new JN_LayerSelectGerConfirm();
    if (!window->init(index)) {
        window->release();
        return nullptr;
    }
    window->autorelease();
    return window;
}

bool JN_LayerSelectGerConfirm::init(uint16_t index)
{
    if (index > 2 || !engine::CCLayer::init()) return false;
    m_nIndex = index;
    char path[64];
    // Indexes count from 0 and layout files from 1, so index 2 loads gui_role_petconfirm3.ccbi.
    std::snprintf(path, sizeof path, "ccbfiles/gui_role_petconfirm%d.ccbi", index + 1);
    engine::CCNode* root = loadResource(path);
    if (root) {
        const engine::CCSize size = getContentSize();
        // The dim layer goes in before the layout and so is drawn beneath it; the touch blocker
        // hangs on the dim layer.
        if (engine::CCLayerColor* dim =
                engine::CCLayerColor::create(engine::ccColor4B{68, 68, 68, 68}, size.width, size.height)) {
            if (QD_MessageBox3* blocker = NSGameHelper::createDisableTouchLayer()) dim->addChild(blocker);
            addChild(dim);
        }
        addChild(root);
    }
    return true;
}

engine::ControlSelector JN_LayerSelectGerConfirm::onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                                const char* name)
{
    if (target != this || !name) return nullptr;
    if (std::strcmp(name, "onConfirmClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerSelectGerConfirm::onConfirmClicked);
    if (std::strcmp(name, "onCancelClicked") == 0)
        return static_cast<engine::ControlSelector>(&JN_LayerSelectGerConfirm::onCancelClicked);
    return nullptr;
}

void JN_LayerSelectGerConfirm::goGeneralStep(uint16_t index)
{
    for (engine::CCNode* node = getParent(); node; node = node->getParent()) {
        if (auto* choice = dynamic_cast<JN_LayerSelectMonster*>(node)) {
            choice->onMonsterSelectConfirmed(index);
            return;
        }
    }
}

void JN_LayerSelectGerConfirm::onConfirmClicked(engine::CCObject*, unsigned int)
{
    // The pop may release this window: hold it until the handler ends.
    retain();
    // Must come before the pop: goGeneralStep finds its receiver through getParent(), which needs
    // this window still attached.
    goGeneralStep(m_nIndex);
    popLayer(false);
    release();
}

void JN_LayerSelectGerConfirm::onCancelClicked(engine::CCObject*, unsigned int)
{
    retain();
    popLayer(false);
    release();
}
