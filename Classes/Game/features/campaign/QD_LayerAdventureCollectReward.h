#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCBAnimationManager;
}
}  // namespace engine
class QD_ExplorerData;

// The collect reward of a levy ("ccbfiles/gui_reward_chapter.ccbi"), on the
// running scene at z-order 4 over a touch shield: the encounter's text and,
// for a treasure, its card and "%s*%u". It sends the collect request 10514
// right after it is built (60 s indicator " "); with auto explore on it goes
// on once both the reply and the end of its timeline have come. Commit closes
// it (level-up pop-up, or the next explore with auto explore on).
class QD_LayerAdventureCollectReward : public QD_LayerWindow,
                                       public engine::extension::CCBMemberVariableAssigner,
                                       public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_reward_chapter.ccbi";
    static constexpr float kWaitSeconds = 60.0f;

    /// Autoreleased collect reward of `record`; null for a null record or
    /// when the layout cannot be read.
    static QD_LayerAdventureCollectReward* create(QD_ExplorerData* record);
    ~QD_LayerAdventureCollectReward() override;

    using QD_LayerWindow::init;
    virtual bool init(QD_ExplorerData* record);
    virtual int getPreLevel() const { return m_nPreLevel; }
    virtual void setPreLevel(int level) { m_nPreLevel = level; }
    virtual int getPreDis() const { return m_nPreDis; }
    virtual void setPreDis(int times) { m_nPreDis = times; }
    virtual int getPreEnergy() const { return m_nPreEnergy; }
    virtual void setPreEnergy(int energy) { m_nPreEnergy = energy; }

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onEnter() override;
    void onExit() override;

    /// The queued first step: the collect request.
    void initFinish();
    /// Waiting indicator " " (60 s), then 10514 {u16 chapter}; reply 10515.
    void cs_explore_collect(uint16_t chapterId);
    void onServerMsgRecv(engine::CCNode* sender, void* response);
    void animationOver();
    void onCommitClicked(engine::CCObject* sender, unsigned int event);

    uint16_t getChapterId() const { return m_nChapterId; }
    bool isAnimationOver() const { return m_bAnimationOver; }
    bool hasReply() const { return m_bReplyArrived; }
    engine::CCNode* getCardNode() const { return card; }
    engine::CCLabelTTF* getChapterName() const { return m_pChapterName; }
    engine::CCLabelTTF* getNameLabel() const { return name; }

private:
    void queuedCommit();

    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
    uint16_t m_nChapterId = 0;
    bool m_bAnimationOver = false;
    bool m_bReplyArrived = false;
    int m_nPreLevel = 0;
    int m_nPreDis = 0;
    int m_nPreEnergy = 0;
    engine::CCNode* card = nullptr;
    engine::CCLabelTTF* m_pChapterName = nullptr;
    engine::CCLabelTTF* name = nullptr;
};
