#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "ccTypes.h"
#include "cocoa/CCObject.h"

namespace engine {
class CCNode;
}
class PropInfo;
class QD_RewardData;
struct SerBuffer;

/// One card of the treasure-house board: a prize at a board position.
/// Kinds: 1 an ordinary prize of `rewardType`, 2 a lamp burst, 3 a double
/// card. Reward types: 1 generals, 2 items (value = template id, count =
/// number), 3 gold, 4 coins, 5 badges, 6 trainer and 7 monster experience
/// (value = amount).
struct p_treaHouse_card {
    static constexpr uint8_t kPrize = 1;
    static constexpr uint8_t kLampBurst = 2;
    static constexpr uint8_t kDouble = 3;

    uint8_t position = 0;  ///< 1 to 16; other values name no board place
    uint8_t kind = 0;
    uint8_t rewardType = 0;
    uint8_t count = 0;
    uint32_t value = 0;

    /// Whether the position names a board place.
    bool onBoard() const { return position >= 1 && position <= 16; }
};

/// The server's answer to one exploration: the cards hit, in the order the
/// highlight visits them, and the cards that take their places.
struct p_treaHouse_card_oneTime {
    std::vector<p_treaHouse_card> hitCards;
    std::vector<p_treaHouse_card> newCards;
};

/// One entry of a rank list; the reward (retained, or null) is shared by
/// assignment.
struct p_treaHouse_ranker {
    p_treaHouse_ranker() = default;
    p_treaHouse_ranker(const p_treaHouse_ranker& other) { *this = other; }
    p_treaHouse_ranker& operator=(const p_treaHouse_ranker& other);
    ~p_treaHouse_ranker();
    /// Makes `reward` (retained here) the entry's reward.
    void setReward(QD_RewardData* reward);

    uint8_t unused = 0;
    uint16_t rank = 0;  ///< 0: not among the ranked places
    uint32_t mark = 0;
    std::string name;
    QD_RewardData* reward = nullptr;
};

// The treasure-house event's store: the board of sixteen cards, the free
// explorations, the mark and its five milestone boxes, the phase times, the
// prices, the rank lists and the explorations the server has answered but
// the panel has not yet played. Fed by the replies and pushes 13003 to
// 13024; sends every request of the event. Each reply is read whole before
// anything changes: one cut short changes nothing and leaves one log line.
// Main thread only.
class QD_KingTreasuresEventManager : public engine::CCObject {
public:
    static constexpr int kBoardSize = 16;
    static constexpr int kBoxCount = 5;
    static constexpr int kTopRanks = 20;
    /// The replies and pushes, in the order they are registered.
    static constexpr uint16_t kReplies[] = {13003, 13005, 13007, 13010, 13012, 13014, 13017, 13019, 13021, 13024};

    /// The store, made on first use (which registers it for its replies).
    static QD_KingTreasuresEventManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();
    /// Whether one exists (nothing is made).
    static bool hasInstance();

    virtual uint32_t getStopTime() const { return m_nStopTime; }
    virtual uint16_t getOneTimeNeedGold() const { return m_nOneTimeNeedGold; }
    virtual uint16_t getRefreshNeedCoin() const { return m_nRefreshNeedCoin; }
    virtual bool getIsOpen() const { return m_bIsOpen; }
    virtual void setIsOpen(bool open) { m_bIsOpen = open; }

