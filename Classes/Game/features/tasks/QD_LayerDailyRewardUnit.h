#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}
class RewardTemplete;

// One coming day of the daily reward window ("ccbfiles/obj_reward_dailyunit_2.ccbi"):
// up to three rewards and the day's label ("明日" for the first row, then
// "3日", "4日", ...). A row without a reward row shows its label only.
class QD_LayerDailyRewardUnit : public QD_LayerWindow,
                                public engine::extension::CCBMemberVariableAssigner,
                                public engine::extension::CCBSelectorResolver {
public:
    /// Null when the layout cannot be read. The row is the item store's.
    static QD_LayerDailyRewardUnit* create(RewardTemplete* row, int index);
    ~QD_LayerDailyRewardUnit() override;
    using QD_LayerWindow::init;
    virtual bool init(RewardTemplete* row, int index);

    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    RewardTemplete* getRow() const { return m_pRow; }
    engine::CCLabelTTF* getDayLabel() const { return unit2day; }
    engine::CCNode* getIcon(int k) const { return k >= 0 && k < 3 ? unit2icon[k] : nullptr; }
    engine::CCLabelTTF* getDesc(int k) const { return k >= 0 && k < 3 ? unit2desc[k] : nullptr; }

private:
    RewardTemplete* m_pRow = nullptr;  // retained: a re-login may drop the store first
    engine::CCNode* unit2icon[3] = {};
    engine::CCLabelTTF* unit2desc[3] = {};
    engine::CCLabelTTF* unit2day = nullptr;
    int m_nIndex = 0;
};
