#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "cocoa/CCGeometry.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCScene;
}  // namespace engine
class GerData;
class QD_DataTeamCompare;

// The team compare screen ("ccbfiles/gui_result_compareteam.ccbi"): another
// player's line-up (a compare record) beside the player's own, one row per
// general. A scene of its own, pushed over whatever runs; going back pops it.
class QD_SceneTeamCompare : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_result_compareteam.ccbi";

    /// Makes the line-up record's compare-screen hook (replies 10420 and
    /// 13528) push this screen's scene over the running one.
    static void installOpener();
    /// A new scene holding the screen; null when the screen cannot be built.
    static engine::CCScene* scene(QD_DataTeamCompare* record, bool teamView);
    /// Autoreleased, or null when the layout cannot be read.
    static QD_SceneTeamCompare* create(QD_DataTeamCompare* record, bool teamView);
    ~QD_SceneTeamCompare() override;

    using QD_LayerWindow::init;
    virtual bool init(QD_DataTeamCompare* record, bool teamView);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    virtual void onTeamClicked(engine::CCObject* sender, unsigned int event);
    /// Pops the scene; only the first call acts.
    virtual void onBackClicked(engine::CCObject* sender);
    virtual QD_DataTeamCompare* getData() const { return m_pData; }
    virtual void setData(QD_DataTeamCompare* record);

    engine::CCNode* getEnemyPos() const { return m_pEnemyPos; }
    engine::CCNode* getMyPos() const { return m_pMyPos; }
    engine::CCLabelTTF* getEnemyRoleName() const { return m_pEnemyRoleName; }

protected:
    /// One row; the world-king variant makes its own kind.
    virtual class QD_NodeTeamCompare* makeRow(GerData* general, engine::CCPoint point, bool flag);
    /// Rows for every general of `generals`, stacked from the top of `column`.
    void addRows(engine::CCNode* column, engine::CCArray* generals, int roleID, bool flag);
    /// Rows for the player's occupied line-up positions, without gaps.
    void addOwnRows(bool flag);

private:
    void onCloseClick(engine::CCObject* sender);

    QD_DataTeamCompare* m_pData = nullptr;
    engine::CCNode* m_pMyPos = nullptr;
    engine::CCNode* m_pEnemyPos = nullptr;
    engine::CCLabelTTF* m_pEnemyRoleName = nullptr;
    bool m_bWentBack = false;
};
