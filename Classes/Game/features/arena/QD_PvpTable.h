#pragma once

#include <cstdint>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "model/arena/QD_ReportBoxDelegate.h"
#include "features/arena/detail/ArenaPage.h"
#include "ui/frame/QD_LayerWindow.h"

struct SerBuffer;

// The ladder arena's page of the PVP hub ("ccbfiles/gui_main_pvprp_1.ccbi"):
// the challenges left with the countdown to the next, and the content area
// switching between the challenge list, the battle reports and the top
// eight, whose rows replay their fights. Main thread only.
class QD_PvpTable : public QD_LayerWindow,
                    public engine::extension::CCBMemberVariableAssigner,
                    public engine::extension::CCBSelectorResolver,
                    public QD_ReportBoxDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_pvprp_1.ccbi";

    /// Null when it cannot be built.
    static QD_PvpTable* create();
    ~QD_PvpTable() override;

    bool init() override;
    void onEnter() override;
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    void onBeatBackClicked(QD_NodeReportBox*) override {}
    void onReplayClicked(QD_NodeReportBox* row) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char*) override { return nullptr; }

    void OnClickScramble(engine::CCObject* sender);
    void OnClickReport(engine::CCObject* sender);
    void OnClickReportTop8(engine::CCObject* sender);
    /// To the world window (function 402).
    void onCloseClick(engine::CCObject* sender);

    /// Listens for 10807, sends 10806, then the waiting indicator (15 s).
    void cs_pvp_get_first_eight_replays();
    /// 10809 {u64 replay id}.
    void cs_pvp_eight_replay(uint64_t replayId);
    void sc_pvp_get_first_eight_replays(SerBuffer* buffer);
    void sc_pvp_eight_replay(SerBuffer* buffer);
    void onServerMsgRecv(engine::CCNode* sender, void* response);

    /// Every second: the recovery countdown.
    void timeTick(float dt);

    const arena::ArenaPage& getPage() const { return m_page; }

private:
    arena::ArenaPage m_page;
};
