/*
 * Turns the tournament's reply bodies into autoreleased records and formats the stage header of
 * the live list. The readers fill locals in wire order and hand over a record or offer only after
 * its last field has arrived, so none leaves half filled. A failed read makes the later ones on
 * the same reader fail, which is why one check at the end is enough. The list readers append to
 * the caller's array and do not empty it first.
 */
#include "model/arena/QD_EmperorData.h"

#include <cstdio>

#include "model/arena/detail/Autoreleased.h"
#include "cocoa/CCArray.h"
#include "model/player/detail/WireReader.h"

QD_EmperorData* QD_EmperorData::create() { return arena::autoreleased(new QD_EmperorData()); }

QD_EmperorLiveData* QD_EmperorLiveData::create() { return arena::autoreleased(new QD_EmperorLiveData()); }

QD_EmperorBetInfoData* QD_EmperorBetInfoData::create() { return arena::autoreleased(new QD_EmperorBetInfoData()); }

namespace emperorwire {

QD_EmperorLiveData* readLiveFight(SerBuffer* buffer)
{
    playermsg::WireReader in(buffer);
    std::string nameA, nameB;
    uint8_t isWin = 0, pos = 0, lround = 0;
    uint64_t uid = 0;
    in.text(nameA);
    in.text(nameB);
    in.u8(isWin);
    in.u8(pos);
    in.u8(lround);
    if (!in.u64(uid)) return nullptr;
    QD_EmperorLiveData* fight = QD_EmperorLiveData::create();
    fight->nameA = std::move(nameA);
    fight->nameB = std::move(nameB);
    fight->setIsWin(isWin);
    fight->setPos(pos);
    fight->setlround(lround);
    fight->setFightReplayUID(uid);
    fight->setIsNew(true);
    return fight;
}

bool readReplayList(SerBuffer* buffer, engine::CCArray* out)
{
    playermsg::WireReader in(buffer);
    uint16_t count = 0;
    // A count of 0 is a complete reply: nothing is added and the result is true.
    if (!in.u16(count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        // Fresh strings for each fight, because the names are moved into the record below.
        std::string nameA, nameB;
        uint8_t isWin = 0;
        uint64_t uid = 0;
        in.text(nameA);
        in.text(nameB);
        in.u8(isWin);
        if (!in.u64(uid)) return false;
        QD_EmperorLiveData* fight = QD_EmperorLiveData::create();
        fight->nameA = std::move(nameA);
        fight->nameB = std::move(nameB);
        fight->setIsWin(isWin);
        fight->setFightReplayUID(uid);
        out->addObject(fight);
    }
    return true;
}

bool readGuessList(SerBuffer* buffer, engine::CCArray* out)
{
    playermsg::WireReader in(buffer);
    uint16_t count = 0;
    if (!in.u16(count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        std::string nameA, nameB, guessed;
        uint32_t money = 0;
        uint8_t isRight = 0;
        in.text(nameA);
        in.text(nameB);
        in.text(guessed);
        in.u32(money);
        if (!in.u8(isRight)) return false;
        QD_EmperorBetInfoData* guess = QD_EmperorBetInfoData::create();
        guess->nameA = std::move(nameA);
        guess->nameB = std::move(nameB);
        guess->betRoleName = std::move(guessed);
        guess->setBetMoney(money);
        guess->setIsRight(isRight);
        out->addObject(guess);
    }
    return true;
}

bool readBetOffer(SerBuffer* buffer, EmperorBetOffer& offer)
{
    playermsg::WireReader in(buffer);
    EmperorBetOffer read;
    for (int i = 0; i < 3; ++i) {
        in.u8(read.coinIds[i]);
        in.u32(read.coinMoney[i]);
    }
    for (int i = 0; i < 2; ++i) {
        in.u32(read.roleIds[i]);
        in.u32(read.roleValues[i]);
    }
    // One check covers the three stake pairs and both candidate pairs; until it passes, the
    // caller's offer keeps its former content.
    if (!in.ok()) return false;
    offer = read;
    return true;
}

std::string stageHeader(uint8_t pos, uint8_t lround)
{
    // Positions up to 4 belong to the first stage, 5 and 6 to the semi-final, and higher ones to
    // the final. Position 6 in game 2 therefore reads "半决赛  第2局" between the dashes.
    const char* stage = pos <= 4 ? "8进4" : pos <= 6 ? "半决赛" : "决赛";
    char text[96];
    std::snprintf(text, sizeof text, "-------------%s  第%d局-------------", stage, static_cast<int>(lround));
    return text;
}

}  // namespace emperorwire
