#pragma once

#include <cstdint>

#include "model/arena/JN_ControlEventDelegate.h"
#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
namespace extension {
class CCControlButton;
}
}  // namespace engine
class JN_PerfectRaceInterface;

// The race's guess window ("ccbfiles/gui_kingrace_guess_0.ccbi"): between
// the final matches the player bets one of the server's first three coin
// amounts on one of the finalists still in the bracket, with select controls
// (position p carries tag p, coin choice i tag i + 10). The finalists still in
// fill the holders in position order; one who lost a match is not offered,
// unless the earlier guess named him. Once a guess exists, earlier or just
// confirmed, the window only shows it. It reads the result (13432).
class JN_LayerRaceGuess : public JN_FunctionMainWnd, public JN_ControlEventDelegate {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_kingrace_guess_0.ccbi";
    static constexpr int kCoinTagBase = 10;

    JN_LayerRaceGuess();
    ~JN_LayerRaceGuess() override;

    /// The toast of a guess result 0-5; null for any other.
    static const char* resultText(int code);

    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    bool init() override;
    /// Every finalist's and coin's control, then the confirm button.
    void onResetWnd() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    /// The first min(n, 3) amounts and their texts.
    void setCoinList(const uint32_t* amounts, uint16_t n);
    /// An earlier guess (role id 0: none); a guess locks the window.
    void setGuessInfo(uint32_t roleId, uint32_t coin);
    void setGuessedRole(uint32_t roleId);
    void setGuessedCoin(uint32_t coin);
    /// The selected finalist's role id (0 when none) and the selected amount.
    void getSelectInfo(uint32_t& roleId, uint32_t& coin);
    uint32_t getSelectRoleID();
    void onNewPlayerSelect(int position);
    void onNewMoneySelect(int choice);
    void updatePlayer(int position);
    void updateMoney(int choice);
    void onControlClicked(engine::CCObject* control) override;

    void onCloseClick(engine::CCObject* sender);
    void onBetClick(engine::CCObject* sender, unsigned int event);

    int getSelectedPosition() const { return m_nSelectedPos; }
    int getSelectedCoin() const { return m_nSelectedCoin; }
    bool isGuessed() const { return m_bGuessed; }
    uint32_t getCoinAmount(int choice) const { return choice >= 1 && choice <= 3 ? m_nCoins[choice - 1] : 0; }
    engine::extension::CCControlButton* getGuessButton() const { return m_pBtnGuess; }
    /// The holder that shows the finalist of that position; null when the
    /// finalist is not offered.
    engine::CCNode* getPlayerHolder(int position) const
    {
        return position >= 1 && position <= 8 && m_nHolderOf[position] >= 0 ? m_pNodes[m_nHolderOf[position]]
                                                                            : nullptr;
    }
    /// The holder in layout order 0-7.
    engine::CCNode* getPlayerHolderAt(int index) const { return index >= 0 && index < 8 ? m_pNodes[index] : nullptr; }
    engine::CCNode* getCoinHolder(int choice) const { return choice >= 1 && choice <= 3 ? m_pNodeCoins[choice - 1] : nullptr; }

private:
    void enableGuess(bool enabled);
    /// Gives each finalist offered (still in, or the earlier guess) the next
    /// holder, moves the selection off a finalist who is not offered, and
    /// updates every position.
    void placeFinalists();
    /// Moves the holders down by half the rows left empty, so that fewer
    /// finalists stand in the middle of the names' band, not at its top.
    void centreHolders(int offered);
    /// The control of a position in whichever holder it sits, or null.
    engine::CCNode* findPlayerControl(int position) const;

    JN_PerfectRaceInterface* m_pInterface = nullptr;           // held by the window base
    engine::CCNode* m_pNodes[8] = {};                           // retained
    engine::CCNode* m_pNodeCoins[3] = {};                       // retained
    engine::extension::CCControlButton* m_pBtnGuess = nullptr; // retained
    int m_nHolderOf[9] = {-1, 0, 1, 2, 3, 4, 5, 6, 7};         // by position 1-8: index into m_pNodes, -1 none
    float m_fHolderY[8] = {};                                    // each holder's height as laid out
    int m_nGuessedPos = 0;                                       // the earlier guess's position, 0 none
    int m_nSelectedPos = 1;
    int m_nSelectedCoin = 1;
    bool m_bGuessed = false;
    uint32_t m_nCoins[3] = {};
};
