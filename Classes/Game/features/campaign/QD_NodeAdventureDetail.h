#pragma once

#include <cstdint>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
namespace extension {
class CCBAnimationManager;
class CCControlButton;
}  // namespace extension
}  // namespace engine
struct SerBuffer;
class QD_LayerMainCampaign;

// The encounter detail ("ccbfiles/gui_main_adventure_3.ccbi", timeline
// "find"), on the running scene at z-order 4 over a touch shield: the newest
// encounter's card, name, description and stars, and its three buttons. Going
// on opens the encounter's panel on the campaign container (the dungeon list
// after 10504/10505, the explore shop, or the collect panel) and, once that
// panel is there, closes as OK does but never explores on, so the player sees
// the panel the button named; OK closes it (level-up pop-up, or the next
// explore with auto explore on); giving up sends 10510. It follows the encounter it opened with by id, so a closed encounter
// is never mistaken for another.
class QD_NodeAdventureDetail : public QD_LayerWindow,
                               public engine::extension::CCBMemberVariableAssigner,
                               public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_adventure_3.ccbi";
    static constexpr int kStars = 5;
    static constexpr float kWaitSeconds = 600.0f;

    /// Autoreleased detail of the newest active encounter; null when the
    /// layout cannot be read.
    static QD_NodeAdventureDetail* create();
    ~QD_NodeAdventureDetail() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onEnter() override;
    void onExit() override;

    virtual int getPreLevel() const { return m_nPreLevel; }
    virtual void setPreLevel(int level) { m_nPreLevel = level; }
    virtual int getPreDis() const { return m_nPreDis; }
    virtual void setPreDis(int times) { m_nPreDis = times; }
    virtual int getPreEnergy() const { return m_nPreEnergy; }
    virtual void setPreEnergy(int energy) { m_nPreEnergy = energy; }

    void onChapterClick(engine::CCObject* sender, unsigned int event);
    void onOKClick(engine::CCObject* sender, unsigned int event);
    void onGiveUpCilck(engine::CCObject* sender, unsigned int event);
    /// End of "find": with auto explore on, OK is pressed for the player.
    void animationOver();

    /// 10504 {u16 chapter} after loading the chapter's dungeons; reply 10505.
    void cs_explore_dungeon_list(uint16_t chapterId);
    /// 10510 {u16 chapter}; reply 10511.
    void cs_explore_giveup_encounter(uint16_t chapterId);
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    /// The encounter shown (0 for none).
    uint16_t getChapterId() const { return m_nChapterId; }
    engine::CCLabelTTF* getChapterName() const { return m_pChapterName; }
    engine::CCLabelTTF* getDescribe() const { return m_pDescribe; }
    engine::CCSprite* getChapterCard() const { return m_pChapterCard; }
    engine::CCSprite* getStar(int i) const { return m_pStars[i]; }
    engine::extension::CCControlButton* getNodeGoing() const { return m_pNodeGoing; }
    /// The timeline run at init ("find"), "" when none ran.
    const std::string& getRunTimeline() const { return m_runTimeline; }

private:
    void queuedOK();
    /// OK's work: the level-up pop-up after a level gain, else the
    /// exploration window refreshed (and, when `exploreOn` and auto explore
    /// is on, the next explore); then the detail leaves the scene.
    void finish(bool exploreOn);
    /// `panel` on the campaign container, and the detail goes (finish(false)).
    void goTo(QD_LayerMainCampaign* container, QD_LayerWindow* panel);
    void close();

    engine::extension::CCBAnimationManager* m_pTimelines = nullptr;  // retained
    uint16_t m_nChapterId = 0;
    bool m_bFindOver = false;
    std::string m_runTimeline;
    int m_nPreLevel = 0;
    int m_nPreDis = 0;
    int m_nPreEnergy = 0;
    engine::CCSprite* m_pChapterCard = nullptr;
    engine::CCSprite* m_pStars[kStars] = {};
    engine::CCLabelTTF* m_pChapterName = nullptr;
    engine::CCLabelTTF* m_pDescribe = nullptr;
    engine::extension::CCControlButton* m_pNodeGoing = nullptr;
};
