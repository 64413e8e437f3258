#pragma once

// What the arena tab of the PVP hub and the arena front page of function 204
// share: the members of their common layout, the three content pages
// (challenge list, battle reports, top eight), the tab look, the unread
// badge, the challenges label with its recovery countdown, and the replay of
// a chosen top-eight fight. Each window holds one and hands it its members,
// clicks and replies. Main thread only.

#include <cstdint>

#include "features/arena/QD_NodeReportBox.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCNode;
}  // namespace engine
struct SerBuffer;
class QD_LayerWindow;

namespace arena {

class ArenaPage {
public:
    enum Page { kChallenges = 0, kReports = 1, kTopEight = 2 };
    /// The reply ids both windows listen to.
    static constexpr uint16_t kBuyReply = 10106;
    static constexpr uint16_t kChallengesPush = 10116;

    ArenaPage() = default;
    ~ArenaPage();
    ArenaPage(const ArenaPage&) = delete;
    ArenaPage& operator=(const ArenaPage&) = delete;

    /// Takes the shared layout members; true when `name` is one of them.
    bool bind(const char* name, engine::CCNode* node);
    /// The tab items do not zoom when pressed.
    void prepareTabs();

    /// The challenge list in the content area (nothing when already shown
    /// or when the list cannot be built); true when it changed.
    bool showChallenges();
    /// Asks for the reports again; the report list in the content area,
    /// sized to it when `fit`; true when it changed.
    bool showReports(bool fit);
    /// Page 2; false when it is already shown (nothing to ask).
    bool enterTopEight();
    /// A 10807 reply: the top-eight list replaces the content (sized to it
    /// when `fit`), unless it cannot be built; the indicator goes either way.
    void showTopEight(SerBuffer* buffer, bool fit);

    /// Tab look: with `enableAll` every item is enabled first and the
    /// selected one disabled after.
    void refreshTabs(bool enableAll);
    /// The unread badge of the ladder's reports.
    void refreshBadge();
    /// "剩余次数:%d/%d" of the challenges left.
    void refreshChallenges();
    /// The recovery countdown of one timer tick.
    void tickRecovery();

    /// Keeps the chosen row's fight; answers its replay id.
    uint64_t chooseReplay(QD_NodeReportBox* row);
    /// A 10810 reply: the toast of an expired report, or the replay scene
    /// of the chosen fight sliding in from the right.
    void playReplay(SerBuffer* buffer);

    int getPage() const { return m_page; }
    engine::CCNode* getContainer() const { return m_pContainer; }
    engine::CCLabelTTF* getChallengesLabel() const { return m_pRestCount; }
    engine::CCLabelTTF* getRecoveryLabel() const { return m_pRestRecovery; }
    engine::CCLabelTTF* getUnreadLabel() const { return m_pMailNum; }
    engine::CCNode* getUnreadBadge() const { return m_pNodeMailNum; }
    engine::CCMenuItemImage* getTab(int page) const;
    const p_pvp_replay_info& getChosen() const { return m_chosen; }

private:
    /// `window` alone in the content area, its `layout` node (the list's
    /// frame in the window's full-screen layout) moved to the area's corner.
    void replaceContent(QD_LayerWindow* window, engine::CCNode* layout = nullptr);

    int m_page = kReports;
    p_pvp_replay_info m_chosen;
    engine::CCLabelTTF* m_pMailNum = nullptr;          // retained
    engine::CCMenuItemImage* m_pReport = nullptr;      // retained
    engine::CCMenuItemImage* m_pScramble = nullptr;    // retained
    engine::CCMenuItemImage* m_pReportTop8 = nullptr;  // retained
    engine::CCLabelTTF* m_pRestCount = nullptr;        // retained
    engine::CCLabelTTF* m_pRestRecovery = nullptr;     // retained
    engine::CCNode* m_pContainer = nullptr;            // retained
    engine::CCNode* m_pNodeMailNum = nullptr;          // retained
};

}  // namespace arena
