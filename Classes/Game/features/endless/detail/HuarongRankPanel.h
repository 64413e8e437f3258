#pragma once

// The endless dungeon's rank panel ("ccbfiles/gui_huarong_rank.ccbi"), the
// same in the lobby and in the dungeon node: today's or yesterday's top ten
// of a star level, with the reward of each rank, four star tabs and the
// switch between the two days. The window that opens it owns the layout;
// this part binds the panel's members, fills them from the dungeon record and
// sends the list requests. Main thread only.

#include <vector>

#include "cocoa/CCObject.h"
#include "ccTypes.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCNode;
namespace extension {
class CCScale9Sprite;
}
}  // namespace engine
class QD_EventData2;
class QD_LayerWindow;

namespace boss_detail {

class HuarongRankPanel {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_huarong_rank.ccbi";
    static constexpr int kRows = 10;
    static constexpr int kTabs = 4;

    /// `tabWait`: the waiting indicator's limit for a star tab's request.
    HuarongRankPanel(QD_LayerWindow* window, float tabWait);
    ~HuarongRankPanel();
    HuarongRankPanel(const HuarongRankPanel&) = delete;
    HuarongRankPanel& operator=(const HuarongRankPanel&) = delete;

    /// Binds a member of the panel's layout; false for other names.
    bool bind(engine::CCObject* target, const char* name, engine::CCNode* node);

    bool isOpen() const { return m_pPanel != nullptr; }
    /// The panel shows yesterday's list (its "today" switch is shown).
    bool isYesterdayView() const;
    /// On a list reply: reads the layout when closed, then fills the panel.
    void open();
    /// Rows, title, rewards and the selected tab from the record.
    void fill();
    /// Star tab `star` (1 to 4): that star's list of the day shown.
    void onGetInfo(int star);
    void onYesterday();
    void onToday();
    /// Removes the panel and lets its members go.
    void close();

    engine::CCNode* panel() const { return m_pPanel; }
    engine::extension::CCScale9Sprite* board(int row) const { return m_boards[row]; }
    engine::CCLabelTTF* userName(int row) const { return m_names[row]; }
    engine::CCLabelTTF* score(int row) const { return m_scores[row]; }
    engine::CCLabelTTF* reward(int row) const { return m_rewards[row]; }
    engine::CCMenuItemImage* starItem(int tab) const { return m_tabs[tab]; }
    engine::CCLabelTTF* title() const { return m_pTitle; }
    engine::CCNode* todayMenu() const { return m_pTodayMenu; }
    engine::CCNode* yesterdayMenu() const { return m_pYesdayMenu; }

private:
    void showTab(int tab, const char* frameName);
    void releaseMembers();
    /// Hides the window's other shown children while the panel is open, and
    /// shows them again.
    void hideWindowBelow();
    void showWindowBelow();

    QD_LayerWindow* m_pWindow;
    float m_fTabWait;
    engine::CCNode* m_pPanel = nullptr;
    engine::extension::CCScale9Sprite* m_boards[kRows] = {};
    engine::CCLabelTTF* m_names[kRows] = {};
    engine::CCLabelTTF* m_scores[kRows] = {};
    engine::CCLabelTTF* m_rewards[kRows] = {};
    engine::CCMenuItemImage* m_tabs[kTabs] = {};
    engine::CCNode* m_pTodayMenu = nullptr;
    engine::CCNode* m_pYesdayMenu = nullptr;
    engine::CCLabelTTF* m_pTitle = nullptr;
    engine::ccColor3B m_normalColour{255, 255, 255};
    engine::ccColor3B m_ownColour{255, 255, 255};
    /// The window's children the open panel hides (retained).
    std::vector<engine::CCNode*> m_hidden;
};

/// The endless dungeon's record in the boss-event store.
QD_EventData2* huarongRecord();

}  // namespace boss_detail
