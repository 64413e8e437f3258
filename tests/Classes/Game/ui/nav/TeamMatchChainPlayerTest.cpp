// The fight player's runner with the 3v3 replies: a fight result or a replay
// read by the registry's 3v3 interface plays its whole chain to the result
// window; a chain with nothing to play is at its result at once; a reply the
// interface refuses ends with an error and no battle.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/Game/features/battle/BattleStage.h"
#include "FightRunner.h"
#include "ui/nav/JN_FunctionManager.h"

namespace {

using fighttest::BodyWriter;

/// `count` members; with `fought`, each followed by its is-dead byte.
void members(BodyWriter& b, int count, bool fought)
{
    b.u16(static_cast<uint16_t>(count));
    for (int i = 0; i < count; ++i) {
        b.u32(static_cast<uint32_t>(100 + i)).u64(1000).u8(1).u8(0).u32(0).u16(40);
        const std::string name = "M" + std::to_string(i + 1);
        b.u16(static_cast<uint16_t>(name.size()));
        b.bytes.insert(b.bytes.end(), name.begin(), name.end());
        if (fought) b.u8(0);
    }
}

/// One fight record; `cut` drops its last bytes.
void fight(BodyWriter& b, int result, bool cut = false)
{
    BodyWriter f;
    f.u16(2).fighter(1, 1, 1, 500, 500, 0, 1).fighter(2, 1, -1, 400, 400, 0, 1).u16(1);
    f.action(1, 2, 1, {-1}, 0, -100, 0).u8(static_cast<uint8_t>(result));
    if (cut) f.bytes.resize(f.bytes.size() / 2);
    b.bytes.insert(b.bytes.end(), f.bytes.begin(), f.bytes.end());
}

std::vector<uint8_t> replyFrame(uint16_t id, const BodyWriter& body)
{
    BodyWriter frame;
    frame.u16(static_cast<uint16_t>(body.bytes.size() + 5)).u8(0).u16(id);
    frame.bytes.insert(frame.bytes.end(), body.bytes.begin(), body.bytes.end());
    return frame.bytes;
}

/// A won 13508: teams of `size`, the fights' result bytes, the new teams;
/// with `cutLast` the body ends halfway through the last fight.
std::vector<uint8_t> fightResult(int size, const std::vector<int>& results, bool cutLast = false)
{
    BodyWriter b;
    b.u8(1).u32(300).u32(12).u32(5).u32(9).u32(4).u8(0).u8(0);
    members(b, size, true);
    members(b, size, true);
    b.u16(static_cast<uint16_t>(results.size()));
    for (size_t i = 0; i < results.size(); ++i) fight(b, results[i], cutLast && i + 1 == results.size());
    if (!cutLast) {  // a cut record ends the body
        members(b, 3, false);
        members(b, 3, false);
    }
    return replyFrame(13508, b);
}

class TeamMatchChainPlayer : public battletest::BattleStage {
protected:
    void SetUp() override
    {
        BattleStage::SetUp();
        JN_FunctionManager::getInstance();  // the registry holds the 3v3 interface that reads the replies
    }
    int play(const std::vector<uint8_t>& record, std::string& error)
    {
        fightplay::Options options;
        options.untilPhase = "result";
        options.frameBudget = 60 * 120;
        fightplay::Runner runner(options, [this] { frame(); }, nullptr);
        const int status = undrawn([&] { return runner.run(record, error); });
        trace = runner.trace();
        while (director()->getRunningScene() != scene) {
            director()->popScene();
            frame();
        }
        return status;
    }
    int count(const std::string& phase) const
    {
        return static_cast<int>(std::count_if(trace.begin(), trace.end(), [&](const std::string& line) {
            return line.size() > phase.size() && line.compare(line.size() - phase.size() - 1, std::string::npos,
                                                               " " + phase) == 0;
        }));
    }
};

TEST_F(TeamMatchChainPlayer, AFightResultPlaysItsWholeChainToTheResultWindow)
{
    std::string error;
    ASSERT_EQ(0, play(fightResult(3, {1, 1, 1, 1, 1}), error)) << error;
    EXPECT_EQ(5, count("over")) << "five fights, the attacker winning each";
    EXPECT_EQ(1, count("result"));
}

TEST_F(TeamMatchChainPlayer, AChainWithNothingToPlayIsAtItsResultAtOnce)
{
    std::string error;
    EXPECT_EQ(0, play(fightResult(0, {1, 0}), error)) << error;
    EXPECT_EQ(0, count("over"));
}

TEST_F(TeamMatchChainPlayer, ARefusedReplyEndsWithAnErrorAndNoBattle)
{
    const struct {
        const char* what;
        std::vector<uint8_t> record;
    } cases[] = {{"a fight cut in the middle", fightResult(3, {1, 0, 0}, true)},
                 {"a replay that was not found", replyFrame(13524, BodyWriter().u8(2))}};
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(1, play(c.record, error)) << c.what;
        EXPECT_NE(std::string::npos, error.find("refused")) << c.what << ": " << error;
        EXPECT_EQ(scene, director()->getRunningScene()) << c.what;
    }
}

}  // namespace
