/*
 * Turns two replies of the king tournament into rows of a list owned by the caller. Both readers
 * append in wire order, stop at the first record that is not whole, and answer the announced
 * count, which can exceed the rows added. The report reader also weaves header rows between the
 * fights, using addDescribe whenever the stage changes and once more at the end.
 */
#include "model/arena/detail/KingLists.h"

#include "model/arena/QD_KingData.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"
#include "model/player/detail/WireReader.h"

namespace kinglists {

namespace {

// Start value of the previous stage, so that the first fight read counts as a change of stage.
constexpr uint8_t kNoStage = 255;
constexpr uint8_t kFinal = 1;

}  // namespace

void addDescribe(const QD_KingFightUnit* fight, engine::CCArray* list, unsigned int index)
{
    const unsigned int stage = fight->stage();
    if (index < list->count()) {
        // The stage being closed is taken as one below the fight's, so headers fit only when
        // stages arrive rising by one.
        list->insertObject(QD_KingFightUnitDescrible::create(QD_KingFightUnitDescrible::kStageHeader,
                                                             kingtext::stageHeader(stage - 1)),
                           index);
    } else {
        list->addObject(QD_KingFightUnitDescrible::create(QD_KingFightUnitDescrible::kStageHeader,
                                                          kingtext::stageHeader(stage)));
    }
}

unsigned int readHistory(SerBuffer* buffer, engine::CCArray* list)
{
    playermsg::WireReader in(buffer);
    uint16_t count = 0;
    if (!in.u16(count)) return 0;
    uint8_t previous = kNoStage;
    QD_KingFightUnit* last = nullptr;
    for (unsigned int i = 0; i < count; ++i) {
        QD_KingFightUnit* fight = QD_KingFightUnit::create();
        uint8_t type = 0;
        uint64_t uid = 0;
        in.text(fight->nameA);
        in.text(fight->nameB);
        in.u8(type);
        if (!in.u64(uid)) {
            engine::CCLog("[Error]:king reports 12151 announce %u fights and carry %u", count, i);
            break;
        }
        fight->setType(type);
        fight->setFightReplayUID(uid);
        // Taken before the fight is added, so a row inserted at `at` lands just before it. Fights
        // of stages 1, 2, 2 give: champion line, fight, header 1, fight, fight, header 2.
        const unsigned int at = list->count();
        list->addObject(fight);
        last = fight;
        if (fight->stage() != previous) {
            if (fight->stage() == kFinal)
                list->insertObject(QD_KingFightUnitDescrible::create(QD_KingFightUnitDescrible::kChampionLine,
                                                                     "经过一场大战，本轮的冠军得主是" + fight->winner()),
                                   at);
            else
                addDescribe(fight, list, at);
        }
        previous = fight->stage();
    }
    // The last stage read is closed by its own header on top.
    if (last) addDescribe(last, list, list->count());
    return count;
}

unsigned int readRank(SerBuffer* buffer, engine::CCArray* list)
{
    playermsg::WireReader in(buffer);
    uint8_t unused = 0;
    uint16_t count = 0;
    in.u8(unused);
    if (!in.u16(count)) return 0;
    for (unsigned int i = 0; i < count; ++i) {
        QD_KingRankUnit* row = QD_KingRankUnit::create();
        uint32_t total = 0;
        uint16_t scores = 0;
        in.u32(total);
        in.u16(scores);
        int16_t kept[3] = {-1, -1, -1};
        // A count larger than the body ends with the body.
        for (unsigned int s = 0; s < scores && in.ok(); ++s) {
            uint16_t score = 0;
            // The read comes first in the condition, so surplus scores are still consumed;
            // otherwise the name would be read from their bytes. Scores 10, 20, 30, 40 keep 10,
            // 20, 30, while 10, 20 alone leave the third at -1.
            if (in.u16(score) && s < 3) kept[s] = static_cast<int16_t>(score);
        }
        if (!in.text(row->name)) {
            engine::CCLog("[Error]:king ranks 12161 announce %u rows and carry %u", count, i);
            break;
        }
        row->setToatlScore(total);
        row->setScore1(kept[0]);
        row->setScore2(kept[1]);
        row->setScore3(kept[2]);
        list->addObject(row);
    }
    return count;
}

}  // namespace kinglists
