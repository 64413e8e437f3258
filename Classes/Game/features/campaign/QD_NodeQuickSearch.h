#pragma once

#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine
struct SerBuffer;

// The explore-once node (tag 109) of the exploration window: the find face
// ("ccbfiles/obj_chapter1_find.ccbi", timeline "pao") while the role has
// explore times, the buy face ("ccbfiles/obj_chapter1_buy.ccbi") while it has
// none. Exploring pauses the tutorial behind a 600 s waiting indicator, sends
// 10501 and, with a successful 10502, pushes the reward window onto the
// exploration window. Without times it offers the refill or the purchase of
// explore times. Main thread only.
class QD_NodeQuickSearch : public QD_LayerWindow,
                           public engine::extension::CCBMemberVariableAssigner,
                           public engine::extension::CCBSelectorResolver {
public:
    static constexpr int kTag = 109;
    /// The kind the exploration window builds it with.
    static constexpr int kExploreKind = 9;
    static constexpr const char* kFindLayout = "ccbfiles/obj_chapter1_find.ccbi";
    static constexpr const char* kBuyLayout = "ccbfiles/obj_chapter1_buy.ccbi";
    static constexpr float kWaitSeconds = 600.0f;

    /// Autoreleased node of `kind`; null when a layout cannot be read.
    static QD_NodeQuickSearch* create(int kind);
    ~QD_NodeQuickSearch() override;

    using QD_LayerWindow::init;
    bool init(int kind);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }
    void onExit() override;
    /// The base's tick, then onResetWnd (the faces follow the explore times).
    void tick(float dt) override;
    /// The buy face exactly without explore times, the find face with some.
    void onResetWnd() override;

    virtual int gettype() const { return m_nType; }
    virtual void settype(int kind) { m_nType = kind; }

    /// Replaces the click callback (the old target released, the new retained).
    void setClickSearchCallBack(engine::CCObject* target, engine::CallFuncOSelector selector);
    /// Explore, or offer explore times when none are left.
    void onActivityClicked(engine::CCObject* sender);
    /// The explore request 10501 with its snapshots.
    void cs_explore_one();
    /// The reply handler (10502).
    void onServerMsgRecv(engine::CCNode* sender, void* response);
    /// Reads 10502 (body after the id) and opens the reward window.
    void sc_explore_one(SerBuffer* body);

    engine::CCNode* getFindNode() const { return m_pFindNode; }
    engine::CCNode* getBuyNode() const { return m_pBuyNode; }
    /// The timeline the find face ran last ("" before any).
    const std::string& getLastFindTimeline() const { return m_lastFindTimeline; }

private:
    void clearCallback();

    int m_nType = 0;
    engine::CCNode* m_pFindNode = nullptr;  // child
    engine::CCNode* m_pBuyNode = nullptr;   // child
    engine::extension::CCBAnimationManager* m_pFindTimelines = nullptr;  // retained
    engine::CCObject* m_pCallbackTarget = nullptr;                       // retained
    engine::CallFuncOSelector m_pCallback = nullptr;
    std::string m_lastFindTimeline;
    // Snapshots taken before each explore request.
    unsigned int m_nPreActive = 0;
    int m_nPreLevel = 0;
    int m_nPreDis = 0;
    int m_nPreEnergy = 0;
    engine::CCLabelTTF* now_play_level_text = nullptr;
    engine::CCLabelTTF* m_pSearchCount = nullptr;
    engine::CCLabelTTF* m_pSearchRecover = nullptr;
};
