#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
namespace extension {
class CCBAnimationManager;
class CCControlButton;
}  // namespace extension
}  // namespace engine
struct SerBuffer;

// The worship sign-in ("ccbfiles/obj_event_king1.ccbi"): five day marks, the
// five-day box, the sign-in button and the king's name, all read from the
// activities manager's sign-in record. The king prays ("祷告"), every other
// player receives the blessing ("赐福"). The mark of a day just signed plays
// its appearance once. Registered for 11946, 11948 and 11950 after the
// activities manager, which has applied each reply before the window sees it.
class QD_LayerEventEmperor : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_event_king1.ccbi";
    static constexpr const char* kNormalDay = "ccbfiles/obj_king_ev1.ccbi";
    static constexpr const char* kKingDay = "ccbfiles/obj_king_ev2.ccbi";
    static constexpr const char* kBox = "ccbfiles/obj_kingup_box.ccbi";
    static constexpr const char* kDayTimeline = "Default Timeline";

    static QD_LayerEventEmperor* create();
    QD_LayerEventEmperor();
    ~QD_LayerEventEmperor() override;
    bool init() override;
    void onResetWnd() override;
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    /// Opens the box (11947).
    void clickActive(engine::CCObject* sender);
    /// Back to the home window.
    void onCloseClick(engine::CCObject* sender);
    /// Shows or hides the window's own 关闭: hidden while it is a page of
    /// the events screen, whose 关闭 serves it.
    void showOwnClose(bool shown);
    engine::CCNode* getCloseMenu() const { return m_pCloseMenu; }
    /// Signs in (11949 under the waiting indicator).
    void onBegClick(engine::CCObject* sender, unsigned int event);
    void onGetRewardClick(engine::CCObject* sender, unsigned int event);

    /// The reward values of entries {u8 type, u32 unused, u32 value} (types
    /// 1 to 7; others skipped), appended to `out`; false when cut short.
    static bool readRewardEntries(SerBuffer* buf, uint16_t count, engine::CCArray* out);
    /// "<name>x<number>," per value whose template exists, the closing comma
    /// dropped.
    static std::string rewardText(engine::CCArray* values);

    engine::CCNode* getDayNode(int k) const { return k >= 0 && k < 5 ? m_pNode[k] : nullptr; }
    engine::CCNode* getNodeNormal() const { return m_pNodeNormal; }
    engine::CCNode* getNodeEmperor() const { return m_pNodeEmperor; }
    engine::CCNode* getNodeBox() const { return m_pNodeBox; }
    engine::extension::CCControlButton* getButton(int k) const { return k == 1 || k == 2 ? m_pBt[k - 1] : nullptr; }
    engine::CCLabelTTF* getRoleName() const { return m_pRoleName; }
    engine::CCNode* getNodeKingName() const { return m_pNodeKingName; }
    /// The timeline the last refresh played on a day mark ("" when none),
    /// and the box's timeline.
    const std::string& getPlayedDayTimeline() const { return m_playedDay; }
    const std::string& getBoxTimeline() const { return m_boxTimeline; }

private:
    engine::CCNode* m_pNode[5] = {};
    engine::CCNode* m_pNodeNormal = nullptr;
    engine::CCNode* m_pNodeEmperor = nullptr;
    engine::CCNode* m_pNodeBox = nullptr;
    engine::extension::CCControlButton* m_pBt[2] = {};
    engine::CCLabelTTF* m_pRoleName = nullptr;
    engine::CCNode* m_pNodeKingName = nullptr;
    engine::CCNode* m_pCloseMenu = nullptr;
    uint8_t m_nLastShownDay = 0;
    std::string m_playedDay;
    std::string m_boxTimeline;
};
