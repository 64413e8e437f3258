#pragma once

#include <cstdint>
#include <vector>

#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCScene;
}
struct SerBuffer;

/// The starter-monster choice ("ccbfiles/gui_role_chooseger.ccbi"): three
/// candidates from "xml/chooseger.xml" in file order; each button opens the
/// candidate's confirmation window. A confirmed choice goes to role creation
/// when the role does not exist yet, else it is asked for (10182); a granted
/// monster starts the loading barrier.
class JN_LayerSelectMonster : public QD_LayerWindow, public engine::extension::CCBSelectorResolver {
public:
    static constexpr uint16_t kSelectGerRequest = 10182;
    static constexpr uint16_t kSelectGerReply = 10183;

    /// Autoreleased; null when init fails.
    static JN_LayerSelectMonster* create();
    /// A new scene holding a new window; autoreleased; null on failure.
    static engine::CCScene* scene();
    ~JN_LayerSelectMonster() override;

    /// The layout over a full-screen touch blocker, then initConfig().
    bool init() override;
    /// The candidates' type ids from "xml/chooseger.xml"; false when it cannot
    /// be read or holds no "gerlist|ger" element.
    bool initConfig();

    virtual engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                     const char* name) override;
    virtual engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                  const char* name) override;

    void onClickOne(engine::CCObject* sender) { goConfirm(0); }
    void onClickTwo(engine::CCObject* sender) { goConfirm(1); }
    void onClickThree(engine::CCObject* sender) { goConfirm(2); }
    /// Pushes the confirmation window of candidate `index`; nothing above 3.
    void goConfirm(uint16_t index);
    /// Closes the window, unless the role exists (then a toast asks for a choice).
    void onBackClicked(engine::CCObject* sender, unsigned int event);
    /// The confirmed candidate: handed to role creation or asked for.
    void onMonsterSelectConfirmed(uint16_t index);
    /// 10182 with the type id under a 5 s indicator; listens for 10183.
    void cs_role_select_ger(uint16_t typeId);
    void sc_role_select_ger(SerBuffer* buf);
    /// Handler of 10183 only (data is the SocketResponse).
    void onServerMsgRecv(engine::CCNode* node, void* data);

    const std::vector<int>& getCandidates() const { return m_candidates; }

private:
    std::vector<int> m_candidates;
};
