#pragma once

#include <cstdint>

#include "ui/frame/JN_FunctionMainWnd.h"

namespace engine {
class CCLabelTTF;
namespace extension {
class CCControlButton;
}
}  // namespace engine
class JN_HomeLandInterface;
class JN_HomeSteadData;
class JN_HomeSteadMachine;
class JN_NodeHomeLandMachine;
struct SerBuffer;

// The window of one stead ("ccbfiles/gui_main_homeland.ccbi"): the player's
// own base, or a friend's base during a visit. It holds six machine slots and
// the guardian pet's holder, shows the player's own fusion and charge counts,
// coin, gold and reputation whatever stead it shows, turns the taps of its
// buttons and widgets into requests through the interface, and redraws from
// the replies. A friend's window turns into the own base in place.
class JN_LayerHomeLandMain : public JN_FunctionMainWnd {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_main_homeland.ccbi";
    static constexpr int kSlots = 6;
    /// The replies the window registers for, in registration order.
    static const int kReplies[14];

    JN_LayerHomeLandMain();
    ~JN_LayerHomeLandMain() override;

    /// Keeps the source only when it is the Home Land interface (true).
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    /// False for a null stead or a failed layout; else builds the slots and the pet and redraws.
    using JN_FunctionMainWnd::init;
    virtual bool init(JN_HomeSteadData* stead);
    void onResetWnd() override;
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;
    /// The guardian pet's cell; null until the base has one to show.
    virtual engine::CCNode* createMonster();
    /// All six machines are always on screen: flipping does nothing.
    virtual void onFlipRight() {}
    virtual void onFlipLeft() {}

    // Calls from the machine widgets and the pop-ups.
    void onMachineSeeding(uint8_t number);
    void onSelectedSeed(uint16_t seedItemId, uint16_t number);
    void onTryUnlockMachine(uint8_t number);
    void onUnlockMachineConform(uint8_t number);
    void onTryUpRoot(uint8_t number);
    void onUpRoot(engine::CCObject* sender = nullptr);
    void onTryCollect(uint8_t number);
    void onViewMachineInfo(uint8_t number);
    void onTryMating();
    void onMattingConform();
    void onSelectedMonster(uint64_t uid);
    void onCancelSelectedMonster(uint64_t uid);

    // Button handlers of the layout.
    void onTurnRightClicked(engine::CCObject* sender, unsigned int event);
    void onRuleClicked(engine::CCObject* sender, unsigned int event);
    void onRecordLogClicked(engine::CCObject* sender, unsigned int event);
    void onMoveBackClicked(engine::CCObject* sender, unsigned int event);
    void onSelectMonsterClicked(engine::CCObject* sender, unsigned int event);

    /// Redraws slot `index` (0 to 5); others and empty slots do nothing.
    void updateMachine(uint8_t index);
    /// Copies `machine` into the shown stead's machine of its number and
    /// redraws that slot; the number, or 0 when the stead lacks it.
    uint8_t updateMachineData(const JN_HomeSteadMachine& machine);
    uint8_t updateMachineWithSerBuffer(SerBuffer* buf);
    void updateMonster();
    void updateHomeLandBaseInfo();
    void updateButton();

    JN_HomeSteadData* getStead() const { return m_pStead; }
    /// The guardian pet's cell, or null.
    engine::CCNode* getMonster() const { return m_pMonster; }
    bool isOwnBase() const;
    JN_NodeHomeLandMachine* getMachineSlot(int index) const { return index >= 0 && index < kSlots ? m_pMachine[index] : nullptr; }
    engine::CCNode* getMachineHolder(int index) const
    {
        return index >= 0 && index < kSlots ? node_machine[index] : nullptr;
    }
    engine::CCLabelTTF* getLabel(const char* member) const;
    engine::extension::CCControlButton* getButton(const char* member) const;

private:
    void buildMachines();
    void buildMonster();
    void waitForReply();
    void registerPetChange();
    void sc_harvest(SerBuffer* buf);
    void sc_friend_logs(SerBuffer* buf);

    JN_HomeLandInterface* m_pInterface = nullptr;  // not retained; held by the window base
    JN_HomeSteadData* m_pStead = nullptr;          // not retained; the interface owns it
    engine::CCNode* m_pMonster = nullptr;          // retained
    JN_NodeHomeLandMachine* m_pMachine[kSlots] = {};  // retained
    uint8_t m_nUpRootNumber = 0;
    bool m_bPetChangePending = false;

    engine::CCLabelTTF* ttf_xunoutimes = nullptr;
    engine::CCLabelTTF* ttf_energy = nullptr;
    engine::CCLabelTTF* ttf_coin = nullptr;
    engine::CCLabelTTF* ttf_goldNum = nullptr;
    engine::CCLabelTTF* ttf_reputation = nullptr;
    engine::CCLabelTTF* ttf_homename = nullptr;
    engine::CCNode* node_machine[kSlots] = {};
    engine::extension::CCControlButton* btn_addmonster = nullptr;
    engine::extension::CCControlButton* btn_moveback = nullptr;
    engine::extension::CCControlButton* btn_record = nullptr;
    engine::CCNode* node_monster = nullptr;
};
