#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "GUI/CCScrollView/CCTableView.h"
#include "ui/frame/MainSceneNavigator.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCLayer;
class CCTouch;
class CCEvent;
}  // namespace engine

// The events screen of the main scene ("ccbfiles/gui_main_event_0.ccbi"): a
// row of event buttons over a horizontally paged area, one page per event.
// The fixed panels come first, each present only while its event is (the
// treasure house, the firecracker event, the level race, worship, the
// energy claims, the coin exchange, the gift money), decided when the screen
// opens and again when one of those events announces itself or ends while
// the screen shows (the answers to the screen's own list request bring
// them on a first opening); the configurable activities of the activities manager follow, each
// page built the first time it is shown. A drag pages horizontally or, on a
// page with its own list, scrolls that list vertically: the first move
// decides. The screen also shows the player's coin, diamonds and badges.
class QD_LayerAllEvent : public QD_LayerWindow,
                         public engine::extension::CCBMemberVariableAssigner,
                         public engine::extension::CCBSelectorResolver,
                         public engine::extension::CCTableViewDataSource,
                         public engine::extension::CCTableViewDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_event_0.ccbi";
    static constexpr const char* kDefaultButton = "ccbfiles/obj_event_btn.ccbi";
    static constexpr int kCoinSubLayer = MainSceneNavigator::kEventsCoinPage;
    static constexpr int kOverlayTag = 10086;
    static constexpr int kButtonTag = 106;
    static constexpr float kSlideSeconds = 0.2f;
    static constexpr float kDetailWaitSeconds = 60.0f;
    /// What the screen registers for while it lives: the activity list and an
    /// activity's entries, coin, diamonds (bought and bonus), badges and the
    /// worship state.
    static constexpr uint16_t kReplies[] = {11902, 11911, 10109, 10111, 10112, 10110, 11946};
    /// The replies and pushes that open or close a fixed panel's event (the
    /// treasure house's list and open state, the firecracker's state, the
    /// level race's standing, the rebate's information), registered after
    /// the stores that read them: the screen looks once the stores know.
    static constexpr uint16_t kPanelReplies[] = {13003, 13005, 13102, 11960, 11952};

    /// The screen for sub-layer `type` (28 opens on the coin exchange); null
    /// when it cannot be built.
    static QD_LayerAllEvent* create(int type);
    QD_LayerAllEvent();
    ~QD_LayerAllEvent() override;
    using QD_LayerWindow::init;
    virtual bool init(int type);

    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchCancelled(engine::CCTouch* touch, engine::CCEvent* event) override;
    void registerWithTouchDispatcher() override;
    /// After a list change: the configurable pages go, the screen is back on
    /// page 0 with the new buttons.
    void onResetWnd() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    /// "onCloseClicked": the layout's close, which goes home as the activity
    /// hub's (sharing the layout) and the worship panel's do.
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onCloseClicked(engine::CCObject* sender);
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    engine::CCSize cellSizeForTable(engine::extension::CCTableView*) override { return m_btnSize; }
    engine::extension::CCTableViewCell* tableCellAtIndex(engine::extension::CCTableView* table,
                                                         unsigned int idx) override;
    unsigned int numberOfCellsInTableView(engine::extension::CCTableView*) override;
    void tableCellTouched(engine::extension::CCTableView*, engine::extension::CCTableViewCell*) override {}
    /// Snaps the pager to a page once it coasts after a horizontal drag.
    void scrollViewDidScroll(engine::extension::CCScrollView* view) override;
    void scrollViewDidZoom(engine::extension::CCScrollView*) override {}

    /// 11901 through the screen's own request.
    void getNewList();
    /// Shows the page of a configurable activity once it has entries: at once
    /// when it has them, else after asking for them (11910, 60 s indicator).
    void cs_activity_info(unsigned short activityID);
    /// Moves to page `index` (the same page: only realigns the pages).
    void changeSubLayer(int index);
    void moveTable();
    void updateCell();
    void changeSelectByIndex();
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    int getCoinIndex() const { return m_nCoinIndex; }
    int getFixedCount() const { return m_nFixedCount; }
    int getPanelCount() const { return m_nPanelCount; }
    int getCurrentIndex() const { return m_nCurIndex; }
    bool isMoving() const { return m_bMoving; }
    bool isPageDrag() const { return m_bPageDrag; }
    const engine::CCSize& getPageSize() const { return m_pageSize; }
    engine::extension::CCScrollView* getPager() const { return m_pPager; }
    engine::extension::CCTableView* getButtonTable() const { return m_pButtons; }
    /// The page's list that takes vertical drags, or null.
    engine::extension::CCScrollView* getInnerList() const { return m_pInnerList; }
    /// The page tagged `index` in the pager, or null.
    engine::CCNode* getPage(int index) const;
    engine::CCNode* getNodeShow() const { return m_pNodeShow; }
    engine::CCLabelTTF* getCoinLabel() const { return m_pCoin; }
    engine::CCLabelTTF* getGoldLabel() const { return m_pGold; }
    engine::CCLabelTTF* getReputationLabel() const { return m_pReputation; }

    /// The button list of the fixed panels: a layout or a frame name; the
    /// default button past the end.
    static std::string getBtnFileByIndex(int index);
    /// The display name of a fixed panel; "" past the end.
    static std::string getBtnNameByIndex(int index);

