/*
 * Checks the story player, which types out the lines of a plot with portraits and sounds, and the
 * synopsis lookup that supplies such lines. Most tests write plot rows to an XML file, parse them
 * into JN_Plot objects through plotsOf, and hand them to playing, which puts a player on the
 * scene. Taps are then sent, or its click handlers called directly, and time is advanced by
 * frames. The outcome is read from the label, the portrait holders, the effect log and the Owner
 * that receives the end callback. A tap has two meanings, completing a line still being typed or
 * moving to the next, so the tests let a line finish before they count a tap as an advance.
 */
#include "features/campaign/JN_LayerStoryPlayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Game/ui/frame/GameWindowTest.h"
#include "Common/GameLib/UnityXml/QD_XmlFile.h"
#include "Common/GameLib/UnityXml/QD_XmlNode.h"
#include "GUI/CCControlExtension/CCControlButton.h"
#include "model/campaign/JN_Plot.h"
#include "model/campaign/JN_SynopsisConfig.h"
#include "model/campaign/JN_SynopsisItem.h"
#include "cocoa/CCArray.h"
#include "label_nodes/CCLabelTTF.h"
#include "model/base/QD_Audio.h"
#include "model/base/QD_AudioEngine.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "model/player/QD_RoleData.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"

namespace {

using engine::CCNode;

/// Plays nothing; writes down effects started and stopped.
class EffectLog : public QD_AudioEngine {
public:
    void playBackgroundMusic(const char*, bool) override {}
    void stopBackgroundMusic(bool) override {}
    float getBackgroundMusicVolume() override { return 1; }
    void setBackgroundMusicVolume(float) override {}
    // Ids are handed out from 0 upwards in call order, so a later "stop 1" in the log can be
    // matched to the second effect played.
    unsigned int playEffect(const char* path, bool loop) override
    {
        calls.push_back(std::string("play ") + path + (loop ? " loop" : ""));
        return nextId++;
    }
    void stopEffect(unsigned int id) override { calls.push_back("stop " + std::to_string(id)); }
    std::vector<std::string> calls;
    unsigned int nextId = 0;  // an id of 0 is a real effect
};

/// Counts the end-of-plot callback.
class Owner : public engine::CCObject {
public:
    // Only the pointer is kept, without a reference, so the entries are good for counting and
    // comparing but not for use after the player is gone.
    void ended(engine::CCObject* player) { players.push_back(player); }
    std::vector<engine::CCObject*> players;
};

// Owns the effect log and the callback target, both of which have to outlive the player and the
// audio singleton that point at them.
class StoryPlayer : public gametest::GameWindowTest {
protected:
    void SetUp() override
    {
        GameWindowTest::SetUp();
        // The singleton is given the address of a fixture member, so TearDown destroys it before
        // the fixture itself goes.
        QD_Audio::getInstance()->setEngine(&effects);
        owner = new Owner();
    }
    void TearDown() override
    {
        // Players leave the scene before the owner is released, as they hold it as their callback
        // target.
        if (scene) scene->removeAllChildrenWithCleanup(true);
        owner->release();
        JN_SynopsisConfig::destroyInstance();
        QD_Audio::destroyInstance();
        // The frame cache is shared by the whole process; purging it keeps portraits loaded by one
        // test from being found by the next.
        engine::CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        GameWindowTest::TearDown();
    }
    /// Lines made from (headIcon, headPos, sound, text) rows through a file.
    engine::CCArray* plotsOf(const std::string& rows)
    {
        testsupport::TempDir dir;
        const std::string path = dir.path() + "/synopsis.xml";
        FILE* file = std::fopen(path.c_str(), "wb");
        // The dungeon and condition numbers are mere filler: the item is built straight from the
        // node and not looked up by them.
        const std::string text = "<synopsis><plots dungeonID=\"1\" condition=\"1\">" + rows + "</plots></synopsis>";
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
        QD_XmlFile* xml = QD_XmlFile::create(path.c_str());
        engine::CCArray* nodes = engine::CCArray::create();
        // An EXPECT and not an ASSERT, since an ASSERT returns without a value and this function
        // has to return an array.
        EXPECT_TRUE(xml && xml->queryNodesByName("synopsis|plots", nodes));
        JN_SynopsisItem* item = nodes->count() ? JN_SynopsisItem::create(static_cast<QD_XmlNode*>(nodes->objectAtIndex(0)))
                                               : nullptr;
        // The plots are copied into an array of their own, so callers get a non-null result even
        // when no item could be made; it is then empty.
        engine::CCArray* plots = engine::CCArray::create();
        if (item) plots->addObjectsFromArray(item->getPlots());
        return plots;
    }
    // Returns null after a recorded failure, so callers assert on the result before using it.
    JN_LayerStoryPlayer* playing(engine::CCArray* plots)
    {
        JN_LayerStoryPlayer* player = JN_LayerStoryPlayer::create(plots);
        EXPECT_NE(player, nullptr);
        if (!player) return nullptr;
        // The target is set before the player joins the scene, so no step of the plot can run
        // without it.
        player->setTarget(owner, static_cast<engine::CallFuncOSelector>(&Owner::ended));
        scene->addChild(player);
        frame();  // timers start counting
        return player;
    }
    static std::string shown(JN_LayerStoryPlayer* player) { return player->getLabel()->getString(); }
    /// The portrait's frame is the cached frame `name`.
    static bool shows(CCNode* holder, const char* name)
    {
        // Exactly one child is required, so a portrait left over from the previous line makes this
        // false as well.
        if (!holder || holder->getChildrenCount() != 1) return false;
        auto* sprite = static_cast<engine::CCSprite*>(holder->getChildren()->objectAtIndex(0));
        // A name the cache doesn't know gives null, which counts as not shown.
        engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
        return frame && sprite->isFrameDisplayed(frame);
    }

