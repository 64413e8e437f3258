#pragma once

#include <cstdint>
#include <string>

#include "ui/nav/CCFunctionInterface.h"

// The composition feature (function type 103): it asks for the lucky-star
// event of random composition when the loading scene runs (13207) and keeps
// the reply (13208): the event's end on the server clock, its description and
// up to seven lucky stars of each kind. Registered for 13208 from
// construction to destruction. Main thread only.
class JN_ComposeInterface : public NSGameFunction::CCFunctionInterface {
public:
    static constexpr int kType = 103;
    static constexpr int kMaxLuckyStars = 7;

    JN_ComposeInterface();
    ~JN_ComposeInterface() override;

    /// A new JN_NodeComposeEntry on this interface, or null.
    QD_LayerWindow* createEntryDialog() override;
    /// The feature's main window, or null.
    QD_LayerWindow* createFunctionDialog() override;
    bool allowShow() override { return true; }
    int getFunctionType() override { return kType; }
    /// Sends 13207.
    void onLoadingScene() override;
    /// 13208 goes to sc_combine_info; other ids are ignored.
    void onMsgDeliver(int messageId, SerBuffer* buffer) override;
    /// Server-clock second at which the event ends; 0 without an event.
    virtual uint32_t getStopTime() const { return m_nStopTime; }
    virtual std::string getContent() const { return m_content; }

    /// Whether random equipment composition of that star is lucky now: the
    /// star is 1 to 7, the server time is before the end and the star is listed.
    bool isLuckyItemStar(int star) const;
    /// The same for generals.
    bool isLuckyGerStar(int star) const;

    /// 13207, empty body; reply 13208.
    static void cs_combine_info();
    /// Reply 13208 {u32 end time, string content, u16 n, n x u8 general stars,
    /// u16 m, m x u8 equipment stars}. Every listed star byte is read and the
    /// first seven kept, so the equipment list stays in place after a long
    /// general list. Reading stops at the first field cut short, keeping the
    /// fields read before it.
    void sc_combine_info(SerBuffer* buffer);

private:
    bool isLucky(const uint8_t (&stars)[kMaxLuckyStars], int star) const;

    uint32_t m_nStopTime = 0;
    std::string m_content;
    uint8_t m_luckyItemStars[kMaxLuckyStars] = {};
    uint8_t m_luckyGerStars[kMaxLuckyStars] = {};
};