private:
    /// The fixed panels in page order.
    enum FixedPanel { kTreasurePanel, kFireCrackerPanel, kLevelRacePanel, kWorshipPanel, kEnergyPanel, kCoinPanel,
                      kGiftMoneyPanel, kFixedPanelKinds };
    using PanelSet = std::array<bool, kFixedPanelKinds>;
    /// The fixed panels whose events are open now.
    PanelSet presentPanels() const;
    /// Takes `shown` as the fixed panels: their count, the coin index and
    /// the shared button lists.
    void takePanels(const PanelSet& shown);
    static QD_LayerWindow* createPanel(int kind);
    /// After a panel's reply: when the open events no longer match the
    /// pages, the fixed pages are laid out anew (the ones that stay keep
    /// their windows) and the screen shows page 0, or the coin page when it
    /// showed that.
    void refreshFixedPanels();
    /// Page count, buttons and container for the present pages; shows page
    /// `index` without a slide.
    void resetPages(int index);
    void addPanel(QD_LayerWindow* panel, int index);
    float pageY() const;
    void showCoin();
    void showGold();
    void showReputation();
    void snapTo(int target);

    engine::CCNode* m_pNodeNaveigation = nullptr;
    engine::CCNode* m_pNodeShow = nullptr;
    engine::CCNode* m_pNodeScroller = nullptr;
    engine::CCLabelTTF* m_pCoin = nullptr;
    engine::CCLabelTTF* m_pGold = nullptr;
    engine::CCLabelTTF* m_pReputation = nullptr;
    engine::extension::CCTableView* m_pButtons = nullptr;  // a child of m_pNodeNaveigation
    engine::extension::CCScrollView* m_pPager = nullptr;   // a child of m_pNodeScroller
    engine::extension::CCScrollView* m_pInnerList = nullptr;
    engine::CCSize m_btnSize;
    engine::CCSize m_pageSize;
    int m_nPanelCount = 0;
    int m_nPrevIndex = 0;
    int m_nCurIndex = 0;
    int m_nFixedCount = 0;
    uint16_t m_nCoinIndex = 0;
    bool m_bPageDrag = false;
    bool m_bDirectionDecided = false;
    bool m_bMoving = false;
    bool m_bWorshipShown = false;
    PanelSet m_shown{};
    /// The touch being arbitrated (a second finger is refused while it lasts).
    engine::CCTouch* m_pTouch = nullptr;
};