    /// The first control button under `node`, depth first.
    static engine::extension::CCControlButton* controlButtonUnder(CCNode* node)
    {
        // A null node is allowed: the cast gives null, the child array is null too, and the search
        // ends with nullptr.
        if (auto* button = dynamic_cast<engine::extension::CCControlButton*>(node)) return button;
        engine::CCArray* children = node ? node->getChildren() : nullptr;
        for (unsigned int i = 0; children && i < children->count(); ++i)
            if (auto* button = controlButtonUnder(static_cast<CCNode*>(children->objectAtIndex(i)))) return button;
        return nullptr;
    }

    EffectLog effects;
    Owner* owner = nullptr;
};

TEST_F(StoryPlayer, TheSampleFileIsLookedUpByDungeonAndConditionFirstMatchFirst)
{
    JN_SynopsisConfig* config = JN_SynopsisConfig::getInstance();
    JN_SynopsisItem* before = config->querySynopsisItem(1001, 1);
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->getPlots()->count(), 2u);
    EXPECT_EQ(config->querySynopsisItem(1001, 3), nullptr);
    engine::CCArray* lines = engine::CCArray::create();
    // This form reports success as a bool and adds the lines to the caller's array. With a null
    // array it returns false even for the pair that was just found.
    EXPECT_TRUE(config->querySynopsisItem(1001, 2, &lines));
    EXPECT_EQ(lines->count(), 1u);
    engine::CCArray* none = nullptr;
    EXPECT_FALSE(config->querySynopsisItem(1001, 2, &none));
    EXPECT_FALSE(config->querySynopsisItem(9, 9, &lines));
}

TEST_F(StoryPlayer, AMissingFileLogsAndFindsNothing)
{
    testsupport::TempDir empty;
    // The roots change before the configuration is first asked for, because it reads its file when
    // it is created; TearDown of each test destroys it, so none is left from before.
    engine::CCFileUtilsLinux::setResourceRoots(empty.path(), writable.path());
    engine::CCFileUtils::purgeFileUtils();
    // Capturing has to start before getInstance, as the error is logged during creation.
    testsupport::LogCapture log;
    JN_SynopsisConfig* config = JN_SynopsisConfig::getInstance();
    EXPECT_TRUE(log.contains("[Error]:JN_SynopsisConfig init failed"));
    EXPECT_EQ(config->querySynopsisItem(1001, 1), nullptr);
    // The resource roots are global, so the sample folder is put back for the tests that follow.
    engine::CCFileUtilsLinux::setResourceRoots(CLIENT_SAMPLE_RESOURCES, writable.path());
    engine::CCFileUtils::purgeFileUtils();
}

TEST_F(StoryPlayer, AnEmptyHeadIconIsThePlayersOwnPortraitBySex)
{
    // Only 1 selects the male portrait; 0 and 2 both fall to the female one. The row is parsed
    // anew for each value, so an icon fixed at parsing still follows it.
    for (int sex : {1, 0, 2}) {
        QD_RoleData::getInstance()->setSex(sex);
        engine::CCArray* plots = plotsOf("<plot headIcon=\"\" headPos=\"1\" text=\"x\"/>");
        ASSERT_EQ(plots->count(), 1u);
        EXPECT_EQ(static_cast<JN_Plot*>(plots->objectAtIndex(0))->getHeadIcon(),
                  sex == 1 ? "pic_mal1_1.png" : "pic_fem1_1.png");
    }
}

