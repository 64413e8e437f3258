#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

class QD_SceneGame;

// The result window of a replayed fight (kinds 7, 9 and 10,
// "ccbfiles/gui_result_compareteam3.ccbi"): a column of tiles per side, grey
// when the fighter ended dead, the two names, won or lost, and the replay and
// back buttons. Added by the battle layer; main thread only.
class QD_LayerResultRepLay : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver {
public:
    /// Autoreleased window for the ended battle; null when the layout cannot be read.
    static QD_LayerResultRepLay* create(QD_SceneGame* scene);
    /// Registers this window as the result layer of kinds 7, 9 and 10.
    static void registerKinds();
    ~QD_LayerResultRepLay() override;

    using QD_LayerWindow::init;
    bool init(QD_SceneGame* scene);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    void onReplayClicked(engine::CCObject* sender, unsigned int event);
    void onBackClicked(engine::CCObject* sender, unsigned int event);

    engine::CCNode* getMyColumn() const { return my_pos; }
    engine::CCNode* getEnemyColumn() const { return enemy_pos; }
    engine::CCNode* getSuccessNode() const { return m_pNodeSuccess; }
    engine::CCNode* getFailedNode() const { return m_pNodeFailed; }
    engine::CCLabelTTF* getMyName() const { return my_role_name; }
    engine::CCLabelTTF* getEnemyName() const { return enemy_role_name; }

private:
    /// Tiles of one side into its column; true when one of them has HP above 0.
    bool fillColumn(engine::CCNode* column, int side);

    QD_SceneGame* m_pScene = nullptr;  // not retained: the window's parent
    engine::CCLabelTTF* enemy_role_name = nullptr;  // retained
    engine::CCLabelTTF* my_role_name = nullptr;     // retained
    engine::CCNode* enemy_pos = nullptr;            // retained
    engine::CCNode* my_pos = nullptr;               // retained
    engine::CCNode* m_pNodeSuccess = nullptr;       // retained
    engine::CCNode* m_pNodeFailed = nullptr;        // retained
    bool m_bLeft = false;
};
