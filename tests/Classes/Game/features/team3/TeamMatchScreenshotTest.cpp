// The 3v3 match's screens drawn over a solid scene: the teams page with three
// cells a side, the ladder page, the result window after a won match, the
// replay's result window and the rules, each compared with a frame painted
// from its layout's rectangles and the generated art's colours. Labels and
// the member cells' faces are masked, the labels checked for glyph ink and
// the cells for being drawn.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TeamMatchKit.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "model/team3/JN_3v3GainResult.h"
#include "features/team3/JN_3v3MatchMain.h"
#include "model/team3/JN_3v3MatchMember2.h"
#include "features/team3/JN_Layer3v3MatchResult.h"
#include "features/team3/JN_Layer3v3MatchRule.h"

namespace {

using mainscenetest::deliver;
using teammatchtest::Body;
using testsupport::Rgba8;
using namespace testsupport::layoutframe;

const Rgba8 kScene{40, 70, 90, 255};
/// The scene around a modal window: under its dimming (black at 160 of 255).
const Rgba8 kVeiledScene = overStraight(kScene, {0, 0, 0, 255}, 160 / 255.0);
const Rgba8 kPanel{0x1d, 0x22, 0x38, 0xff};
const Rgba8 kPage{0x15, 0x1a, 0x2c, 0xff};
const Rgba8 kOwnCell{0x1f, 0x3a, 0x2e, 0xf0};
const Rgba8 kOtherCell{0x3a, 0x1f, 0x24, 0xf0};
const Rgba8 kYellow{0xe0, 0xa9, 0x3a, 0xff};
const Rgba8 kBlue{0x3a, 0x78, 0xd0, 0xff};
const Rgba8 kMask{255, 0, 255, 255};

/// The strings of every label under `node`.
std::vector<std::string> texts(engine::CCNode* node)
{
    std::vector<std::string> out;
    if (auto* label = dynamic_cast<engine::CCLabelTTF*>(node)) out.emplace_back(label->getString());
    if (engine::CCArray* children = node->getChildren())
        for (unsigned int i = 0; i < children->count(); ++i) {
            const std::vector<std::string> below = texts(static_cast<engine::CCNode*>(children->objectAtIndex(i)));
            out.insert(out.end(), below.begin(), below.end());
        }
    return out;
}

/// True when one of the labels under `node` reads `text`.
bool reads(engine::CCNode* node, const std::string& text)
{
    const std::vector<std::string> all = texts(node);
    return std::find(all.begin(), all.end(), text) != all.end();
}

/// A piece of generated art: its box, its fill and the band of its edge
/// (rounded corners and border) that is masked.
struct Art {
    Box box;
    Rgba8 fill;
    int edge = 14;
};

class TeamMatchScreenshot : public teammatchtest::TeamMatchTest {
protected:
    void SetUp() override
    {
        TeamMatchTest::SetUp();
        match();  // the registry, whose 3v3 interface makes the windows' cells
    }
    /// `window` over the scene colour, settled, saved under `name`.
    testsupport::Frame shoot(engine::CCNode* window, const char* name)
    {
        scene->addChild(engine::CCLayerColor::create({kScene.r, kScene.g, kScene.b, 255}), -1);
        scene->addChild(window);
        frames(1.2);
        testsupport::Frame actual;
        EXPECT_TRUE(testsupport::readFrame(surface(), actual));
        testsupport::saveFrameForInspection(actual, name);
        return actual;
    }

    /// Paints the panel (over the scene, seen as `around` beside it) and the
    /// art pieces over it, masks the art's edges, the labels (each checked for
    /// ink) and the faces (each checked for being drawn), and compares.
    static void compare(testsupport::Frame actual, const Art& panel, const std::vector<Art>& art,
                        const std::vector<Box>& labels, const std::vector<Box>& faces, Rgba8 around = kScene)
    {
        const Rgba8 panelFill = overTexture(kScene, panel.fill);
        testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, around);
        paint(expected, panel.box, 0, panelFill);
        for (const Art& a : art) paint(expected, a.box, 0, overTexture(panelFill, a.fill));
        for (const Box& label : labels) EXPECT_TRUE(hasInk(actual, label, panelFill)) << label.cx << "," << label.cy;
        for (const Box& face : faces) EXPECT_TRUE(hasInk(actual, face, panelFill)) << face.cx << "," << face.cy;
        for (testsupport::Frame* frame : {&actual, &expected}) {
            maskEdges(*frame, panel.box, panel.edge, kMask);
            for (const Art& a : art) maskEdges(*frame, a.box, a.edge, kMask);
            for (const Box& label : labels) paint(*frame, label, 0, kMask);
            for (const Box& face : faces) paint(*frame, face, 0, kMask);
        }
        EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
    }