TEST_F(StoryPlayer, PortraitsStandLeftRightOrNowhereAndEachLineStopsTheLastSound)
{
    // A headPos of 2 puts the portrait on the right, 1 on the left, and 3 shows none. The third
    // and fifth rows name images that yield no texture, yet their lines must still play.
    JN_LayerStoryPlayer* player = playing(plotsOf(
        "<plot headIcon=\"pic_npc_1.png\" headPos=\"2\" sound=\"sounds/a.wav\" text=\"a\"/>"
        "<plot headIcon=\"pic_mal1_1.png\" headPos=\"1\" sound=\"\" text=\"b\"/>"
        "<plot headIcon=\"../../etc/passwd\" headPos=\"1\" sound=\"sounds/c.wav\" text=\"c\"/>"
        "<plot headIcon=\"pic_fem1_1.png\" headPos=\"3\" sound=\"sounds/d.wav\" text=\"d\"/>"
        "<plot headIcon=\"images/none_here\" headPos=\"2\" sound=\"\" text=\"e\"/>"));
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(shows(player->getRight(), "pic_npc_1.png"));
    EXPECT_EQ(player->getLeft()->getChildrenCount(), 0u);
    // Each line is one character, so a tenth of a second finishes it. Without this wait the next
    // tap would complete the line instead of moving on.
    frames(0.1);
    player->onNextStepClicked(nullptr);
    EXPECT_TRUE(shows(player->getLeft(), "pic_mal1_1.png"));
    EXPECT_EQ(player->getRight()->getChildrenCount(), 0u);
    // No sound has to be -1, because 0 is an id the engine really returns.
    EXPECT_EQ(player->getSoundID(), -1) << "a line without a sound";
    frames(0.1);
    player->onNextStepClicked(nullptr);
    ASSERT_EQ(player->getLeft()->getChildrenCount(), 1u) << "the line plays without a portrait image";
    EXPECT_EQ(static_cast<engine::CCSprite*>(player->getLeft()->getChildren()->objectAtIndex(0))->getTexture(),
              nullptr);
    frames(0.1);
    player->onNextStepClicked(nullptr);
    // The counts are unsigned, so a sum of 0 means both sides are empty.
    EXPECT_EQ(player->getLeft()->getChildrenCount() + player->getRight()->getChildrenCount(), 0u);
    frames(0.1);
    player->onNextStepClicked(nullptr);
    ASSERT_EQ(player->getRight()->getChildrenCount(), 1u) << "a missing image file: an empty portrait";
    EXPECT_EQ(static_cast<engine::CCSprite*>(player->getRight()->getChildren()->objectAtIndex(0))->getTexture(),
              nullptr);
    frames(0.1);
    EXPECT_EQ(shown(player), "e") << "the line still plays";
    // Line a plays as id 0 and is stopped by b, which is silent, so nothing is stopped on the way
    // to c. Line c plays as id 1 and is stopped by d, whose id 2 is stopped by e.
    const std::vector<std::string> expected{"play sounds/a.wav", "stop 0", "play sounds/c.wav", "stop 1",
                                            "play sounds/d.wav", "stop 2"};
    EXPECT_EQ(effects.calls, expected);
}

TEST_F(StoryPlayer, ATapWhileTypingCompletesTheLineAndTheLastTapEndsThePlotOnce)
{
    JN_LayerStoryPlayer* player =
        playing(plotsOf("<plot headPos=\"1\" text=\"你好\"/><plot headPos=\"2\" text=\"\xF0\x9F\x98\x80!\"/>"));
    ASSERT_NE(player, nullptr);
    // The end of the plot takes the player off the scene, which drops the scene's reference; this
    // one keeps it usable for the checks after that.
    player->retain();
    frame();
    // Typing goes by whole characters: the first step shows all three bytes of the first one and
    // nothing of the second.
    EXPECT_EQ(shown(player), "你");
    player->onNextStepClicked(nullptr);
    EXPECT_EQ(shown(player), "你好");
    // Time passing after the tap must neither add to the completed line nor start the next one.
    frames(0.1);
    EXPECT_EQ(shown(player), "你好");
    player->onNextStepClicked(nullptr);
    EXPECT_EQ(shown(player), "");
    frame();
    EXPECT_EQ(shown(player), "\xF0\x9F\x98\x80") << "a 4-byte character is never split";
    frames(0.1);
    // Both characters of the last line are out by now, so this tap ends the plot instead of
    // completing the line.
    player->onNextStepClicked(nullptr);
    EXPECT_EQ(owner->players, std::vector<engine::CCObject*>{player});
    EXPECT_EQ(player->getParent(), nullptr);
    // Ending again by the other route, on a player already removed, must not call the owner a
    // second time.
    player->onPlotOverClicked(nullptr, 0);
    EXPECT_EQ(owner->players.size(), 1u) << "once";
    player->release();
}

