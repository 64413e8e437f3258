/*
 * Runs whole fight records through fightplay::Runner inside the battle test stage and compares
 * what comes out. Records come from sample files or from a BodyWriter, and play drives the runner
 * one frame at a time and returns its trace. The tests then compare traces, pixels, frame counts
 * or the returned status. Between runs play resets the clock and returns to the stage's own scene,
 * so that two runs in one test can be compared.
 */
#include "FightRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "BattleStage.h"
#include "support/FramePixels.h"
#include "support/ImageCompare.h"

namespace {

using battletest::BattleStage;

std::vector<uint8_t> sampleRecord(const char* name)
{
    // A file that cannot be opened reads as empty. A failed parse is recorded without stopping the
    // test, so the caller still gets whatever `frame` holds.
    std::ifstream in(std::string(CLIENT_SAMPLE_RECORDS) + "/" + name, std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> frame;
    std::string error;
    EXPECT_TRUE(fightplay::readRecord(file, frame, error)) << name << ": " << error;
    return frame;
}

class FightPlayer : public BattleStage {
protected:
    /// One run from a fixed clock; frames read back every `every` frames.
    /// As the fight player program does, a frame that is not read back is
    /// stepped without drawing (CCDirector::setDrawsFrames): clock,
    /// scheduler, scene changes, visits and pool move on as in a drawn frame,
    /// but no draw call reaches GL.
    std::vector<std::string> play(const std::vector<uint8_t>& record, fightplay::Options options, int every,
                                  std::vector<testsupport::Frame>* frames, int* status = nullptr)
    {
        // Both runs of a comparison have to start from the same time, otherwise their traces could
        // differ for that reason alone.
        resetClock();
        int stepped = 0;
        auto step = [&] {
            ++stepped;
            // The frames drawn must be the ones the second callback reads, so both use multiples
            // of `every`. Testing `every > 0` first keeps 0 out of the modulo.
            director()->setDrawsFrames(frames && every > 0 && stepped % every == 0);
            frame();
        };
        fightplay::Runner runner(options, step,
                                 [&](int n) {
                                     // With no `frames` this returns before the modulo, which is
                                     // why `every` may be 0 then. A caller that passes `frames`
                                     // must give a positive `every`.
                                     if (!frames || n % every != 0) return;
                                     testsupport::Frame picture;
                                     if (testsupport::readFrame(surface(), picture)) frames->push_back(picture);
                                 });
        std::string error;
        const int result = runner.run(record, error);
        if (status) *status = result;
        // An error fails the test unless the caller passed `status`, which marks a run that is
        // expected to go wrong.
        EXPECT_TRUE(error.empty() || status) << error;
        director()->setDrawsFrames(true);
        std::vector<std::string> trace = runner.trace();
        // popScene takes effect with the next frame, hence a frame after each pop. Drawing is
        // switched back on first, so later frames reach GL again.
        while (director()->getRunningScene() != scene) {
            director()->popScene();
            frame();
        }
        return trace;
    }
};

TEST_F(FightPlayer, TheWorkedRecordPlaysTheSameTraceAndPixelsTwice)
{
    const std::vector<uint8_t> record = sampleRecord("worked_10207.hex");
    ASSERT_EQ(record.size(), 131u);
    fightplay::Options options;
    std::vector<testsupport::Frame> first;
    std::vector<testsupport::Frame> second;
    const std::vector<std::string> one = play(record, options, 20, &first);
    const std::vector<std::string> two = play(record, options, 20, &second);
    EXPECT_EQ(one, two);
    // Without this check two runs that captured nothing would count as equal. The size check below
    // it keeps `second[i]` in range.
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_TRUE(testsupport::framesMatch(second[i], first[i], 0)) << "frame " << (i + 1) * 20;
    ASSERT_GE(one.size(), 3u);
    EXPECT_EQ(one.back(), "end kind 1");
}

TEST_F(FightPlayer, SpeedUpReachesTheSameEndInAboutHalfTheFrames)
{
    // A bare replay body: two fighters, six attacks with 0.9 s pauses between them.
    fighttest::BodyWriter body;
    // The fighters stand at 1 and -1. Even rows let -1 strike 1 and odd rows the reverse, with HP
    // changes running from -10 to -60.
    body.u16(2).fighter(1, 1, 1, 1000, 1000, 0, 1).fighter(2, 1, -1, 1000, 1000, 0, 1).u16(6);
    for (int i = 0; i < 6; ++i)
        body.action(i % 2 ? 1 : -1, 2, 1, {static_cast<int8_t>(i % 2 ? -1 : 1)}, 7, -10 * (i + 1), i == 2 ? 0x40 : 0);
    body.u8(1);
    // The length field counts the five header bytes too. This body has 2 + 48 + 2 + 66 + 1 = 119
    // bytes, so the field holds 124.
    std::vector<uint8_t> record = fighttest::BodyWriter().u16(static_cast<uint16_t>(body.bytes.size() + 5)).u8(0).u16(13000).bytes;
    record.insert(record.end(), body.bytes.begin(), body.bytes.end());
    fightplay::Options options;
    options.untilPhase = "over";
    options.vip = 2;
    auto rowsOf = [](const std::vector<std::string>& trace) {
        // The text before " row " is cut off because it carries the frame number, which differs
        // between the two speeds.
        std::vector<std::string> rows;
        for (const std::string& line : trace)
            if (line.find(" row ") != std::string::npos) rows.push_back(line.substr(line.find(" row ")));
        return rows;
    };
    const std::vector<std::string> normal = play(record, options, 0, nullptr);
    options.speedup = true;
    const std::vector<std::string> fast = play(record, options, 0, nullptr);
    EXPECT_EQ(rowsOf(fast), rowsOf(normal)) << "the same rows with the same HP, SP and deaths";
    ASSERT_GE(normal.size(), 2u);
    ASSERT_GE(fast.size(), 2u);
    EXPECT_EQ(normal.back(), "end kind 7");
    // The last line has no leading number, so the frame count is read from the line before it.
    const int normalFrames = std::stoi(normal[normal.size() - 2]);
    const int fastFrames = std::stoi(fast[fast.size() - 2]);
    EXPECT_GT(normalFrames, 300);
    // The tolerance is 8% of the normal run: 400 normal frames would allow 168 to 232 fast ones.
    EXPECT_NEAR(fastFrames, normalFrames / 2.0, normalFrames * 0.08) << normalFrames << " " << fastFrames;
}

TEST_F(FightPlayer, RefusedOrBrokenRecordsEndWithAnError)
{
    std::vector<uint8_t> frame;
    std::string error;
    const std::string text = "00 05 00 27 GG";
    EXPECT_FALSE(fightplay::readRecord(std::vector<uint8_t>(text.begin(), text.end()), frame, error));
    // The length field says 9 but six bytes follow, so the error has to mention the length.
    const std::string shortText = "00 09 00 27 DF 01";
    EXPECT_FALSE(fightplay::readRecord(std::vector<uint8_t>(shortText.begin(), shortText.end()), frame, error));
    EXPECT_NE(error.find("length"), std::string::npos);

    int status = 0;
    fightplay::Options options;
    const std::vector<uint8_t> refused = {0x00, 0x08, 0x00, 0x27, 0xDF, 0x04, 0x00, 0x00};
    play(refused, options, 0, nullptr, &status);
    EXPECT_EQ(status, 1);
    std::vector<uint8_t> cut = sampleRecord("worked_10207.hex");
    // The cut goes straight to the runner, past readRecord. The header still says 131, and byte
    // 100 lies within the role experience, after the last action row.
    cut.resize(100);
    play(cut, options, 0, nullptr, &status);
    EXPECT_EQ(status, 1);
}

}  // namespace