    int getFreeTimes() const { return m_nFreeTimes; }
    uint8_t getBoxProgress() const { return m_nBoxProgress; }
    uint32_t getEndTime() const { return m_nEndTime; }
    /// The number of filled top rank entries.
    uint16_t getRank() const { return m_nRankCount; }
    bool getRankRewardTaken() const { return m_bRankRewardTaken; }
    uint32_t getMark() const { return m_selfRank.mark; }
    /// The explorations counted for the last ten-exploration request.
    static uint16_t getTenTimesCount();
    /// True strictly between the stop time and the end time.
    bool getRewardStage() const;
    /// True for box numbers above 5, else the box's opened flag.
    bool getIsBoxOpened(unsigned char box) const;
    /// The needed mark of box number `box`; false when no threshold has it.
    bool getBoxDetailByPos(unsigned short box, unsigned int& need) const;
    /// The reward lines of box index 0 to 4; false without a reward.
    bool getBoxRewardInfoByIndex(std::vector<PropInfo>& out, unsigned short index) const;
    /// The box reward of index 0 to 4, else null.
    QD_RewardData* getRewardDataByIndex(unsigned char index) const;
    /// The reward of the player's rank, or null.
    QD_RewardData* getRankReward() const { return m_pRankReward; }
    void querySelfRankInfo(p_treaHouse_ranker& out) const { out = m_selfRank; }
    /// False for an index of 20 or more.
    bool queryTop20RankInfoByIndex(p_treaHouse_ranker& out, unsigned short index) const;
    /// False for a position outside 1 to 16.
    bool queryCardByPos(p_treaHouse_card& out, unsigned short pos) const;
    /// Takes the oldest pending turn: its hit cards appended to `out`, its
    /// new cards written to the board. False when none is pending.
    bool getFrontOneTimeExplore(std::vector<p_treaHouse_card>& out);
    size_t getPendingTurnCount() const { return m_turns.size(); }
    /// Discards every pending turn; the new cards reach the board first, so
    /// the board never lags behind the server's.
    void releaseAllTurnInfo();
    /// A reward row's detail: the card's name and number (times
    /// `multiplier`), and the prize's colour. True.
    bool getSampleInfo(const p_treaHouse_card& card, unsigned short multiplier, std::string& detail,
                       engine::ccColor3B& colour) const;
    /// The shown name of reward types 3 to 7, else "".
    static const std::string& currencyName(uint8_t rewardType);
    /// The item whose icon stands for reward types 3 to 7, else 0.
    static uint16_t currencyItem(uint8_t rewardType);

    void cs_treaHouse_get_list();
    void cs_treaHouse_explore_one();
    /// Also lowers the free explorations by 10 and counts the explorations
    /// the role's gold pays for (at most 10; 10 when they cost nothing).
    void cs_treaHouse_explore_ten();
    void cs_treaHouse_refresh();
    void cs_treaHouse_open_base_box(unsigned char box);
    void cs_treaHouse_get_rankInfo();
    void cs_treaHouse_get_rank_Reward();
    void cs_treaHouse_get_baseBoxRewardInfo();

    void onServerMsgRecv(engine::CCNode* sender, void* response);
    void diliverMsg(unsigned short id, SerBuffer* buf);

private:
    struct BoxThreshold {
        uint8_t box = 0;
        uint32_t need = 0;
    };

    QD_KingTreasuresEventManager();
    ~QD_KingTreasuresEventManager() override;

    void readList(SerBuffer* buf);
    void readOpen(SerBuffer* buf);
    void readExplore(SerBuffer* buf, bool ten);
    void readRefresh(SerBuffer* buf);
    void readOpenBox(SerBuffer* buf);
    void readRankInfo(SerBuffer* buf);
    void readRankReward(SerBuffer* buf);
    void readBoxInfo(SerBuffer* buf);
    void putOnBoard(const p_treaHouse_card& card);
    void setOpenedBoxes(const std::vector<uint8_t>& boxes);

    uint8_t m_nFreeTimes = 0;
    uint8_t m_nBoxProgress = 0;
    uint32_t m_nEndTime = 0;
    uint16_t m_nRankCount = 0;
    bool m_bRankRewardTaken = false;
    uint32_t m_nStopTime = 0;
    uint16_t m_nOneTimeNeedGold = 0;
    uint16_t m_nRefreshNeedCoin = 0;
    bool m_bIsOpen = false;
    bool m_bOpenedBoxes[6] = {};
    std::deque<p_treaHouse_card_oneTime> m_turns;
    p_treaHouse_ranker m_selfRank;
    p_treaHouse_ranker m_topRanks[kTopRanks];
    QD_RewardData* m_pRankReward = nullptr;
    p_treaHouse_card m_board[kBoardSize];
    QD_RewardData* m_pBoxRewards[kBoxCount] = {};
    BoxThreshold m_thresholds[kBoxCount];
};
