#pragma once

#include <cstdint>

#include "cocoa/CCObject.h"
#include "model/player/detail/Property.h"
#include "model/shop/sCallGeneralCard.h"

namespace engine {
class CCArray;
class CCNode;
}  // namespace engine
struct SerBuffer;
namespace playermsg {
class WireReader;
}

/// One row of "callgeneral_cost.xml": what one turn of the card draw takes.
struct sCallGeneralCost {
    int costItem = 0;
    int num = 0;
    int costBackItem = 0;
    int costRatio = 0;
};

// The six-card prize draw: six face-down cards at positions 0 to 5, each
// hiding a prize (a general, an item or an amount of a currency), taken one
// turn at a time or all at once, each turn paid with the cost item as
// "callgeneral_cost.xml" says. The server decides every draw; the model
// mirrors its four replies (11102 list, 11106 single draw, 11108 refresh,
// 11121 one-key draw), keeps the cards for a window to show and lowers the
// bag's count of the cost item after a draw. A card or prize is applied only
// when all its fields were read. Made on first use. Main thread only.
class QD_CallGeneralData : public engine::CCObject {
    QD_RECORD_PROPERTY(bool, m_bcanCallGeneral, canCallGeneral)

public:
    /// Template ids of the item cards that prize kinds 3, 4 and 5 become.
    static constexpr uint32_t kKind3Item = 20008;
    static constexpr uint32_t kKind4Item = 20007;
    static constexpr uint32_t kKind5Item = 20006;
    static constexpr int kCardCount = 6;

    /// The model, made on first use (registered for its four replies).
    static QD_CallGeneralData* getInstance();
    /// Whether the model exists, without making it.
    static bool hasInstance();
    static void destroyInstance();

    /// The first card at `pos`, or null.
    sCallGeneralCard* queryCallGeneralCard(uint8_t pos) const;
    /// 1 + the number of taken cards.
    int queryCurrentCallGeneralTurn() const;
    /// The first card without a prize, or null.
    sCallGeneralCard* queryNextFreeCallGeneralCard() const;
    /// Reads row `turn` of the cost table into the cost record when the row
    /// exists; answers the cost record either way.
    const sCallGeneralCost& queryCallGeneralCost(uint8_t turn);
    /// The sum of "num" over rows turn..6 (0 from turn 7 on).
    int queryAllCallGeneralNumber(uint8_t turn) const;
    /// sCallGeneralCard in list order.
    engine::CCArray* getCards() const { return m_pCards; }

    /// Kinds 1 and 2: type = kind, id = value, number 1; kinds 3, 4, 5: an
    /// item card of 20008, 20007, 20006 with number = value; any other kind
    /// (or a null card) leaves the card as it was.
    void convertDataToCard(sCallGeneralCard* card, kmCardType kind, uint32_t value) const;

    /// Opens the shop from the "not enough" box: the main scene's window 5/26.
    void onConfirmPay(engine::CCObject* sender);

    void onServerMsgRecv(engine::CCNode* node, void* response);

private:
    QD_CallGeneralData();
    ~QD_CallGeneralData() override;

    void sc_card_get_list(SerBuffer* data);
    void sc_card_draw(SerBuffer* data);
    void sc_card_refresh(SerBuffer* data);
    void sc_card_onekey(SerBuffer* data);
    /// Six new cards at positions 0 to 5.
    void dealNewCards();
    /// Marks the cards of `count` {u8 position, prize} records taken with
    /// their prizes (positions without a card skipped); false when the body
    /// ends inside a record.
    bool takeCards(playermsg::WireReader& in, unsigned int count);
    /// Deals `count` prizes into the free cards in order; a prize with no
    /// free card left is dropped.
    void dealHiddenPrizes(playermsg::WireReader& in, unsigned int count);
    /// Takes `count` of the cost item of row 1 from the bag.
    void payCostItems(int count);
    /// The box of result 2 ("not enough") or the result's tip.
    void showDrawFailure(uint8_t result);
    /// Reads a draw reply's result (closing the waiting indicator or box)
    /// and shows a failure; true for result 1.
    bool openDrawReply(playermsg::WireReader& in);

    sCallGeneralCost m_cost;
    engine::CCArray* m_pCards = nullptr;

    static QD_CallGeneralData* s_pInstance;
};
