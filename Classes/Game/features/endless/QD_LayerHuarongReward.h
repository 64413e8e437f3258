#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "layers_scenes_transitions_nodes/CCLayer.h"

namespace engine {
class CCLabelTTF;
}
class QD_NodeHuarongCard;
struct SerBuffer;

// The endless dungeon's pass reward ("ccbfiles/gui_huarong_passreward.ccbi"),
// put over the scene while the dungeon record says a reward waits: three
// face-down cards and the next stage count that pays one. The player turns a
// card, the server's draw (11371) lays the won reward on it and the two
// others on the rest; once every card has turned, the confirm button closes
// the layer. A refused draw leaves the confirm button shown, so the layer can
// always be left. A touch shield under the layer keeps the window beneath
// from taking touches. Main thread only.
class QD_LayerHuarongReward : public engine::CCLayer,
                              public engine::extension::CCBMemberVariableAssigner,
                              public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_huarong_passreward.ccbi";
    static constexpr int kCards = 3;

    /// An autoreleased layer, or null when its layout cannot be read.
    static QD_LayerHuarongReward* create();
    QD_LayerHuarongReward();
    ~QD_LayerHuarongReward() override;

    bool init() override;
    /// Its dimming covers the strips and the closes below, as a window's does.
    void onEnter() override;
    /// The next stage count that pays a pass reward into its label.
    void getNexNum();
    /// Turns every card but the tapped one and shows the confirm button.
    void turnAllFront();
    void onServerMsgRecv(engine::CCNode* sender, void* response);
    /// Removes the layer.
    void onCommitClicked(engine::CCObject* sender);
    void onCommitControl(engine::CCObject* sender, unsigned int event);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    QD_NodeHuarongCard* card(int slot) const;
    engine::CCNode* commitNode() const { return m_pNodeCommit; }
    engine::CCLabelTTF* nextRewardLevel() const { return m_pNextRewardLevel; }

private:
    void onDraw(SerBuffer* body);

    engine::CCNode* m_pNodeCommit = nullptr;
    engine::CCLabelTTF* m_pNextRewardLevel = nullptr;
    engine::CCNode* m_holders[kCards] = {};
};
