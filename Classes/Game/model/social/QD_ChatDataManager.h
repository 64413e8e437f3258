#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "cocoa/CCObject.h"
#include "model/social/QD_ChatTemplete.h"

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine
struct SerBuffer;
class QD_ChatData;

// The chat store: the recent messages of the world channel (1) and of
// channel 3, the mute list (names whose messages the player hides), the line
// templates of the message cell and the send cooldown; the chat messages
// 126xx. Windows never talk to the socket for chat: they call in here. The
// line templates ("xml/description/chat_content.xml") and the cooldown
// ("xml/talk_interval.xml") are read at their first lookup, each once; a
// missing or unreadable file gives no templates and no cooldown.
//
// Made by the loading barrier (it registers for its replies then, before any
// chat window), released before every login, so lists, mute list and
// cooldown last one login. Main thread only.
class QD_ChatDataManager : public engine::CCObject {
public:
    /// Messages a channel list keeps; the oldest goes first.
    static constexpr unsigned int kMaxMessages = 50;
    /// The template a missing id falls back to (name, location, text, time).
    static const char* const kDefaultTemplete;

    /// The store, made on first use: the replies registered (no table read).
    static QD_ChatDataManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();
    static bool hasInstance();

    /// The mute list, then the recent messages of channels 1 and 3.
    void onLoadingScene();

    // ---- Sending and the cooldown (server seconds)
    /// 12601 {u8 channel, string text} under a 15 s waiting indicator; the
    /// text goes as given (the chat window filters it first).
    void cs_talk_world(uint8_t channel, const char* text);
    /// Whether LimitSeconds have passed since the last accepted message.
    bool talkCDFinished() const;
    /// Seconds left of the cooldown; zero or negative once it is over.
    int getLeftCDTime() const;
    virtual int getLastSendTime() const { return m_nLastSendTime; }
    /// The cooldown's seconds: the first "talk" row's limit, else 0.
    virtual int getLimitSeconds() const;

    // ---- Lists
    /// Appends to the list of channel 1 or 3 (dropping its oldest when full)
    /// and releases the caller's reference; any other channel drops it.
    void insertMessage(uint8_t channel, QD_ChatData* message);
    /// The list of channel 1 or 3, oldest first; null for any other channel.
    engine::CCArray* getChatListByType(uint8_t channel) const;

    // ---- Mute list
    /// 12604 {string name} (no reply), then the name is added once.
    void cs_gag_one(const char* name);
    /// 12605 {string name} (no reply), then its first equal entry goes.
    void cs_ungag_one(const char* name);
    /// 12606, reply 12607.
    void cs_get_gag_list();
    /// The mute list itself: CCString names in the order added.
    engine::CCArray* getGagArray() const { return m_pGagList; }
    /// Whether some muted name equals `name` byte for byte.
    bool isCheckIsInGAG(const char* name) const;

    // ---- Templates
    /// The template of that id; the default template (and a log line) when
    /// the table has none.
    const char* getTempleteByID(uint16_t id) const;
    /// Whether the table holds that id.
    bool hasTemplete(uint16_t id) const;

    /// 12608 {u8 channel}, reply 12609.
    void cs_talk_recent_list(uint8_t channel);

    // ---- Readers: each reads the body after the message id.
    void sc_talk_world(SerBuffer* data);            ///< 12602
    void sc_talk_world_message(SerBuffer* data);    ///< 12603 push
    void sc_get_gag_list(SerBuffer* data);          ///< 12607
    void sc_talk_recent_list(SerBuffer* data);      ///< 12609

    /// The reply handler: routes by message id.
    void onServerMsgRecv(engine::CCNode* sender, void* response);

private:
    QD_ChatDataManager();
    ~QD_ChatDataManager() override;

    /// Readers of the two tables; each marks its table read first, so a failed
    /// read is not tried again. The values they fill are the store's cache of
    /// the files, so a const lookup may read them.
    void readTempletes() const;
    void readLimitSeconds() const;
    /// Appends to a list, first dropping its oldest when it is full.
    static void append(engine::CCArray* list, QD_ChatData* message);

    engine::CCArray* m_pWorldList;
    engine::CCArray* m_pChannel3List;
    engine::CCArray* m_pGagList;
    mutable std::map<uint16_t, QD_ChatTemplete> m_templetes;
    int m_nLastSendTime = 0;
    mutable int m_nLimitSeconds = 0;
    mutable bool m_bTempletesRead = false;
    mutable bool m_bLimitRead = false;
};
