#pragma once

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

#include <string>

struct p_result_ranking;

// The result over the battle scene after a ladder fight
// ("ccbfiles/gui_result_pvp1.ccbi"): the win or lose timeline, the rank
// before and after, the fixed reputation gain, and the buttons to fight the
// same opponent again, compare line-ups, go back, and after a defeat go to
// the toy shop or the power-up screen. The world-king result window derives
// from it with its own layout and compare button. Main thread only.
class QD_LayerResultPVPRanking : public QD_LayerWindow,
                                 public engine::extension::CCBMemberVariableAssigner,
                                 public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_result_pvp1.ccbi";

    /// The result of `result` (kept, not owned: the battle scene owns it);
    /// null when it cannot be built.
    static QD_LayerResultPVPRanking* create(p_result_ranking* result);
    /// Registers this layer as the result of fight kind 2.
    static void registerKind();
    ~QD_LayerResultPVPRanking() override;

    using QD_LayerWindow::init;
    virtual bool init(p_result_ranking* result);
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override
    {
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    virtual void onNodeLoaded(engine::CCNode*) {}
    /// Fight the same opponent again (once, with back).
    virtual void onFightClicked(engine::CCObject* sender, unsigned int event);
    virtual void onCompareClicked(engine::CCObject* sender, unsigned int event);
    /// Leave the battle (once, with fight again).
    virtual void onBackClicked(engine::CCObject* sender, unsigned int event);
    virtual void onToyShopClicked(engine::CCObject* sender, unsigned int event);
    virtual void onPowerUpClicked(engine::CCObject* sender, unsigned int event);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    p_result_ranking* getResult() const { return m_pResult; }
    bool isLeaving() const { return m_bLeaving; }
    /// The layout's members by name ("rank_old", "rank_to", "rank_new",
    /// "reputation", "button_fight", "node_toyhsop", "node_powerup"), or null.
    engine::CCNode* getMember(const char* name) const;
    /// The timeline played at the start ("win" or "lose"; empty when none).
    const std::string& getPlayedTimeline() const { return m_played; }

protected:
    /// Keeps `result`, reads `layout` with this window as owner and runs its
    /// "win" or "lose" timeline; false without a record or a layout.
    bool initWithLayout(p_result_ranking* result, const char* layout);
    /// Music back to the main theme, battle scene popped, unused art purged.
    void leaveBattle();

    p_result_ranking* m_pResult = nullptr;  // not owned
    bool m_bLeaving = false;
    /// The bound members, in the order above: descendants of this layer, so
    /// they live as long as it does (not retained).
    engine::CCNode* m_pMembers[7] = {};
    std::string m_played;
};
