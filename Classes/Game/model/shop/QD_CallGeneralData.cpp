/*
 * Mirrors a six-card draw that the server decides. Replies enter through onServerMsgRecv, which
 * picks a handler by message id; the handler reads the body with a WireReader and changes the
 * shared card list. A list or refresh reply replaces the whole list, while a draw changes the
 * cards in it. The current turn is not stored but counted from the taken cards, so a draw has to
 * be paid for before its cards are marked. A card with id 0 counts as free, which is how hidden
 * prizes find their places.
 */
#include "model/shop/QD_CallGeneralData.h"

#include <algorithm>
#include <cstdlib>

#include "CCDirector.h"
#include "Common/QD_DescriptionCommonTable.h"
#include "Common/QD_GameInfo.h"
#include "model/base/QD_GameInfoTips.h"
#include "Common/SerBuffer.h"
#include "Common/SocketClient.h"
#include "Common/SocketResponse.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCArray.h"
#include "model/base/CCFunctionDataSource.h"
#include "model/base/QD_Message.h"
#include "layers_scenes_transitions_nodes/CCScene.h"
#include "model/base/MainScenePort.h"
#include "model/player/ItemManager.h"
#include "model/player/detail/WireReader.h"

QD_CallGeneralData* QD_CallGeneralData::s_pInstance = nullptr;

namespace {

// The constructor registers these ids and the destructor unregisters them. A new id also needs a
// case in onServerMsgRecv.
constexpr uint16_t kCallGeneralReplyIds[] = {11102, 11106, 11108, 11121};
constexpr const char* kCostTable = "callgeneral_cost.xml";
constexpr const char* kTakeResults = "callgeneral_take_result.xml";
constexpr const char* kRefreshResults = "callgeneral_refresh_result.xml";
/// Result of a draw whose cost item is short.
constexpr uint8_t kCostShort = 2;

/// One prize {u8 kind, u32 value}; false when the body ends inside it.
bool readPrize(playermsg::WireReader& in, uint8_t& kind, uint32_t& value) { return in.u8(kind) && in.u32(value); }

int costField(uint8_t row, const char* attribute)
{
    // Text that is not a number gives 0, because atoi answers 0 for it.
    return std::atoi(QD_GameInfo::GetConfigValue(kCostTable, row, attribute).c_str());
}

}  // namespace

QD_CallGeneralData* QD_CallGeneralData::getInstance()
{
    if (!s_pInstance) s_pInstance = new QD_CallGeneralData();
    return s_pInstance;
}

bool QD_CallGeneralData::hasInstance() { return s_pInstance != nullptr; }

void QD_CallGeneralData::destroyInstance()
{
    if (!s_pInstance) return;
    QD_CallGeneralData* instance = s_pInstance;
    // The pointer is cleared before the release, so hasInstance already answers false while the
    // destructor runs.
    s_pInstance = nullptr;
    instance->release();
}

QD_CallGeneralData::QD_CallGeneralData()
{
    // create() gives an autoreleased array, so it is retained here to outlive the current frame;
    // the destructor releases it.
    m_pCards = engine::CCArray::create();
    m_pCards->retain();
    SocketClient* socket = SocketClient::getInstance();
    const auto handler = static_cast<engine::NodeDataSelector>(&QD_CallGeneralData::onServerMsgRecv);
    for (uint16_t id : kCallGeneralReplyIds) socket->registerResponseObject(id, handler, this);
}

QD_CallGeneralData::~QD_CallGeneralData()
{
    // The registrations hold a plain pointer to this object and must be gone before it is. They
    // are skipped once the socket client no longer lives.
    if (SocketClient::isAlive())
        for (uint16_t id : kCallGeneralReplyIds) SocketClient::getInstance()->unregisterResponseObject(id, this);
    m_pCards->release();
}

// --- Queries ---

sCallGeneralCard* QD_CallGeneralData::queryCallGeneralCard(uint8_t pos) const
{
    for (unsigned int i = 0; i < m_pCards->count(); ++i) {
        auto* card = static_cast<sCallGeneralCard*>(m_pCards->objectAtIndex(i));
        if (card->getPos() == pos) return card;
    }
    return nullptr;
}

int QD_CallGeneralData::queryCurrentCallGeneralTurn() const
{
    int taken = 0;
    for (unsigned int i = 0; i < m_pCards->count(); ++i)
        if (static_cast<sCallGeneralCard*>(m_pCards->objectAtIndex(i))->getIsTaked()) ++taken;
    // With no card taken this is turn 1. With all six taken it is 7, for which
    // queryAllCallGeneralNumber gives 0.
    return taken + 1;
}

sCallGeneralCard* QD_CallGeneralData::queryNextFreeCallGeneralCard() const
{
    for (unsigned int i = 0; i < m_pCards->count(); ++i) {
        auto* card = static_cast<sCallGeneralCard*>(m_pCards->objectAtIndex(i));
        if (card->getID() == 0) return card;
    }
    return nullptr;
}