    /// A fought team of three (the first `dead` beaten), autoreleased.
    static engine::CCArray* team(const std::string& prefix, int dead)
    {
        engine::CCArray* list = engine::CCArray::create();
        for (int i = 0; i < 3; ++i) {
            auto* m = new JN_3v3MatchMember2();
            m->setRoleName(prefix + std::to_string(i + 1));
            m->setRoleID(static_cast<uint32_t>(500 + i));
            m->setFightPower(40000);
            m->setLevel(40);
            m->setIsDead(i < dead);
            list->addObject(m);
            m->release();
        }
        return list;
    }
    /// The face of a member cell centred at (x, y): everything but its frame.
    static Box cellFace(int x, int y) { return {x, y, 160, 180}; }
    /// The result windows' buttons and both teams' cells (the faces added to `faces`).
    static std::vector<Art> resultArt(std::vector<Box>& faces)
    {
        std::vector<Art> art = {{{200, 150, 160, 60}, kBlue}, {{440, 150, 160, 60}, kYellow}};
        for (int x : {120, 320, 520}) {
            art.push_back({{x, 580, 176, 196}, kOtherCell});
            art.push_back({{x, 320, 176, 196}, kOwnCell});
            faces.push_back(cellFace(x, 580));
            faces.push_back(cellFace(x, 320));
        }
        return art;
    }
};

TEST_F(TeamMatchScreenshot, TheTeamsPageWithThreeCellsASide)
{
    QD_LayerWindow* window = match()->createFunctionDialog();
    ASSERT_NE(nullptr, window);
    // The answer to the window's request (13501) fills it.
    deliver(match(), 13502, teammatchtest::openBody(teammatchtest::Open()));
    deliver(static_cast<JN_3v3MatchMain*>(window), 13502, teammatchtest::openBody(teammatchtest::Open()));
    const testsupport::Frame shot = shoot(window, ".3v3-teams.png");
    std::vector<Art> art = {
            {{95, 800, 80, 36}, kYellow, 18},  {{245, 800, 80, 36}, kBlue, 18},  {{395, 800, 80, 36}, kBlue, 18},
            {{545, 800, 80, 36}, kBlue, 18},   {{430, 758, 100, 36}, kBlue},     {{560, 758, 64, 32}, kBlue, 16},
            {{500, 712, 150, 44}, kBlue},      {{500, 200, 150, 44}, kBlue},     {{320, 462, 160, 50}, kYellow}};
    std::vector<Box> faces;
    for (int x : {120, 320, 520}) {
        art.push_back({{x, 590, 176, 196}, kOtherCell});
        art.push_back({{x, 335, 176, 196}, kOwnCell});
        faces.push_back(cellFace(x, 590));
        faces.push_back(cellFace(x, 335));
    }
    compare(shot, {{320, 475, 640, 730}, kPage, 4}, art,
            {{95, 800, 70, 30}, {245, 800, 60, 30}, {395, 800, 60, 30}, {545, 800, 90, 30}, {60, 758, 90, 30},
             {215, 758, 120, 30}, {430, 758, 60, 30}, {560, 758, 50, 30}, {110, 712, 150, 30}, {500, 712, 110, 34},
             {110, 200, 150, 30}, {500, 200, 110, 34}, {320, 462, 70, 36}, {320, 150, 260, 24}, {100, 462, 130, 40}},
            faces);
}