TEST_F(StoryPlayer, ATapAnywhereOnTheBoxAdvancesAndTheSkipButtonEndsThePlotBeforeItsLastLine)
{
    // The box spans 20 to 620 by 180 to 328, every corner of it takes the tap.
    JN_LayerStoryPlayer* player = playing(plotsOf("<plot headPos=\"1\" text=\"1\"/><plot headPos=\"1\" text=\"2\"/>"
                                                  "<plot headPos=\"1\" text=\"3\"/><plot headPos=\"1\" text=\"4\"/>"
                                                  "<plot headPos=\"1\" text=\"5\"/><plot headPos=\"1\" text=\"6\"/>"
                                                  "<plot headPos=\"1\" text=\"7\"/>"));
    ASSERT_NE(player, nullptr);
    player->retain();
    frame();
    ASSERT_EQ(shown(player), "1");
    // The corners lie 4 points inside the box, for example 20 + 4 = 24 and 328 - 4 = 324; the last
    // point is its middle.
    const engine::CCPoint onTheBox[] = {{24, 324}, {616, 324}, {24, 184}, {616, 184}, {320, 254}};
    int line = 1;
    for (const engine::CCPoint& at : onTheBox) {
        tap(at.x, at.y);
        frame();
        EXPECT_EQ(shown(player), std::to_string(++line)) << "a tap at " << at.x << ", " << at.y;
    }
    EXPECT_TRUE(owner->players.empty());
    // The search returns the first control button it meets, so this relies on the skip being the
    // first one in the player's tree.
    engine::extension::CCControlButton* skip = controlButtonUnder(player);
    ASSERT_NE(skip, nullptr);
    const engine::CCSize size = skip->getContentSize();
    const engine::CCPoint centre = skip->convertToWorldSpace(engine::CCPoint(size.width / 2, size.height / 2));
    tap(centre.x, centre.y);
    EXPECT_EQ(owner->players, std::vector<engine::CCObject*>{player}) << "the skip ends the plot on its sixth line";
    EXPECT_EQ(player->getParent(), nullptr);
    player->release();
}

TEST_F(StoryPlayer, TheSkipButtonStandsBetweenTheBoxAndTheCommandBar)
{
    // The box (20 to 620 by 180 to 328) holds the speaker's text and the
    // portraits stand on its top edge; the role header with the broadcast
    // strip in its lower band (from y 830) and the command bar (up to y 120)
    // take the screen's ends. The skip keeps clear of them all.
    JN_LayerStoryPlayer* player = playing(plotsOf("<plot headPos=\"2\" text=\"1\"/>"));
    ASSERT_NE(player, nullptr);
    frame();
    engine::extension::CCControlButton* skip = controlButtonUnder(player);
    ASSERT_NE(skip, nullptr);
    const engine::CCSize size = skip->getContentSize();
    // Two opposite corners are converted instead of adding the size to one, so a scale on the
    // button or its parents is counted.
    const engine::CCPoint low = skip->convertToWorldSpace(engine::CCPoint(0, 0));
    const engine::CCPoint high = skip->convertToWorldSpace(engine::CCPoint(size.width, size.height));
    EXPECT_GE(low.y, 120) << "above the command bar";
    EXPECT_LE(high.y, 180) << "under the box and its text";
    EXPECT_GE(low.x, 0);
    EXPECT_LE(high.x, 640);
}

TEST_F(StoryPlayer, SkipEndsAtAnyTimeAndAPlotWithoutLinesEndsOnTheFirstTap)
{
    JN_LayerStoryPlayer* skipped = playing(plotsOf("<plot headPos=\"1\" text=\"long line\"/>"));
    ASSERT_NE(skipped, nullptr);
    // The line is still being typed here; unlike a tap on the box, the skip ends the plot without
    // completing it first.
    skipped->onPlotOverClicked(nullptr, 0);
    EXPECT_EQ(owner->players.size(), 1u);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    // An empty array is a valid plot and gives a player that waits for a tap, while a null array,
    // at the end of this test, gives no player.
    JN_LayerStoryPlayer* empty = playing(plotsOf(""));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getParent(), scene) << "the empty layout stays";
    empty->onNextStepClicked(nullptr);
    // The owner is shared by both players of this test, so the second ending brings the count to
    // 2.
    EXPECT_EQ(owner->players.size(), 2u);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(JN_LayerStoryPlayer::create(nullptr), nullptr);
}

}  // namespace