const sCallGeneralCost& QD_CallGeneralData::queryCallGeneralCost(uint8_t turn)
{
    // The answer refers to the one m_cost member, so the next call overwrites what an earlier
    // caller still refers to. Copy the fields to keep them.
    if (QD_DescriptionCommonTable::getInstance()->getDesCommon(kCostTable, turn)) {
        m_cost.num = costField(turn, "num");
        m_cost.costItem = costField(turn, "costItem");
        m_cost.costRatio = costField(turn, "costRatio");
        m_cost.costBackItem = costField(turn, "costBackItem");
    }
    return m_cost;
}

int QD_CallGeneralData::queryAllCallGeneralNumber(uint8_t turn) const
{
    int sum = 0;
    // Turn 5 adds rows 5 and 6, the price of the last two cards.
    for (int row = turn; row <= kCardCount; ++row) sum += costField(static_cast<uint8_t>(row), "num");
    return sum;
}

void QD_CallGeneralData::convertDataToCard(sCallGeneralCard* card, kmCardType kind, uint32_t value) const
{
    if (!card) return;
    // Kind 4 with value 500 picks kItems[1], so the card becomes item 20007 with number 500. For
    // kinds 1 and 2 the value is the template id instead, and the number is 1.
    switch (static_cast<int>(kind)) {
    case kmCardType_Ger:
    case kmCardType_Item:
        card->setType(kind);
        card->setID(value);
        card->setNum(1);
        break;
    case 3:
    case 4:
    case 5: {
        static constexpr uint32_t kItems[] = {kKind3Item, kKind4Item, kKind5Item};
        card->setType(kmCardType_Item);
        card->setID(kItems[static_cast<int>(kind) - 3]);
        card->setNum(value);
        break;
    }
    default:
        break;
    }
}

void QD_CallGeneralData::onConfirmPay(engine::CCObject*)
{
    MainScenePort::openGoodsShop();
}

// --- Replies ---

void QD_CallGeneralData::onServerMsgRecv(engine::CCNode*, void* response)
{
    int messageId = 0;
    SerBuffer* body = nullptr;
    if (!NSGameFunction::readReplyHeader(static_cast<SocketResponse*>(response), messageId, body)) return;
    switch (messageId) {
    case 11102: sc_card_get_list(body); break;
    case 11106: sc_card_draw(body); break;
    case 11108: sc_card_refresh(body); break;
    case 11121: sc_card_onekey(body); break;
    default: break;
    }
}

void QD_CallGeneralData::dealNewCards()
{
    // The old cards are released here, so a card pointer kept from before a list or refresh reply
    // must not be used afterwards.
    m_pCards->removeAllObjects();
    for (int pos = 0; pos < kCardCount; ++pos) {
        auto* card = new sCallGeneralCard();
        card->setPos(static_cast<uint8_t>(pos));
        m_pCards->addObject(card);
        // The array holds its own reference; this drops the one from new, leaving the array as the
        // owner.
        card->release();
    }
}

void QD_CallGeneralData::payCostItems(int count)
{
    // A one-key sum of 0, as on turn 7, takes nothing from the bag.
    if (count <= 0) return;
    const int item = costField(1, "costItem");
    ItemManager::getInstance()->removeItemsByTypeID(static_cast<uint16_t>(item), static_cast<unsigned int>(count));
}

void QD_CallGeneralData::showDrawFailure(uint8_t result)
{
    // Only this result offers a way on: its confirm button calls onConfirmPay, which opens the
    // shop. Other results use their code as the row of the tip text.
    if (result == kCostShort) {
        QD_Message::sharedQD_Message()->showMessage(
            QD_GameInfo::GetDescription("gameinfo.xml", 23).c_str(),
            QD_GameInfo::GetDescription(kTakeResults, kCostShort).c_str(),
            QD_GameInfo::GetDescription("gameinfo.xml", 30).c_str(),
            QD_GameInfo::GetDescription("gameinfo.xml", 15).c_str(), this,
            static_cast<engine::CallFuncOSelector>(&QD_CallGeneralData::onConfirmPay), nullptr);
        return;
    }
    QD_GameInfoTips::ShowWndTip(kTakeResults, result, "关闭", nullptr);
}

bool QD_CallGeneralData::takeCards(playermsg::WireReader& in, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i) {
        uint8_t pos = 0, kind = 0;
        uint32_t value = 0;
        if (!in.u8(pos) || !readPrize(in, kind, value)) return false;
        sCallGeneralCard* card = queryCallGeneralCard(pos);
        // The record has been read in full by now, so skipping it leaves the reader at the start
        // of the next one.
        if (!card) continue;
        card->setIsTaked(true);
        convertDataToCard(card, static_cast<kmCardType>(kind), value);
    }
    return true;
}