TEST_F(TeamMatchScreenshot, TheLadderPage)
{
    Body rank;
    rank.u32(4).u16(3);
    for (uint32_t r = 3; r >= 1; --r) {
        teammatchtest::Member m;
        m.name = "Row" + std::to_string(r);
        m.roleId = 900 + r;
        teammatchtest::member(rank, m).u32(100 * r).u32(r);
    }
    auto* window = dynamic_cast<JN_3v3MatchMain*>(match()->createFunctionDialog());
    ASSERT_NE(nullptr, window);
    window->onPage2Clicked(nullptr);
    deliver(match(), 13511, rank.bytes);
    deliver(window, 13511, rank.bytes);
    const testsupport::Frame shot = shoot(window, ".3v3-ladder.png");
    std::vector<Art> art = {{{95, 800, 80, 36}, kBlue, 18},   {{245, 800, 80, 36}, kYellow, 18},
                            {{395, 800, 80, 36}, kBlue, 18},  {{545, 800, 80, 36}, kBlue, 18},
                            {{430, 758, 100, 36}, kBlue},     {{560, 758, 64, 32}, kBlue, 16}};
    std::vector<Box> faces;
    // Rows of 110 from the list's top (y 730) on the backgrounds of places 1 to 3.
    const Rgba8 places[] = {{0x5a, 0x44, 0x18, 0xff}, {0x3e, 0x44, 0x50, 0xff}, {0x4a, 0x30, 0x22, 0xff}};
    for (int i = 0; i < 3; ++i) {
        art.push_back({{320, 730 - 55 - 110 * i, 600, 110}, places[i], 16});
        faces.push_back({320, 730 - 55 - 110 * i, 580, 96});
    }
    compare(shot, {{320, 475, 640, 730}, kPage, 4}, art,
            {{95, 800, 70, 30}, {245, 800, 60, 30}, {395, 800, 60, 30}, {545, 800, 90, 30}, {60, 758, 90, 30},
             {200, 758, 100, 30}, {430, 758, 60, 30}, {560, 758, 50, 30}},
            faces);

    // The countdowns lie under the list: its rows hide them whole, so the
    // rows look the same with the countdowns taken away.
    for (engine::CCLabelTTF* countdown : {window->getCloseTimeLabel(), window->getNextTimeLabel()}) {
        ASSERT_NE(nullptr, countdown);
        countdown->getParent()->setVisible(false);
    }
    frames(0.2);
    testsupport::Frame bare;
    ASSERT_TRUE(testsupport::readFrame(surface(), bare));
    testsupport::Frame rows = shot;
    const Box listed{320, 730 - 165, 600, 330};
    for (testsupport::Frame* frame : {&rows, &bare}) {
        fillRect(*frame, 0, 0, 640, listed.top(), kMask);
        fillRect(*frame, 0, listed.top() + listed.h, 640, kFrameHeight - listed.top() - listed.h, kMask);
    }
    EXPECT_TRUE(testsupport::framesMatch(rows, bare, 1));
}

TEST_F(TeamMatchScreenshot, TheResultWindowAfterAWonMatch)
{
    Body gain;
    gain.u8(1).u32(300).u32(12).u32(5).u32(9).u32(4).u8(0).u8(0);
    SerBuffer buffer = teammatchtest::bufferOf(gain.bytes);
    auto* outcome = new JN_3v3GainResult();
    outcome->read(&buffer);
    JN_Layer3v3MatchResult* window = JN_Layer3v3MatchResult::create(team("Own", 0), team("Foe", 3), outcome);
    outcome->release();
    ASSERT_NE(nullptr, window);
    window->setDeadIndex(-1, 2);
    const testsupport::Frame shot = shoot(window, ".3v3-result.png");
    EXPECT_TRUE(reads(window, "组队对决结果")) << "titled with the match's name, as the entrance names it";
    std::vector<Box> faces = {{530, 800, 150, 70}};
    const std::vector<Art> art = resultArt(faces);
    compare(shot, {{320, 480, 600, 760}, kPanel, 18}, art,
            {{320, 800, 220, 40}, {100, 730, 90, 30}, {210, 730, 90, 30}, {380, 730, 90, 30}, {490, 730, 90, 30},
             {320, 450, 160, 30}, {160, 200, 100, 30}, {320, 200, 100, 30}, {480, 200, 100, 30}, {200, 150, 70, 34},
             {440, 150, 70, 34}},
            faces, kVeiledScene);
}

TEST_F(TeamMatchScreenshot, TheReplaysResultWindow)
{
    JN_Layer3v3MatchReportResult* window = JN_Layer3v3MatchReportResult::create(team("Own", 1), team("Foe", 3), nullptr);
    ASSERT_NE(nullptr, window);
    window->setDeadIndex(0, 2);
    const testsupport::Frame shot = shoot(window, ".3v3-report-result.png");
    EXPECT_TRUE(reads(window, "组队对决结果"));
    std::vector<Box> faces = {{560, 420, 150, 70}, {560, 680, 150, 70}};
    const std::vector<Art> art = resultArt(faces);
    compare(shot, {{320, 480, 600, 760}, kPanel, 18}, art,
            {{320, 800, 220, 40}, {100, 730, 90, 30}, {210, 730, 90, 30}, {380, 730, 90, 30}, {490, 730, 90, 30},
             {200, 150, 70, 34}, {440, 150, 70, 34}},
            faces, kVeiledScene);
}

TEST_F(TeamMatchScreenshot, TheRulesWindow)
{
    JN_Layer3v3MatchRule* rules = JN_Layer3v3MatchRule::create();
    ASSERT_NE(nullptr, rules);
    const testsupport::Frame shot = shoot(rules, ".3v3-rules.png");
    // The panel art is drawn at 0.737 of its height round y 530: it holds the
    // six rules and the close button with no empty stretch below them.
    std::vector<Box> labels = {{320, 770, 200, 40}, {320, 320, 70, 34}};
    for (int i = 0; i < 6; ++i) labels.push_back({320, 710 - 55 * i, 560, 30});
    compare(shot, {{320, 530, 600, 560}, kPanel, 18}, {{{320, 320, 140, 60}, kBlue, 44}}, labels, {}, kVeiledScene);
}

}  // namespace
