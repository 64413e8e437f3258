#pragma once

#include <cstdint>
#include <string>

#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "ui/frame/QD_LayerWindow.h"

namespace engine {
class CCLabelTTF;
}

// The board of one chat speaker, over the chat window: write them a letter,
// invite them as a friend, compare line-ups, or mute them. Every action is
// for the speaker it was opened with.
class QD_LayerChatBoard : public QD_LayerWindow,
                          public engine::extension::CCBMemberVariableAssigner,
                          public engine::extension::CCBSelectorResolver {
public:
    static constexpr const char* kLayout = "ccbfiles/gui_chat_functionlist.ccbi";

    static QD_LayerChatBoard* create(const char* name, uint32_t roleId);
    ~QD_LayerChatBoard() override;
    using QD_LayerWindow::init;
    bool init(const char* name, uint32_t roleId);

    void onCloseClick(engine::CCObject* sender);
    void onMailClick(engine::CCObject* sender, unsigned int event);
    void onAddFriendClick(engine::CCObject* sender, unsigned int event);
    void onCompareClick(engine::CCObject* sender, unsigned int event);
    void onGagClick(engine::CCObject* sender, unsigned int event);

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject* target, const char* name) override;

    const std::string& getSpeakerName() const { return m_name; }
    uint32_t getSpeakerRoleId() const { return m_nRoleId; }
    engine::CCLabelTTF* getNameLabel() const { return m_pRoleName; }

private:
    std::string m_name;
    uint32_t m_nRoleId = 0;
    engine::CCLabelTTF* m_pRoleName = nullptr;
};
