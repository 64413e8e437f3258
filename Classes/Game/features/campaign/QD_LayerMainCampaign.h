#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

// The container of the exploration screens ("ccbfiles/gui_main_adventure.ccbi"),
// the main scene's layer tagged 102: exploration windows, panels and lists are
// pushed on its window stack. It asks the main scene for the role header.
class QD_LayerMainCampaign : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver {
public:
    /// Autoreleased container; null when its layout cannot be read.
    static QD_LayerMainCampaign* create(int campaignType);

    using QD_LayerWindow::init;
    bool init(int campaignType);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override
    {
        return QD_LayerWindow::onAssignCCBMemberVariable(target, name, node);
    }
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    /// Shows `window` in the container: it takes the place of the window
    /// pushed already, or is pushed when there is none. Null is ignored.
    void pushFunctionLayer(QD_LayerWindow* window);

    virtual int getCampaignType() const { return m_nCampaignType; }
    virtual void setCampaignType(int type) { m_nCampaignType = type; }
    /// The page the main scene opened it for (its campaign type).
    int getPage() const { return m_nCampaignType; }
    engine::CCNode* getRoot() const { return m_pRoot; }

private:
    engine::CCNode* m_pRoot = nullptr;  // child
    int m_nCampaignType = 9;
};
