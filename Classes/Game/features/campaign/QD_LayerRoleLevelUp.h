#pragma once

#include <string>
#include <vector>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"
#include "ui/widgets/detail/RoleLevelPanel.h"

namespace engine {
class CCLabelTTF;
}

// The role level-up pop-up ("ccbfiles/gui_result_rolelvup.ccbi"): level,
// energy and exploration counts before and now, the line-up size when it
// grew, a title hint and a share button. Guests past level 9 are asked to
// register on confirming. Closing tells the feature registry of the new
// level once. The tutorial points at nothing while it is up. Callers add it
// to the running scene at z-order 4. Main thread only.
class QD_LayerRoleLevelUp : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver {
public:
    /// Autoreleased pop-up; null when the layout cannot be read.
    static QD_LayerRoleLevelUp* create(int preLevel, int preDiscoveryTimes, int preEnergy);
    ~QD_LayerRoleLevelUp() override;

    using QD_LayerWindow::init;
    bool init(int preLevel, int preDiscoveryTimes, int preEnergy);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onEnter() override;
    void onExit() override;
    /// Closes once the registration screen over it has gone.
    void onResetWnd() override;

    void onConfirmClicked(engine::CCObject* sender, unsigned int event);
    void onShareClick(engine::CCObject* sender, unsigned int event);
    /// Registration box answers.
    void goRegist(engine::CCObject* sender);
    void goClose(engine::CCObject* sender = nullptr);

    /// The boast: `format` with the role name for its first "%s" and `level`
    /// for its first "%d" ("%%" gives "%", every other sequence is copied),
    /// then "," and each name in `names`, then the closing challenge.
    static std::string shareText(const std::string& format, const std::string& roleName, int level,
                                 const std::vector<std::string>& names);

    engine::CCLabelTTF* getPreLevel() const { return m_rolePanel.preLevel; }
    engine::CCLabelTTF* getNowLevel() const { return m_rolePanel.nowLevel; }
    engine::CCLabelTTF* getPreEnergy() const { return m_rolePanel.preEnergy; }
    engine::CCLabelTTF* getNextEnergy() const { return m_rolePanel.nextEnergy; }
    engine::CCLabelTTF* getPreDistime() const { return m_rolePanel.preDiscovery; }
    engine::CCLabelTTF* getNowDistime() const { return m_rolePanel.nowDiscovery; }
    engine::CCNode* getNodeDisTime() const { return m_rolePanel.nodeDiscovery; }
    engine::CCNode* getNodeLimit() const { return m_rolePanel.nodeLimit; }
    engine::CCLabelTTF* getPreLimitGer() const { return m_rolePanel.preLimit; }
    engine::CCLabelTTF* getLimitGer() const { return m_rolePanel.limit; }
    engine::CCNode* getNodeTitle() const { return m_rolePanel.nodeTitle; }
    engine::CCLabelTTF* getTitleDetail() const { return m_rolePanel.titleDetail; }
    engine::CCLabelTTF* getTitleNeed() const { return m_rolePanel.titleNeed; }
    bool hasToldRegistry() const { return m_bTold; }

private:
    void goCheck();
    static void refreshHome();

    engine::CCNode* m_pLayout = nullptr;  // child until registration removes it
    playerpanel::RoleLevelPanel m_rolePanel;  // its members retained
    engine::CCNode* m_onOk = nullptr;              // retained
    engine::CCNode* m_pGoShare = nullptr;          // retained
    bool m_bTold = false;
    bool m_bRegistering = false;
};
