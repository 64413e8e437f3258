#pragma once

#include <cstdint>
#include <string>

#include "ui/nav/CCFunctionInterface.h"

// The feedback feature (function type 110): whether the server has feedback
// open (asked while the game loads; the entrance shows only when it is),
// sending a titled text, and when the last one was accepted. That time, in
// server seconds, is kept on the device under "FeedBackTime", so the ten
// minutes between two feedbacks hold across restarts.
class JN_FeedBackInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 110;
    static constexpr uint16_t kOpenRequest = 10132;
    static constexpr uint16_t kOpenReply = 10133;
    static constexpr uint16_t kSuggestRequest = 10134;
    static constexpr uint16_t kSuggestReply = 10135;
    static constexpr const char* kTimeKey = "FeedBackTime";
    /// Server seconds that must pass between two feedbacks.
    static constexpr unsigned int kInterval = 600;
    static constexpr int kZOrder = 6;

    JN_FeedBackInterface();
    ~JN_FeedBackInterface() override;

    int getFunctionType() override { return kType; }
    QD_LayerWindow* createEntryDialog() override;
    QD_LayerWindow* createFunctionDialog() override;
    /// Exactly when the server's open flag is 1.
    bool allowShow() override { return m_nIsOpen == 1; }
    /// The window on the running scene above the main scene and above the
    /// window holding `sender` (the entrance it was opened from); no level gate.
    void onEntryClicked(engine::CCObject* sender) override;
    void onLoadingScene() override { cs_role_suggest_open(); }
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;

    uint8_t getIsOpen() const { return m_nIsOpen; }
    /// No stored time, or more than 600 s (an unsigned difference) since it.
    bool canFeedBack() const;
    void cs_role_suggest_open();
    void cs_role_suggest(const std::string& title, const std::string& content);

private:
    uint8_t m_nIsOpen = 0;
};
