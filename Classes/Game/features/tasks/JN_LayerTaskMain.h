#pragma once

#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
}  // namespace engine
class JN_TaskSystemInterface;

// The task window (function 101, "ccbfiles/gui_main_task.ccbi"): three tabs
// (main tasks, daily tasks, achievements) over one table of task rows, each
// tab with a badge counting what is ready to hand in. It opens on the daily
// tab. Registered for 20104, 20106, 20107 and 20108 from construction to
// destruction; the task interface, registered before it, has applied each
// reply to its lists by the time the window reads them.
class JN_LayerTaskMain : public JN_FunctionMainWnd, public engine::extension::CCTableViewDataSource {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_task.ccbi";
    static constexpr float kWaitSeconds = 15.0f;

    /// The window of `tasks`; null when refused.
    static JN_LayerTaskMain* create(JN_TaskSystemInterface* tasks);
    JN_LayerTaskMain();
    ~JN_LayerTaskMain() override;

    /// Accepts only the task interface.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    bool init() override;

    /// Shows the tab of `kind`; nothing when it is shown already.
    virtual void changeShowType(unsigned int kind);
    /// A row's operation: the waiting indicator and 20105.
    void onStatusClicked(unsigned char operation, unsigned int taskId);
    void onResetWnd() override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onEverydayTaskClicked(engine::CCObject* sender);
    void onMainTaskClicked(engine::CCObject* sender);
    void onAchievementClicked(engine::CCObject* sender);
    /// Back to the home layer through the interface.
    void onCloseClicked(engine::CCObject* sender);

    engine::CCSize cellSizeForTable(engine::extension::CCTableView* table) override;
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView* table) override;

    unsigned int getShowType() const { return m_nShowType; }
    engine::extension::CCTableView* getTable() const { return m_pTable; }
    engine::CCNode* getDailyBadge() const { return node_everyday_tip; }
    engine::CCLabelTTF* getDailyBadgeText() const { return ttf_everyday_tip; }
    engine::CCNode* getMainBadge() const { return node_maintask_tip; }
    engine::CCLabelTTF* getMainBadgeText() const { return ttf_maintask_tip; }
    engine::CCNode* getAchievementBadge() const { return node_Achievement_tip; }
    engine::CCLabelTTF* getAchievementBadgeText() const { return ttf_Achievement_tip; }
    engine::CCMenuItemImage* getDailyTabButton() const { return dialytask_menuitem; }
    engine::CCMenuItemImage* getAchievementTabButton() const { return achievement_menuitem; }
    engine::CCMenuItemImage* getMainTabButton() const { return maintask_menuitem; }

private:
    JN_TaskSystemInterface* m_pTasks = nullptr;  // held by the base
    engine::CCNode* node_everyday_tip = nullptr;
    engine::CCLabelTTF* ttf_everyday_tip = nullptr;
    engine::CCNode* node_maintask_tip = nullptr;
    engine::CCLabelTTF* ttf_maintask_tip = nullptr;
    engine::CCNode* node_Achievement_tip = nullptr;
    engine::CCLabelTTF* ttf_Achievement_tip = nullptr;
    engine::CCNode* node_task_container = nullptr;
    engine::extension::CCTableView* m_pTable = nullptr;  // retained
    unsigned int m_nShowType = 1;
    engine::CCSize m_rowSize;
    engine::CCMenuItemImage* dialytask_menuitem = nullptr;
    engine::CCMenuItemImage* achievement_menuitem = nullptr;
    /// The main tasks' tab, disabled (drawn as chosen) like the other two while shown.
    engine::CCMenuItemImage* maintask_menuitem = nullptr;
};
