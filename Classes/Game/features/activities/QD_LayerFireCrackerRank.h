#pragma once

#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_CCBUIMemAutoBinding.h"

class QD_LayerFireCrackerRankList;

// The firecracker rank window ("ccbfiles/gui_fire_rank.ccbi"): the rank list
// in a vertical scroll view inside member 1, first rank on top. The close
// button removes it.
class QD_LayerFireCrackerRank : public QD_CCBUIMemAutoBinding, public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_fire_rank.ccbi";

    static QD_LayerFireCrackerRank* create();
    bool init() override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void onCloseClick(engine::CCObject* sender);

    QD_LayerFireCrackerRankList* getList() const { return m_pList; }

private:
    QD_LayerFireCrackerRankList* m_pList = nullptr;  // inside the scroll view
};