void QD_CallGeneralData::dealHiddenPrizes(playermsg::WireReader& in, unsigned int count)
{
    for (unsigned int i = 0; i < count; ++i) {
        uint8_t kind = 0;
        uint32_t value = 0;
        if (!readPrize(in, kind, value)) return;
        // A prize of unknown kind leaves the card's id at 0, so the next prize goes to the same
        // card.
        sCallGeneralCard* card = queryNextFreeCallGeneralCard();
        if (!card) continue;
        card->setIsTaked(false);
        convertDataToCard(card, static_cast<kmCardType>(kind), value);
    }
}

bool QD_CallGeneralData::openDrawReply(playermsg::WireReader& in)
{
    uint8_t result = 0;
    if (!in.u8(result)) return false;
    // The waiting box is closed before showDrawFailure runs; in the other order the failure box
    // would be closed with it.
    QD_Message::sharedQD_Message()->removeALLMessage();
    if (result != 1) showDrawFailure(result);
    return result == 1;
}

void QD_CallGeneralData::sc_card_get_list(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint16_t taken = 0;
    if (!in.u16(taken)) return;
    dealNewCards();
    uint16_t hidden = 0;
    // Taken cards come first because they name their positions; the hidden prizes then fill the
    // cards still free, in list order. With positions 1 and 4 taken, the prizes go to 0, 2, 3 and
    // 5. The hidden count follows the last taken record, so it is read only when all of those were
    // complete.
    if (takeCards(in, taken) && in.u16(hidden)) dealHiddenPrizes(in, hidden);
    setcanCallGeneral(false);
}

void QD_CallGeneralData::sc_card_draw(SerBuffer* data)
{
    playermsg::WireReader in(data);
    if (!openDrawReply(in)) return;
    uint8_t pos = 0;
    if (!in.u8(pos)) return;
    // The turn being paid for is the one before this card is marked taken.
    payCostItems(queryCallGeneralCost(static_cast<uint8_t>(queryCurrentCallGeneralTurn())).num);
    setcanCallGeneral(false);
    uint16_t count = 0;
    uint8_t kind = 0;
    uint32_t value = 0;
    // The turn is already paid at this point. A reply without a readable prize leaves the cards as
    // they are, and of several prizes only the first is read.
    if (!in.u16(count) || count == 0 || !readPrize(in, kind, value)) return;

    auto* won = new sCallGeneralCard();
    won->setPos(pos);
    convertDataToCard(won, static_cast<kmCardType>(kind), value);
    won->setIsTaked(true);
    sCallGeneralCard* chosen = queryCallGeneralCard(pos);
    const unsigned int walked = std::min<unsigned int>(m_pCards->count(), kCardCount);
    // Looks for the card that already shows the won prize, comparing id, type and number. If the
    // player chose position 2 and the prize lay at 5, the chosen card moves to 5 and the won card
    // takes 2. If no card matches, the list stays unchanged and the release below frees the won
    // card.
    for (unsigned int i = 0; i < walked; ++i) {
        auto* card = static_cast<sCallGeneralCard*>(m_pCards->objectAtIndex(i));
        if (card->getID() != won->getID() || card->getType() != won->getType() || card->getNum() != won->getNum())
            continue;
        // The prize lands where the player chose; the card that lay there
        // moves to where the prize was.
        if (chosen) chosen->setPos(card->getPos());
        // Removing the match may free it, so its position is read beforehand. The won card goes to
        // the end of the list, so after a draw list order no longer follows position; find cards
        // with queryCallGeneralCard.
        m_pCards->removeObjectAtIndex(i);
        m_pCards->addObject(won);
        break;
    }
    won->release();
}

void QD_CallGeneralData::sc_card_refresh(SerBuffer* data)
{
    playermsg::WireReader in(data);
    uint8_t result = 0;
    if (!in.u8(result)) return;
    if (result != 1) {
        QD_GameInfoTips::ShowWndTip(kRefreshResults, result, "关闭", nullptr);
        return;
    }
    uint16_t count = 0;
    if (!in.u16(count)) return;
    dealNewCards();
    // A refreshed deal has no taken cards, so the prizes fill positions 0 to 5 in order and the
    // turn is 1 again.
    dealHiddenPrizes(in, count);
    setcanCallGeneral(false);
}

void QD_CallGeneralData::sc_card_onekey(SerBuffer* data)
{
    playermsg::WireReader in(data);
    if (!openDrawReply(in)) return;
    // The price must be summed before takeCards runs, since marking cards raises the turn. With
    // two cards taken, turn 3 pays rows 3 to 6; after marking all six the sum would be 0.
    payCostItems(queryAllCallGeneralNumber(static_cast<uint8_t>(queryCurrentCallGeneralTurn())));
    setcanCallGeneral(false);
    uint16_t count = 0;
    if (in.u16(count)) takeCards(in, count);
}
