#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
}  // namespace engine
class DailyRewardValue;

// The daily login reward window (function 113, "ccbfiles/gui_reward_daily.ccbi"):
// today's reward with its collect button and a table of the 29 coming days.
// The days and the reward rows are the item store's (the day list of 11002,
// the rows of "xml/item/reward_daily.xml"). Registered for 11006 from
// construction to destruction; the item store, registered before it, has
// stored the collected state when the window reads it.
class QD_LayerDailyReward : public QD_LayerWindow,
                            public engine::extension::CCBMemberVariableAssigner,
                            public engine::extension::CCBSelectorResolver,
                            public engine::extension::CCTableViewDataSource,
                            public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_reward_daily.ccbi";
    static constexpr const char* kTodayLayout = "ccbfiles/obj_reward_dailyunit.ccbi";
    static constexpr const char* kRowLayout = "ccbfiles/obj_reward_dailyunit_2.ccbi";
    static constexpr uint16_t kDrawReply = 11006;
    /// Kind of the day entry that is today's login reward.
    static constexpr uint8_t kLoginKind = 2;
    /// Is-get values of today's entry.
    static constexpr uint8_t kCollectable = 0;
    static constexpr uint8_t kCollected = 1;
    static constexpr uint8_t kNotCollectable = 2;
    /// Rows of the coming days.
    static constexpr unsigned int kRowCount = 29;

    static QD_LayerDailyReward* create();
    QD_LayerDailyReward();
    ~QD_LayerDailyReward() override;
    bool init() override;

    /// The first day entry of kind 2 of the item store, or null.
    static DailyRewardValue* todayEntry();
    /// The reward row index table row `i` shows for today's value `day` among
    /// `rows` reward rows; -1 for none. With more than 30 rows the days past
    /// the end run again from the 31st row; with 30 or fewer they wrap round.
    static int rowIndexFor(int day, unsigned int i, unsigned int rows);

    void onResetWnd() override;
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    /// Collects today's reward: 11005 {2}.
    void onCommitClicked(engine::CCObject* sender);
    /// Home, completing an open tutorial step.
    void onCloseClicked(engine::CCObject* sender);

    void scrollViewDidScroll(engine::extension::CCScrollView*) override {}
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override { return kRowCount; }

    virtual unsigned char getValue() const { return m_nValue; }
    virtual void setValue(unsigned char value) { m_nValue = value; }
    virtual unsigned char getIsGet() const { return m_nIsGet; }
    virtual void setIsGet(unsigned char isGet) { m_nIsGet = isGet; }

    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCNode* getNodeGet() const { return nodeGet; }
    engine::CCNode* getNodeGetAlready() const { return nodeGetAlready; }
    engine::CCMenuItemImage* getGetButton() const { return btGet; }
    engine::CCNode* getItemIcon(int k) const { return k >= 0 && k < 3 ? itemIcon[k] : nullptr; }
    engine::CCLabelTTF* getItemDesc(int k) const { return k >= 0 && k < 3 ? itemDesc[k] : nullptr; }

private:
    unsigned char m_nValue = 0;
    unsigned char m_nIsGet = 0;
    engine::CCNode* m_pContainer = nullptr;
    engine::CCNode* curNode = nullptr;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    engine::CCSize m_rowSize;
    engine::CCNode* cellSize = nullptr;
    engine::CCNode* itemIcon[3] = {};
    engine::CCLabelTTF* itemDesc[3] = {};
    engine::CCNode* nodeGet = nullptr;
    engine::CCNode* nodeGetAlready = nullptr;
    engine::CCMenuItemImage* btGet = nullptr;
};
