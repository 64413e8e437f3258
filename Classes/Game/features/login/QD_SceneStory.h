#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include <cstddef>
#include <string>

#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCScene;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine

struct SerBuffer;
struct p_reward;
struct sc_fight;

/// The opening story parts; any other value has no layout and no follow-up.
enum kStoryPart : int {
    kStoryPart_RoleCreate = 1,
    kStoryPart_SelectMonster = 2,
    kStoryPart_DemoFight = 3,
    kStoryPart_Loading = 4,
};

// One opening story part: its animated layout ("ccbfiles/dlg_start_%d.ccbi"),
// then the part's line of "xml/tutorial/tutorial_init.xml" in a story
// dialogue box, then its follow-up: role creation (1), the starter-monster
// choice (2), the server's demo fight (3, request 10184, reply 10185, after
// which the part-4 scene follows) or the loading barrier (4). Registered for
// 10185 from construction to destruction. Main thread only.
class QD_SceneStory : public QD_LayerWindow,
                      public engine::extension::CCBMemberVariableAssigner,
                      public engine::extension::CCBSelectorResolver {
public:
    static constexpr int kDemoFightRequest = 10184;
    static constexpr int kDemoFightReply = 10185;
    /// Longest story line taken from the file, in bytes.
    static constexpr size_t kMaxLineBytes = 1023;

    /// A new scene whose only child is the story layer of that part; autoreleased.
    static engine::CCScene* scene(int part);
    /// Autoreleased story layer; null when its init fails.
    static QD_SceneStory* create(int part);
    ~QD_SceneStory() override;

    using QD_LayerWindow::init;
    bool init(int part);
    int getPart() const { return m_nPart; }
    bool isDemoDone() const { return m_bDemoDone; }

    /// Every member name is taken and ignored: the story has no tutorial anchors.
    bool onAssignCCBMemberVariable(engine::CCObject*, const char*, engine::CCNode*) override { return true; }
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    void onEnterTransitionDidFinish() override;
    void onExit() override;
    /// Back from the demo fight: the part-4 scene replaces the story scene.
    void onResetWnd() override;

    /// The layout's animation has ended: show the part's line.
    void actionOver();
    /// Shows the part's line in a story dialogue box; without one (or
    /// without the file) the follow-up runs at once.
    void getMessageByStory(int part);
    /// Carries out the part's follow-up.
    void onStoryOver();
    /// Sends 10184 {uint8 1}.
    void cs_role_demo_fight();
    /// Reads 10185: on result 1 pushes the kind-1 demo battle.
    void sc_role_demo_fight(SerBuffer* buffer);
    void onServerMsgRecv(engine::CCNode* node, void* data);

    /// Reads a 10185 body: with result 1, the demo battle's fight (kind 1)
    /// and reward (without score, best score, coins or the player's state
    /// before, so the battle offers no skip), both owned by the caller; null
    /// for both when refused or cut short. `result` gets the result byte
    /// (-1 when it is missing).
    static bool readDemoFight(SerBuffer* buffer, int& result, sc_fight*& fight, p_reward*& reward);

    /// The part's line of the story file: false when the file cannot be
    /// read or has no line for the part.
    static bool findLine(int part, std::string& text, bool& left);

private:
    engine::extension::CCBAnimationManager* m_pAnimationManager = nullptr;  // retained
    int m_nPart = 0;
    bool m_bDemoDone = false;
};
