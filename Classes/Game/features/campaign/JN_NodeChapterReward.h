#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class JN_ChapterInterface;

// The perfect-clear reward box under a chapter's dungeon list
// ("ccbfiles/obj_chapter_reward.ccbi"): the first three rewards of the
// chapter's list and a button that reads "可领取", "已领取" or "不可领取".
// Main thread only.
class JN_NodeChapterReward : public QD_LayerWindow,
                             public engine::extension::CCBMemberVariableAssigner,
                             public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/obj_chapter_reward.ccbi";
    static constexpr int kGroups = 3;

    // One reward group's nodes: holder, icon, frame, text (each retained).
    struct RewardStruct {
        engine::CCNode* holder = nullptr;
        engine::CCSprite* icon = nullptr;
        engine::CCSprite* frame = nullptr;
        engine::CCLabelTTF* text = nullptr;
        RewardStruct() = default;
        RewardStruct(const RewardStruct&) = delete;
        RewardStruct& operator=(const RewardStruct&) = delete;
        ~RewardStruct();
    };

    /// Autoreleased box for the chapter, or null when the layout cannot be read.
    static JN_NodeChapterReward* create(JN_ChapterInterface* chapter);
    ~JN_NodeChapterReward() override;

    using QD_LayerWindow::init;
    bool init(JN_ChapterInterface* chapter);
    void onResetWnd() override;
    /// The button's title and state from the chapter's stars and Perfect.
    void updateStatus();
    /// The button: the containing chapter window's reward request.
    void getReward(engine::CCObject* sender, unsigned int event);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    engine::extension::CCControlButton* getButton() const { return btn_reward; }
    const RewardStruct& getGroup(int i) const { return m_groups[i]; }

private:
    JN_ChapterInterface* m_pInterface = nullptr;  // retained
    engine::CCArray* m_pRewards = nullptr;        // retained: the chapter's list
    RewardStruct m_groups[kGroups];
    engine::extension::CCControlButton* btn_reward = nullptr;
};
