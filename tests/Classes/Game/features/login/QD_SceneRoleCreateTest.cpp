/*
 * Exercises role creation and the choice of a starter monster against a scripted game server. A
 * reply is scripted before the action that triggers its request: 10016 checks the name, 10003
 * creates the role and 10182 asks for the starter, each answered under the next number. Tests then
 * wait on the count of sent frames and pump until the toast, box or window shows up. Flags in the
 * shared QD_ServerList choose the layout and tell whether a role already exists, so they are set
 * before the action that reads them.
 */
#include "features/login/QD_SceneRoleCreate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "EntryRoadFixture.h"
#include "features/login/QD_SceneStory.h"
#include "ui/frame/QD_MessageBox3.h"
#include "features/login/QD_LoginNotice.h"
#include "features/login/QD_SceneServerList.h"
#include "ui/widgets/JN_LayerFlipWindow.h"
#include "menu_nodes/CCMenuItemImage.h"
#include "platform/CCFileUtils.h"
#include "features/login/JN_LayerSelectGerConfirm.h"
#include "features/login/JN_LayerSelectMonster.h"
#include "sprite_nodes/CCSprite.h"
#include "support/ImageCompare.h"
#include "support/LayoutFrame.h"
#include "touch_dispatcher/CCTouch.h"

namespace {

using testsupport::ByteVector;
using testsupport::RoadScenario;

/// A callback target that counts the swipe window's calls.
class FlipRecorder : public engine::CCObject {
public:
    // The two callbacks keep separate counts, so a swipe reported in the wrong direction is told
    // apart from one not reported at all.
    void first() { ++firsts; }
    void second() { ++seconds; }
    int firsts = 0;
    int seconds = 0;
};

class RoleCreation : public gametest::EntryRoadFixture {
protected:
    // Both flags are written before the layer is created, because the layout is chosen from them
    // at that point. The scene keeps the layer, and the caller gets a borrowed pointer. The null
    // check is an EXPECT since a fatal assertion cannot be used in a function that returns a
    // value.
    QD_SceneRoleCreate* open(unsigned char showCode = 0, bool roleExists = false)
    {
        QD_ServerList::getInstance()->setIsShowCode(showCode);
        QD_ServerList::getInstance()->setisCreateRole(roleExists);
        QD_SceneRoleCreate* layer = QD_SceneRoleCreate::create();
        EXPECT_NE(layer, nullptr);
        running()->addChild(layer);
        frame();
        return layer;
    }
    /// True when `name` is one part of list `a` followed by one of list `b`.
    static bool composedOf(const std::string& name, const std::vector<std::string>& a,
                           const std::vector<std::string>& b)
    {
        // Every pair is tried because the random pick is unknown to the test. If either list is
        // empty the answer is false.
        for (const std::string& x : a)
            for (const std::string& y : b)
                if (x + y == name) return true;
        return false;
    }
    // Male names join a part from list 0 with one from list 2, while female names use lists 1 and
    // 3.
    static bool isMaleName(QD_SceneRoleCreate* layer)
    {
        const auto& lists = layer->getNameLists();
        return composedOf(layer->getNameBox()->getText(), lists[0], lists[2]);
    }
    static bool isFemaleName(QD_SceneRoleCreate* layer)
    {
        const auto& lists = layer->getNameLists();
        return composedOf(layer->getNameBox()->getText(), lists[1], lists[3]);
    }
    // The frame between touch and release makes them arrive as separate events. Only x changes, so
    // the distance is simply toX minus fromX.
    void swipe(float fromX, float toX, float y)
    {
        touchBegin(0, fromX, y);
        frame();
        touchEnd(0, toX, y);
        frame();
    }
    /// Writes a file into the downloaded resource folder, which wins over the bundle.
    void writeResource(const std::string& name, const std::string& text)
    {
        const std::string path = engine::CCFileUtils::sharedFileUtils()->getWritablePath() + "Res/" + name;
        // For "xml/chooseger.xml" this cuts the path after "Res/xml", the folder that has to exist
        // before the file can be opened.
        std::string folder = path.substr(0, path.rfind('/'));
        std::string command = "mkdir -p '" + folder + "'";
        // A failure here returns from this helper only, and the calling test carries on.
        ASSERT_EQ(std::system(command.c_str()), 0);
        // The unnamed stream is destroyed at the end of the statement, so the text is flushed and
        // the file closed before anything reads it.
        std::ofstream(path) << text;
        // The shared file helper caches the paths it has resolved. Dropping it makes the next
        // lookup search again and find the new file.
        engine::CCFileUtils::purgeFileUtils();
    }
    // Unlike a plain child search this accepts a null node and returns null for it. Only direct
    // children are considered.
    template <typename T>
    T* childOf(engine::CCNode* node)
    {
        engine::CCArray* children = node ? node->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (T* typed = dynamic_cast<T*>(static_cast<engine::CCNode*>(children->objectAtIndex(i)))) return typed;
        return nullptr;
    }
    void answer(uint16_t request, uint16_t reply, const ByteVector& body) { game.answer(request, reply, body); }
};

TEST_F(RoleCreation, TheInviteLayoutIsReadOnlyWhenTheServerAskedForIt)
{
    // The value 2 gives the plain layout just like 0, so the flag is not a simple zero or non-zero
    // test.
    EXPECT_EQ(open(0)->getInviteBox(), nullptr);
    EXPECT_EQ(open(2)->getInviteBox(), nullptr);
    EXPECT_NE(open(1)->getInviteBox(), nullptr);
}

TEST_F(RoleCreation, StartsFemaleWithAFemaleNameAndASwipeSwapsToMale)
{
    QD_SceneRoleCreate* layer = open();
    // Sex is held as a number: 2 for female and 1 for male, the same value that later goes into
    // the creation request.
    EXPECT_EQ(layer->getSex(), 2);
    EXPECT_TRUE(layer->getFemaleButton()->isSelected());
    EXPECT_FALSE(layer->getMaleButton()->isSelected());
    EXPECT_TRUE(isFemaleName(layer)) << layer->getNameBox()->getText();
    // The starting scales are kept so that the swap can be checked as an exact exchange, without
    // repeating the layout's numbers here.
    const float smaller = layer->getMaleFigure()->getScale();
    const float larger = layer->getFemaleFigure()->getScale();
    ASSERT_LT(smaller, larger);

    // The swipe covers 250 points. Sex and name are checked straight after it, while the scales
    // are only read once the animation has had 0.25 seconds to finish.
    swipe(100, 350, 600);  // rightward across the figures
    EXPECT_EQ(layer->getSex(), 1);
    EXPECT_TRUE(isMaleName(layer)) << layer->getNameBox()->getText();
    frames(0.25);
    EXPECT_FLOAT_EQ(layer->getMaleFigure()->getScale(), larger);
    EXPECT_FLOAT_EQ(layer->getFemaleFigure()->getScale(), smaller);
    EXPECT_TRUE(layer->getMaleButton()->isSelected());
    EXPECT_FALSE(layer->getFemaleButton()->isSelected());

    // Pressing the selected sex again changes nothing.
    const std::string name = layer->getNameBox()->getText();
    layer->onMaleClicked(nullptr);
    frames(0.25);
    EXPECT_EQ(layer->getNameBox()->getText(), name);
    EXPECT_FLOAT_EQ(layer->getMaleFigure()->getScale(), larger);

    // The other button swaps back; pressed again while the figures move, the
    // sex and the name change but no second animation starts.
    layer->onFemaleClicked(nullptr);
    // One frame starts the swap, so the next press lands in the middle of it.
    frame();
    layer->onMaleClicked(nullptr);
    EXPECT_EQ(layer->getSex(), 1);
    EXPECT_TRUE(isMaleName(layer));
    frames(0.25);
    // The figures finish the first swap with the female one in front, although the sex is already
    // 1 again.
    EXPECT_FLOAT_EQ(layer->getFemaleFigure()->getScale(), larger);
}

TEST_F(RoleCreation, TheSwipeWindowCallsBackOnlyForLongSwipesEndingInside)
{
    struct Case {
        float from, to, endY;
        int firsts, seconds;
        const char* what;
    };
    // The distance must exceed 100 points: 100 to 201 calls the first callback, 300 to 199 the
    // second, and 100 to 200 neither. The last row travels 300 points but ends at y 500, above a
    // window only 300 high.
    const Case cases[] = {
        {100, 201, 100, 1, 0, "101 points right"},
        {300, 199, 100, 0, 1, "101 points left"},
        {100, 200, 100, 0, 0, "exactly 100 points"},
        {100, 400, 500, 0, 0, "ends outside the window"},
    };
    for (const Case& c : cases) {
        // Created with one reference that the test owns and gives back at the end of the row.
        auto* target = new FlipRecorder();
        JN_LayerFlipWindow* flip = JN_LayerFlipWindow::create();
        flip->setCallBack(target, static_cast<engine::CallFuncSelector>(&FlipRecorder::first),
                          static_cast<engine::CallFuncSelector>(&FlipRecorder::second));
        flip->setContentSize(engine::CCSize(640, 300));
        flip->setTouchEnabled(true);
        running()->addChild(flip);
        frame();
        touchBegin(0, c.from, 100);
        frame();
        touchEnd(0, c.to, c.endY);
        frame();
        EXPECT_EQ(target->firsts, c.firsts) << c.what;
        EXPECT_EQ(target->seconds, c.seconds) << c.what;
        // An end without a remembered start does nothing.
        engine::CCTouch touch;
        // An x of 600 lies at least 300 points from every start used above, so distance alone
        // would not stop a callback. Calling the handler directly skips the touch dispatcher and
        // so gives an end without a beginning.
        touch.setTouchInfo(0, 600, 900);
        flip->ccTouchEnded(&touch, nullptr);
        EXPECT_EQ(target->firsts + target->seconds, c.firsts + c.seconds) << c.what;
        // The window goes before its callback target is released, so it never outlives the object
        // it points to.
        flip->removeFromParentAndCleanup(true);
        target->release();
    }
}

TEST_F(RoleCreation, TheClientRefusesNamesBeforeTheServerSeesThem)
{
    // Exactly one of toast and box is set in each row, and the null one is not checked.
    struct Case {
        const char* name;
        const char* toast;
        const char* box;
    };
    // The rows cover an empty name, nine characters in either script, a space and a punctuation
    // mark. Then come bytes that are never valid UTF-8, a three-byte character cut after two
    // bytes, and a character that needs four bytes.
    const Case cases[] = {
        {"", "名字不能为空", nullptr},
        {"一二三四五六七八九", nullptr, "您的名字太长了"},
        {"abcdefghi", nullptr, "您的名字太长了"},
        {"ab c", nullptr, "含有非法字符，请修改您的名字"},
        {"名字!", nullptr, "含有非法字符，请修改您的名字"},
        {"\xff\xfe", nullptr, "含有非法字符，请修改您的名字"},
        {"\xe5\x90", nullptr, "含有非法字符，请修改您的名字"},
        {"\xf0\xa4\xb8\x80", nullptr, "含有非法字符，请修改您的名字"},  // U+24E00
    };
    QD_SceneRoleCreate* layer = open();
    // A null name is refused just like a bad one.
    EXPECT_FALSE(layer->checkUserName(nullptr));
    for (const Case& c : cases) {
        // Messages of the previous row are removed and a frame passes, so the row is judged by
        // what its own check raises.
        QD_Message::sharedQD_Message()->removeALLMessage();
        frame();
        EXPECT_FALSE(layer->checkUserName(c.name)) << c.name;
        if (c.toast) {
            EXPECT_EQ(toastText(), c.toast);
        }
        if (c.box) {
            ASSERT_NE(box(), nullptr) << c.name;
            EXPECT_STREQ(box()->getTitleLabel()->getString(), "错误");
            EXPECT_STREQ(box()->getTextLabel()->getString(), c.box);
        }
    }
    // Eight characters are the longest accepted name, one fewer than the refused rows above.
    EXPECT_TRUE(layer->checkUserName("一二三四五六七八"));
    EXPECT_TRUE(layer->checkUserName("Ivo2"));
}

TEST_F(RoleCreation, TheNameBoxTakesNoLongerANameThanTheCheckAccepts)
{
    // The box counts UTF-16 units as the check does, so a ninth letter or
    // character is refused as it is typed, not only at the next step.
    QD_SceneRoleCreate* layer = open();
    EXPECT_EQ(layer->getNameBox()->getMaxLength(), 8);
    // Eight letters pass and the ninth fails, the same limit that the box reports.
    EXPECT_TRUE(layer->checkUserName("Wanderer"));
    EXPECT_FALSE(layer->checkUserName("Wanderer7"));
}

TEST_F(RoleCreation, TheServersNameCheckPushesTheStarterWindowOrSaysWhy)
{
    struct Case {
        ByteVector reply;
        const char* toast;
        bool starter;
    };
    // The empty reply comes first, while no toast is up; neighbouring texts
    // differ, so a toast left over never passes for the next case.
    const Case cases[] = {
        {{}, "", false}, {{3}, "角色名称已经被使用", false}, {{4}, "非法字符", false},
        {{5}, "角色名称长度为1~8个汉字", false}, {{1}, nullptr, true},
    };
    QD_SceneRoleCreate* layer = open();
    size_t checks = 0;
    for (const Case& c : cases) {
        answer(10016, 10017, c.reply);
        QD_Message::sharedQD_Message()->removeALLMessage();
        layer->getNameBox()->setText("阿澄");
        layer->onNextStepClicked(nullptr, 0);
        // The name is stored when the step is pressed, before any reply has been handled, and so
        // also in the rows the server refuses.
        EXPECT_STREQ(QD_RoleData::getInstance()->getName(), "阿澄");
        // The counter is raised first, since the scenario keeps the frames of all rows: the first
        // row waits for one check, the fifth for five.
        ASSERT_TRUE(sent(10016, ++checks));
        // The waiting indicator disappears when the reply has been handled. The short wait after
        // it lets a toast or window appear.
        ASSERT_TRUE(pumpUntil([&] { return running()->getChildByTag(popup::kBoxTag) == nullptr; }));
        frames(0.1);
        if (c.toast) {
            EXPECT_EQ(toastText(), c.toast);
        }
        // Compared in both directions, so a refused name must not open the starter window either.
        EXPECT_EQ(childOf<JN_LayerSelectMonster>(layer) != nullptr, c.starter);
    }
    // The request consists of the encoded name and nothing else.
    ByteVector name;
    RoadScenario::putText(name, "阿澄");
    EXPECT_EQ(scenario.framesWithId(10016)[0].body, name);
}

TEST_F(RoleCreation, CreatingTheRoleSendsTheNameAndSexThenAsksForTheStarter)
{
    struct Case {
        uint8_t result;
        const char* toast;
    };
    // Code 9 has no text of its own, so its number is appended to a general message.
    const Case cases[] = {
        {0, "创建失败"}, {2, "未知错误"}, {3, "角色名称已经被使用"}, {4, "非法字符"},
        {5, "角色名称长度为1~8个汉字"}, {6, "用户已经创建角色"}, {9, "训练师创建错误号：9"},
    };
    QD_SceneRoleCreate* layer = open();
    // The layer opens as female, so picking male makes the sex byte in the request differ from the
    // default.
    layer->onMaleClicked(nullptr);
    layer->getNameBox()->setText("石峻");
    size_t creates = 0;
    for (const Case& c : cases) {
        answer(10003, 10004, {c.result});
        layer->onMonsterSeleted(11);
        ASSERT_TRUE(sent(10003, ++creates));
        EXPECT_TRUE(pumpUntil([&] { return toastText() == c.toast; })) << int(c.result);
    }
    // The expected body is the encoded name followed by one byte for the sex, here 1.
    ByteVector body;
    RoadScenario::putText(body, "石峻");
    body.push_back(1);
    EXPECT_EQ(scenario.framesWithId(10003)[0].body, body);
    // Seven refusals must not have led to a single starter request.
    EXPECT_TRUE(scenario.framesWithId(10182).empty());

    // Code 1 means the role was made, and the pending monster is then requested without another
    // call. The body carries 12 as two bytes with the high byte first.
    answer(10003, 10004, {1});
    layer->onMonsterSeleted(12);
    ASSERT_TRUE(sent(10182));
    EXPECT_EQ(scenario.framesWithId(10182)[0].body, (ByteVector{0, 12}));
    EXPECT_EQ(QD_ServerList::getInstance()->getInviteCode(), "") << "no invite layout, no invite code";

    // With the role already there the starter is asked for at once.
    QD_ServerList::getInstance()->setisCreateRole(true);
    layer->onMonsterSeleted(10);
    ASSERT_TRUE(sent(10182, 2));
    // Seven refused attempts and one success make eight creation requests. The last call adds
    // none, since the role already exists.
    EXPECT_EQ(scenario.framesWithId(10003).size(), creates + 1);
}

TEST_F(RoleCreation, TheInviteCodeIsKeptOnlyFromTheInviteLayout)
{
    // Creation has to succeed here, because the wait below is for the starter request that follows
    // it.
    answer(10003, 10004, {1});
    QD_SceneRoleCreate* layer = open(1);
    layer->getInviteBox()->setText("ABC123");
    layer->onMonsterSeleted(10);
    ASSERT_TRUE(sent(10182));
    EXPECT_EQ(QD_ServerList::getInstance()->getInviteCode(), "ABC123");
}

TEST_F(RoleCreation, EmptyRepliesOnlyRemoveTheIndicator)
{
    QD_SceneRoleCreate* layer = open();
    // A reply with no body carries no result code, so it must be read neither as success nor as a
    // numbered refusal.
    answer(10003, 10004, {});
    answer(10182, 10183, {});
    layer->onMonsterSeleted(10);
    ASSERT_TRUE(sent(10003));
    ASSERT_TRUE(pumpUntil([&] { return running()->getChildByTag(popup::kBoxTag) == nullptr; }));
    // Set by hand so that the second call goes straight to the starter request and meets the other
    // empty reply.
    QD_ServerList::getInstance()->setisCreateRole(true);
    layer->onMonsterSeleted(10);
    ASSERT_TRUE(sent(10182));
    ASSERT_TRUE(pumpUntil([&] { return running()->getChildByTag(popup::kBoxTag) == nullptr; }));
    // Gives a late toast or loading scene time to show before their absence is checked.
    frames(0.2);
    EXPECT_EQ(toastText(), "");
    EXPECT_EQ(QD_SceneLoading::liveCount(), 0);
    EXPECT_TRUE(scenario.framesWithId(10101).empty());
}

TEST_F(RoleCreation, AGrantedStarterStartsOneBarrierAndTheRoadEndsAtTheNotice)
{
    // Both the role creation and the starter window hear 10183 = 1.
    scenario.script({});
    // The role already exists, so the starter request goes out without a creation request before
    // it.
    QD_SceneRoleCreate* layer = open(0, true);
    JN_LayerSelectMonster* starter = JN_LayerSelectMonster::create();
    ASSERT_NE(starter, nullptr);
    layer->pushLayer(starter, false);
    // The argument is an index into the candidates, not a monster id: index 1 stands for 11, which
    // is what the request carries.
    starter->onMonsterSelectConfirmed(1);
    ASSERT_TRUE(sent(10182));
    EXPECT_EQ(scenario.framesWithId(10182)[0].body, (ByteVector{0, 11}));
    ASSERT_TRUE(pumpUntil([&] { return QD_SceneLoading::liveCount() > 0; }));
    // Two windows hear the same grant, yet only one loading scene may exist.
    EXPECT_EQ(QD_SceneLoading::liveCount(), 1);
    // The role, generals and line-up go out again before the barrier's own requests.
    const std::vector<uint16_t> ids = scenario.sentIds();
    size_t at = 0;
    while (at < ids.size() && ids[at] != 10182) ++at;
    // Guards the four reads that follow. It also fails when 10182 was not found, since the index
    // then equals the size.
    ASSERT_LT(at + 4, ids.size());
    // The first three are the repeated requests, and the second 10101 already belongs to the
    // barrier.
    EXPECT_EQ((std::vector<uint16_t>{ids[at + 1], ids[at + 2], ids[at + 3], ids[at + 4]}),
              (std::vector<uint16_t>{10101, 10401, 10411, 10101}));
    ASSERT_TRUE(pumpUntil([&] { return find<QD_LoginNotice>() != nullptr; }));
    // A second completion would come later than the first notice, so the count of music starts is
    // read only after a further second.
    frames(1.0);
    EXPECT_EQ(music().size(), 1u) << "the road completed once";
}

TEST_F(RoleCreation, Screenshot)
{
    using namespace testsupport::layoutframe;
    using testsupport::Rgba8;
    open();
    frames(0.1);
    testsupport::Frame actual;
    // Without a frame read back there is nothing to compare, so the test stops here.
    ASSERT_TRUE(testsupport::readFrame(surface(), actual));
    testsupport::saveFrameForInspection(actual, ".role");

    // "images/entry/role_stage.png" fills the screen; the male figure (220 x
    // 400 at scale 0.7) stands smaller than the female one; the female button
    // shows its selected frame.
    const Rgba8 stage{0x2b, 0x4a, 0x3c, 0xff};
    // The scaled size is written out: 220 x 0.7 is 154 and 400 x 0.7 is 280. The female box keeps
    // the full 220 by 400.
    const Box male{210, 600, 154, 280};
    const Box female{430, 600, 220, 400};
    const Box maleButton{230, 330, 120, 60};
    const Box femaleButton{410, 330, 120, 60};
    const Box heading{320, 910, 220, 48};
    const Box nameBox{290, 250, 364, 68};
    const Box random{540, 250, 124, 68};
    const Box next{320, 120, 246, 78};
    // The expected picture starts as plain stage colour and gets only the four areas with a known
    // flat colour.
    testsupport::Frame expected = testsupport::solidFrame(640, kFrameHeight, stage);
    paint(expected, male, 0, {0x3a, 0x78, 0xd0, 0xff});
    paint(expected, female, 0, {0xd0, 0x5a, 0x8a, 0xff});
    paint(expected, maleButton, 0, {0x24, 0x50, 0x9a, 0xff});
    paint(expected, femaleButton, 0, {0xd0, 0x5a, 0x8a, 0xff});
    // Text and box artwork are not compared pixel by pixel. It is enough that something differs
    // from the background in each area, and this must be checked before the masks cover them.
    EXPECT_TRUE(hasInk(actual, heading, stage)) << "the heading";
    EXPECT_TRUE(hasInk(actual, nameBox, stage)) << "the name box";
    EXPECT_TRUE(hasInk(actual, random, stage)) << "the random button";
    EXPECT_TRUE(hasInk(actual, next, stage)) << "the next-step button";
    // These smaller areas lie inside the buttons, so each label is measured against its button's
    // colour instead of the stage.
    const Box maleLabel{230, 330, 40, 36};
    const Box femaleLabel{410, 330, 40, 36};
    EXPECT_TRUE(hasInk(actual, maleLabel, {0x24, 0x50, 0x9a, 0xff})) << "the male button's label";
    EXPECT_TRUE(hasInk(actual, femaleLabel, {0xd0, 0x5a, 0x8a, 0xff})) << "the female button's label";
    const Rgba8 mask{255, 0, 255, 255};
    // Both frames get the same masks, so edges and text areas are equal by construction and only
    // the flat surfaces decide the result.
    for (testsupport::Frame* frame : {&actual, &expected}) {
        maskEdges(*frame, male, 34, mask);
        maskEdges(*frame, female, 48, mask);
        maskEdges(*frame, maleButton, 14, mask);
        maskEdges(*frame, femaleButton, 16, mask);
        for (const Box* area : {&heading, &nameBox, &random, &next, &maleLabel, &femaleLabel})
            paint(*frame, *area, 0, mask);
    }
    EXPECT_TRUE(testsupport::framesMatch(actual, expected, 4));
}

// Adds nothing of its own. It groups the starter tests under their own name while reusing the
// helpers above.
class StarterChoice : public RoleCreation {};

TEST_F(StarterChoice, TheCandidatesComeInFileOrderAndEachButtonOpensItsConfirmation)
{
    JN_LayerSelectMonster* choice = JN_LayerSelectMonster::create();
    ASSERT_NE(choice, nullptr);
    running()->addChild(choice);
    EXPECT_EQ(choice->getCandidates(), (std::vector<int>{10, 11, 12}));
    // Indexes run from 0 to 2, one for each candidate. Cancelling removes the confirmation at
    // once, so the next round cannot find the previous one.
    for (uint16_t i = 0; i < 3; ++i) {
        choice->goConfirm(i);
        auto* confirm = childOf<JN_LayerSelectGerConfirm>(choice);
        ASSERT_NE(confirm, nullptr);
        EXPECT_EQ(confirm->getIndex(), i);
        confirm->onCancelClicked(nullptr, 0);
        EXPECT_EQ(childOf<JN_LayerSelectGerConfirm>(choice), nullptr);
    }
    // Index 3 is one past the last candidate and must be ignored.
    choice->goConfirm(3);  // no fourth window
    EXPECT_EQ(childOf<JN_LayerSelectGerConfirm>(choice), nullptr);
}

TEST_F(StarterChoice, ConfirmingOutsideRoleCreationAsksForTheMonster)
{
    // The window stands directly in the scene with no role creation above it, so confirming sends
    // the starter request itself.
    answer(10182, 10183, {2});
    JN_LayerSelectMonster* choice = JN_LayerSelectMonster::create();
    running()->addChild(choice);
    choice->goConfirm(2);
    childOf<JN_LayerSelectGerConfirm>(choice)->onConfirmClicked(nullptr, 0);
    ASSERT_TRUE(sent(10182));
    EXPECT_EQ(scenario.framesWithId(10182)[0].body, (ByteVector{0, 12}));
    EXPECT_TRUE(pumpUntil([&] { return toastText() == "已经领取过了."; }));
    EXPECT_NE(childOf<JN_LayerSelectMonster>(running()), nullptr) << "the window stays";

    const std::pair<uint8_t, const char*> refusals[] = {{3, "该精灵不能领取."}, {4, "未知错误."}};
    // Starts at one because the confirmation above has already sent a request.
    size_t asked = 1;
    for (const auto& [result, text] : refusals) {
        answer(10182, 10183, {result});
        choice->onMonsterSelectConfirmed(0);
        ASSERT_TRUE(sent(10182, ++asked));
        // The text is copied into the lambda by name, because C++17 does not let a lambda capture
        // a structured binding directly.
        EXPECT_TRUE(pumpUntil([&, text = text] { return toastText() == text; }));
    }
}

TEST_F(StarterChoice, BackClosesBeforeTheRoleExistsAndAsksForAChoiceAfter)
{
    QD_SceneRoleCreate* layer = open(0, false);
    JN_LayerSelectMonster* choice = JN_LayerSelectMonster::create();
    layer->pushLayer(choice, false);
    choice->onBackClicked(nullptr, 0);
    EXPECT_EQ(childOf<JN_LayerSelectMonster>(layer), nullptr);

    QD_ServerList::getInstance()->setisCreateRole(true);
    choice = JN_LayerSelectMonster::create();
    layer->pushLayer(choice, false);
    // The same button now only shows a reminder, as a finished role must not go on without a
    // starter. The window found afterwards has to be the very same one.
    choice->onBackClicked(nullptr, 0);
    EXPECT_EQ(toastText(), "请带上一个精灵吧");
    EXPECT_EQ(childOf<JN_LayerSelectMonster>(layer), choice);
}

TEST_F(StarterChoice, ConfirmingInsideRoleCreationHandsTheChoiceOver)
{
    // Creation is refused on purpose, so the flow stops there and no starter request can follow.
    answer(10003, 10004, {0});
    QD_SceneRoleCreate* layer = open(0, false);
    JN_LayerSelectMonster* choice = JN_LayerSelectMonster::create();
    layer->pushLayer(choice, false);
    choice->goConfirm(1);
    childOf<JN_LayerSelectGerConfirm>(choice)->onConfirmClicked(nullptr, 0);
    // Index 1 was resolved to monster 11 before being handed to the parent layer, which then sends
    // the creation request.
    EXPECT_EQ(layer->getStarter(), 11);
    ASSERT_TRUE(sent(10003));
    EXPECT_TRUE(scenario.framesWithId(10182).empty());
}

TEST_F(StarterChoice, BadTablesFailSafe)
{
    struct Case {
        const char* xml;
        std::vector<int> candidates;
        bool made;
    };
    // A table without candidates and one that cannot be parsed both give no window. Two rows and
    // four rows are accepted, so the count need not be three.
    const Case cases[] = {
        {"<gerlist/>", {}, false},
        {"<gerlist><ger typeid=\"10\"/><ger typeid=\"11\"/></gerlist>", {10, 11}, true},
        {"<gerlist><ger typeid=\"10\"/><ger typeid=\"11\"/><ger typeid=\"12\"/><ger typeid=\"20\"/></gerlist>",
         {10, 11, 12, 20}, true},
        {"not xml", {}, false},
    };
    for (const Case& c : cases) {
        writeResource("xml/chooseger.xml", c.xml);
        JN_LayerSelectMonster* choice = JN_LayerSelectMonster::create();
        EXPECT_EQ(choice != nullptr, c.made) << c.xml;
        if (!choice) continue;
        EXPECT_EQ(choice->getCandidates(), c.candidates) << c.xml;
        // With two candidates the third confirmation confirms nothing.
        running()->addChild(choice);
        // Index 2 exists only in the four-row table, where it sends one request. With two rows it
        // must send nothing, and the short wait lets a wrong request arrive before the total is
        // checked.
        choice->onMonsterSelectConfirmed(2);
        frames(0.1);
        choice->removeFromParentAndCleanup(true);
    }
    EXPECT_EQ(scenario.framesWithId(10182).size(), 1u) << "only the four-row table has a third candidate";

    // A row without a type takes the type of the row before it: 乙 follows type 0 and joins list 0,
    // while 丁 follows the unknown type 7 and is dropped with it. Types outside 0 to 3, such as 7
    // and -1, reach no list.
    const std::string names =
        "<names><name type=\"0\" name=\"甲\"/><name name=\"乙\"/><name type=\"7\" name=\"丙\"/>"
        "<name name=\"丁\"/><name type=\"3\" name=\"戊\"/><name type=\"-1\" name=\"己\"/></names>";
    writeResource("xml/role_name.xml", names);
    const QD_SceneRoleCreate::NameLists lists = QD_SceneRoleCreate::readNameLists("xml/role_name.xml");
    EXPECT_EQ(lists[0], (std::vector<std::string>{"甲", "乙"}));
    EXPECT_TRUE(lists[1].empty());
    EXPECT_TRUE(lists[2].empty());
    EXPECT_EQ(lists[3], (std::vector<std::string>{"戊"}));

    // An empty list for the selected sex leaves the name box as it is.
    writeResource("xml/role_name.xml", "<names/>");
    // The layer has to open even with no names at all.
    QD_SceneRoleCreate* layer = open();
    layer->getNameBox()->setText("原名");
    layer->randomName();
    EXPECT_EQ(std::string(layer->getNameBox()->getText()), "原名");
}

TEST_F(StarterChoice, StoryFirstLeadsThroughTheStarterChoiceToTheNotice)
{
    RoadScenario::Options options;
    // This entry value takes the road through the story, which the first wait below confirms.
    options.entry = 0;
    scenario.script(options);
    QD_SceneServerList* window = QD_SceneServerList::create();
    running()->addChild(window);
    window->cs_version();
    ASSERT_TRUE(pumpUntil([&] { return find<QD_SceneStory>() != nullptr; }));
    ASSERT_TRUE(pumpUntil([&] { return find<JN_LayerSelectMonster>() != nullptr; }));
    // Index 0 picks the first candidate. Its request has to be granted for the road to reach the
    // notice.
    find<JN_LayerSelectMonster>()->onMonsterSelectConfirmed(0);
    ASSERT_TRUE(sent(10182));
    ASSERT_TRUE(pumpUntil([&] { return find<QD_LoginNotice>() != nullptr; }));
}

}  // namespace
