#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class VersionManager;
}  // namespace engine

/// The resource update window ("ccbfiles/gui_start_launcher.ccbi"): runs a
/// VersionManager, shows its progress every frame, asks before a download
/// off Wi-Fi, offers a retry after a failure or a refusal, and replaces
/// itself with the first-login panel once the manager has finished.
class QD_LayerVersionCheck : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver {
public:
    static QD_LayerVersionCheck* create();
    ~QD_LayerVersionCheck() override;
    bool init() override;

    /// Reset texts, retry disabled, a new manager started.
    void onResetWnd() override;
    /// The per-frame step (see the file).
    virtual void updateStatus(float dt);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    void onInitClicked(engine::CCObject* sender);
    void onCommit(engine::CCObject* sender);
    void onCancel(engine::CCObject* sender);

    engine::VersionManager* getManager() const { return m_pManager; }
    engine::CCLabelTTF* getDescriptionLabel() const { return m_pDescription; }
    engine::CCLabelTTF* getPercentLabel() const { return m_pPercent; }
    engine::CCMenuItemImage* getInitButton() const { return m_pInitButton; }

private:
    engine::VersionManager* m_pManager = nullptr;  // retained
    engine::CCLabelTTF* m_pDescription = nullptr;  // retained
    engine::CCLabelTTF* m_pPercent = nullptr;      // retained
    engine::CCMenuItemImage* m_pInitButton = nullptr;  // retained
    bool m_bDownloading = false;
    bool m_bAsked = false;
};
