#pragma once

#include "features/campaign/JN_LayerFlipFunctionWnd.h"

namespace engine {
class CCArray;
class CCMenuItemImage;
class CCSprite;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class JN_AbsolvedInterface;

// The campaign's main window ("ccbfiles/gui_normal_chapter0.ccbi"): one
// illustrated page of chapters of one difficulty, entries placed by their
// locations in the page's chapter area, tabs for the three difficulties and
// page turning by arrows or swipes. Hides the role-info header while shown.
// Main thread only.
class JN_LayerAbsolvedPage : public JN_LayerFlipFunctionWnd {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_normal_chapter0.ccbi";
    /// Entry holders "node_1".."node_10": a page holds at most this many chapters.
    static constexpr int kHolderCount = 10;
    /// Difficulties: normal, hard, god.
    static constexpr int kTypeCount = 3;

    ~JN_LayerAbsolvedPage() override;

    /// Keeps `source` when it is the campaign interface; false otherwise.
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    bool init() override;
    /// Shows page `pageId` of difficulty `type`; false for a type outside 1..3.
    bool setData(int type, int pageId);
    /// The chapter interfaces of the current page, in file order.
    void initChapterInterface();
    /// Places the page's entries in the holders; hides the holders left over.
    void resetChapters();
    void onResetWnd() override;
    bool getShowRoleInfoPanel() const override { return false; }
    /// The campaign command.
    int getCommandFunction() const override { return 303; }

    void onNormalClicked(engine::CCObject* sender);
    void onHardClicked(engine::CCObject* sender);
    void onGodClicked(engine::CCObject* sender);
    /// The furthest page of difficulty `type`; nothing without progress there.
    void selectChapterDiffcuty(int type);
    void onTurnleftClicked(engine::CCObject* sender, unsigned int event);
    void onTurnRightClicked(engine::CCObject* sender, unsigned int event);
    void onFlipLeft() override;
    void onFlipRight() override;
    /// Drops the current page's sprite frames.
    void removeCurrentPageResource();

    void onMsgDeliver(int, SerBuffer*) override {}
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    JN_AbsolvedInterface* getInterface() const { return m_pInterface; }
    int getCurrentType() const { return m_nType; }
    int getCurrentPageId() const { return m_nPageId; }
    int getPlacedCount() const { return m_nPlaced; }
    /// The chapter interfaces of the page (JN_ChapterInterface); owned.
    engine::CCArray* getChapterInterfaces() const { return m_pInterfaces; }
    engine::CCNode* getHolder(int k) const { return k >= 1 && k <= kHolderCount ? m_pHolders[k - 1] : nullptr; }
    engine::CCNode* getChapterArea() const { return node_chapter_node; }
    engine::CCSprite* getBackground() const { return sprite_bg; }
    engine::extension::CCControlButton* getLeftButton() const { return btn_left; }
    engine::extension::CCControlButton* getRightButton() const { return btn_right; }
    engine::CCNode* getAnchor() const { return tutorial; }
    /// The tab of difficulty `type` (1 to 3), or null.
    engine::CCMenuItemImage* getTab(int type) const
    {
        return type >= 1 && type <= kTypeCount ? m_pTabs[type - 1] : nullptr;
    }

private:
    JN_AbsolvedInterface* m_pInterface = nullptr;  // held by the base (holdDataSource)
    int m_nType = 1;
    int m_nPageId = 0;
    int m_nPlaced = 0;
    engine::CCArray* m_pInterfaces = nullptr;  // retained
    engine::CCSprite* sprite_bg = nullptr;
    engine::extension::CCControlButton* btn_left = nullptr;
    engine::extension::CCControlButton* btn_right = nullptr;
    engine::CCNode* node_chapter_node = nullptr;
    engine::CCNode* m_pHolders[kHolderCount] = {};
    engine::CCNode* tutorial = nullptr;
    /// The difficulty tabs "tab_1" to "tab_3" of the layout, when it names
    /// them: the shown difficulty's tab is drawn bright, the others dimmed.
    engine::CCMenuItemImage* m_pTabs[kTypeCount] = {};
};
