#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

class QD_LayerKingHouseRankList;

// The treasure-house rank window ("ccbfiles/gui_main_Kingstorehouse.ccbi"):
// the top ranks in a vertical list, first rank on top, and the player's own
// row below. The close button removes it.
class QD_LayerKingStoreHouseRank : public QD_LayerWindow,
                                   public engine::extension::CCBMemberVariableAssigner,
                                   public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_Kingstorehouse.ccbi";

    static QD_LayerKingStoreHouseRank* create();
    ~QD_LayerKingStoreHouseRank() override;
    bool init() override;
    void onResetWnd() override {}

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void onCloseClick(engine::CCObject* sender);

    QD_LayerKingHouseRankList* getList() const { return m_pList; }
    engine::CCNode* getSelfRankNode() const { return selfranknode; }

private:
    engine::CCNode* m_pScoller = nullptr;
    engine::CCNode* selfranknode = nullptr;
    QD_LayerKingHouseRankList* m_pList = nullptr;  // inside the scroll view
};
