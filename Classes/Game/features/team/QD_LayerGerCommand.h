#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/MainSceneNavigator.h"
#include "ui/frame/QD_LayerWindow.h"

// The line-up command page: a frame without a layout of its own holding one
// page at a time, the line-up page (layer type 21) or the general equipment
// page (22); switching replaces the held page. Any other type shows nothing.
class QD_LayerGerCommand : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr int kTeamPage = MainSceneNavigator::kTeamPage;
    static constexpr int kEquipPage = MainSceneNavigator::kEquipPage;

    /// Sets the line-up record's nowGer to 0 and opens the page of `type`.
    /// Null when it cannot be built.
    static QD_LayerGerCommand* create(int type);

    using QD_LayerWindow::init;
    virtual bool init(int type);
    void onResetWnd() override;
    /// The formation command.
    int getCommandFunction() const override { return 306; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    int getLayerGerType() const { return m_nLayerType; }
    void setLayerGerType(int type) { m_nLayerType = type; }
    /// The layer type (kept under the name the main scene's callers use).
    int getPage() const { return m_nLayerType; }

    /// Shows the line-up page (type 21).
    void enterTeamPage();
    /// Shows the equipment page on the record's nowGer (type 22).
    void enterGerEquip();
    void onTeamClicked(engine::CCObject* sender);
    void onGerEquipClicked(engine::CCObject* sender);

private:
    /// Replaces the held page by `page`, or pushes it when none is held.
    void showPage(QD_LayerWindow* page);

    int m_nLayerType = kTeamPage;
};
