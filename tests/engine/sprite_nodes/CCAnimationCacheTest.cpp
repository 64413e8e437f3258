/*
 * Loads sprite animations from property lists into the shared animation cache, then checks their
 * timing, their use by a sprite and how they are copied. The helpers build plist text, which is
 * either parsed into a dictionary or written to the bundle as a file. Frame names in an animation
 * are resolved through the shared sprite frame cache while loading, so the frames have to be there
 * first: SetUp adds a, b and c, and a file can list sprite sheets to load. A name that is not
 * found is left out. TearDown purges both caches because they outlive a test.
 */
#include "sprite_nodes/CCAnimationCache.h"

#include <gtest/gtest.h>

#include <string>

#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCPoolManager.h"
#include "cocoa/CCString.h"
#include "platform/CCConfiguration.h"
#include "platform/CCFileUtils.h"
#include "platform/CCPropertyList.h"
#include "shaders/CCShaderCache.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationFrame.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/FileUtilsRoots.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"
#include "support/PooledGLTest.h"
#include "support/TempDirs.h"
#include "support/TestImages.h"
#include "textures/CCTextureCache.h"

using engine::CCAnimation;
using engine::CCAnimationCache;
using engine::CCAnimationFrame;
using engine::CCDictionary;
using engine::CCRect;
using engine::CCSpriteFrame;
using engine::CCSpriteFrameCache;

namespace {

// The body is the content of the root dictionary, so each test writes its own top-level keys, such
// as properties and animations.
CCDictionary* parseAnimations(const std::string& body) {
    const std::string xml = "<plist version=\"1.0\"><dict>" + body + "</dict></plist>";
    CCDictionary* dictionary =
        engine::CCPropertyList::createDictionaryWithData(xml.data(), xml.size(), "test animations");
    // Hands the reference from the create call to the autorelease pool: callers use the result
    // within the test and do not release it.
    dictionary->autorelease();
    return dictionary;
}

// A version 1 frame list is an array of bare names with no timing of their own. The same form
// serves for the list of sprite sheets.
std::string names(std::initializer_list<const char*> frames) {
    std::string out = "<array>";
    for (const char* f : frames) out += std::string("<string>") + f + "</string>";
    return out + "</array>";
}

// A version 2 frame is a dictionary with its own length in delay units. The units are passed as
// text and go into the plist as written; extra takes further keys, such as notification.
std::string v2Frame(const char* name, const char* units, const std::string& extra = "") {
    return std::string("<dict><key>spriteframe</key><string>") + name +
           "</string><key>delayUnits</key><real>" + units + "</real>" + extra + "</dict>";
}

// Gives each frame the same 4 by 4 rectangle at the origin, so frames from these sheets differ by
// name and object, not by the area they show.
std::string sheetWith(std::initializer_list<const char*> frames, const char* texture) {
    std::string body;
    for (const char* f : frames) {
        body += std::string("<key>") + f +
                "</key><dict><key>frame</key><string>{{0,0},{4,4}}</string>"
                "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{4,4}</string></dict>";
    }
    return std::string("<plist version=\"1.0\"><dict><key>frames</key><dict>") + body +
           "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
           "<key>textureFileName</key><string>" +
           texture + "</string></dict></dict></plist>";
}

class AnimationCache : public testsupport::PooledGLTest {
protected:
    void SetUp() override {
        PooledGLTest::SetUp();
        for (const char* name : {"a", "b", "c"}) {
            auto* frame = new CCSpriteFrame;
            // The animation tests look frames up by name and compare objects and rectangles, so
            // these frames need no texture.
            frame->initWithTexture(nullptr, CCRect(0, 0, 2, 2));
            CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, name);
            // The cache holds its own reference, so the one from new is given up here.
            frame->release();
        }
    }
    void TearDown() override {
        CCAnimationCache::purgeSharedAnimationCache();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        // The base class comes last, so the caches let go of their objects before the rest of the
        // fixture is taken down.
        PooledGLTest::TearDown();
    }

    static CCAnimationCache* cache() { return CCAnimationCache::sharedAnimationCache(); }
    static CCSpriteFrame* frame(const char* name) {
        // Gives the cache's own object, not a copy, so tests can compare pointers to see which
        // frame an animation uses.
        return CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    }
    // The index is not checked here, so a test makes sure of the frame count before it relies on
    // the result.
    static CCAnimationFrame* step(CCAnimation* animation, unsigned i) {
        return static_cast<CCAnimationFrame*>(animation->getFrames()->objectAtIndex(i));
    }

    // Provides the bundle directory that tests write into, from which the loaders then find files
    // by bare name.
    testsupport::FileUtilsRoots roots_;
};

}  // namespace

TEST_F(AnimationCache, VersionOneFramesLastOneUnitOfTheDelay) {
    // There is no properties key, so the dictionary is read as version 1, where the delay is given
    // once for the whole animation.
    cache()->addAnimationsWithDictionary(parseAnimations(
        "<key>animations</key><dict>"
        "<key>walk</key><dict><key>frames</key>" + names({"a", "b", "c"}) +
        "<key>delay</key><real>0.1</real></dict>"
        "<key>partial</key><dict><key>frames</key>" + names({"a", "x", "y"}) +
        "<key>delay</key><real>0.1</real></dict>"
        "<key>none</key><dict><key>frames</key>" + names({"x", "y"}) + "</dict>"
        "<key>noframes</key><dict><key>delay</key><real>1</real></dict>"
        "</dict>"));
    CCAnimation* walk = cache()->animationByName("walk");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->getFrames()->count(), 3u);
    // Each version 1 frame counts as one unit, so three frames make 3 units, and at 0.1 seconds a
    // unit the animation lasts 0.3 seconds.
    EXPECT_FLOAT_EQ(walk->getTotalDelayUnits(), 3.0f);
    EXPECT_FLOAT_EQ(walk->getDelayPerUnit(), 0.1f);
    EXPECT_FLOAT_EQ(walk->getDuration(), 0.3f);
    EXPECT_EQ(walk->getLoops(), 1u);
    EXPECT_FALSE(walk->getRestoreOriginalFrame());
    EXPECT_EQ(step(walk, 1)->getSpriteFrame(), frame("b"));

    // x and y are not in the sprite frame cache. One name that is found is enough for the
    // animation to be added, with that frame alone.
    CCAnimation* partial = cache()->animationByName("partial");
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->getFrames()->count(), 1u);
    EXPECT_EQ(cache()->animationByName("none"), nullptr) << "no frame found: not added";
    EXPECT_EQ(cache()->animationByName("noframes"), nullptr);
}

TEST_F(AnimationCache, VersionTwoFramesCarryUnitsLoopsAndUserInfo) {
    // The format number under properties selects the version 2 layout, in which every frame is a
    // dictionary with its own units.
    cache()->addAnimationsWithDictionary(parseAnimations(
        "<key>properties</key><dict><key>format</key><integer>2</integer></dict>"
        "<key>animations</key><dict>"
        "<key>jump</key><dict><key>frames</key><array>" +
        v2Frame("a", "1") +
        v2Frame("b", "2", "<key>notification</key><dict><key>hit</key><string>yes</string></dict>") +
        v2Frame("missing", "5") + v2Frame("c", "0.5") +
        "</array><key>delayPerUnit</key><real>0.2</real>"
        "<key>restoreOriginalFrame</key><true/></dict>"
        "<key>once</key><dict><key>frames</key><array>" + v2Frame("a", "1") +
        "</array><key>loops</key><integer>0</integer></dict>"
        "<key>empty</key><dict><key>frames</key><array>" + v2Frame("x", "1") + "</array></dict>"
        "</dict>"));
    CCAnimation* jump = cache()->animationByName("jump");
    ASSERT_NE(jump, nullptr);
    ASSERT_EQ(jump->getFrames()->count(), 3u);
    // The missing frame's 5 units are not counted: 1 + 2 + 0.5 gives 3.5 units, and at 0.2 seconds
    // each that is 0.7 seconds.
    EXPECT_FLOAT_EQ(jump->getTotalDelayUnits(), 3.5f);
    EXPECT_FLOAT_EQ(jump->getDuration(), 0.7f);
    EXPECT_EQ(jump->getLoops(), 1u) << "no \"loops\" means once";
    EXPECT_TRUE(jump->getRestoreOriginalFrame());
    // Only b carries a notification dictionary, which becomes its user info. A frame without one
    // has null, not an empty dictionary, so callers have to check.
    ASSERT_NE(step(jump, 1)->getUserInfo(), nullptr);
    EXPECT_STREQ(step(jump, 1)->getUserInfo()->valueForKey("hit")->getCString(), "yes");
    EXPECT_EQ(step(jump, 0)->getUserInfo(), nullptr);

    ASSERT_NE(cache()->animationByName("once"), nullptr);
    // An explicit 0 is kept as 0 and is not treated like a missing key, which gives 1.
    EXPECT_EQ(cache()->animationByName("once")->getLoops(), 0u);
    CCAnimation* empty = cache()->animationByName("empty");
    ASSERT_NE(empty, nullptr) << "version 2 keeps an animation whose frames are all missing";
    EXPECT_EQ(empty->getFrames()->count(), 0u);
    EXPECT_FLOAT_EQ(empty->getDuration(), 0.0f);
}

TEST_F(AnimationCache, UnknownFormatsAndMissingAnimationsAddNothing) {
    testsupport::LogCapture log;
    // Frame a is in the sprite frame cache, so nothing but the unknown format number 3 can keep z
    // out.
    cache()->addAnimationsWithDictionary(parseAnimations(
        "<key>properties</key><dict><key>format</key><integer>3</integer></dict>"
        "<key>animations</key><dict><key>z</key><dict><key>frames</key>" + names({"a"}) +
        "</dict></dict>"));
    // A dictionary without animations, a null dictionary and a missing file must each return
    // without adding anything; getting past these calls is part of the check.
    cache()->addAnimationsWithDictionary(parseAnimations("<key>nothing</key><string>here</string>"));
    cache()->addAnimationsWithDictionary(nullptr);
    cache()->addAnimationsWithFile("missing.plist");
    EXPECT_EQ(cache()->animationByName("z"), nullptr);
}

TEST_F(AnimationCache, FilesLoadTheirSpriteSheetsFirst) {
    // Both sheets name this picture as their texture. At 8 by 8 pixels it has room for their 4 by
    // 4 frames.
    roots_.bundle.write("art.png", testsupport::toString(testsupport::encodeTestPngRgba(
                                       8, 8, testsupport::solidRgba(8, 8, 1, 1, 1, 255))));
    // SetUp adds neither s1 nor s2, and each sheet holds just one of them, so the animation gets
    // two frames only if both sheets are loaded before its names are resolved.
    roots_.bundle.write("one.plist", sheetWith({"s1"}, "art.png"));
    roots_.bundle.write("two.plist", sheetWith({"s2"}, "art.png"));
    roots_.bundle.write(
        "anim.plist",
        "<plist version=\"1.0\"><dict><key>properties</key><dict><key>format</key><integer>2</integer>"
        "<key>spritesheets</key>" + names({"one.plist", "two.plist"}) +
        "</dict><key>animations</key><dict><key>both</key><dict><key>frames</key><array>" +
        v2Frame("s1", "1") + v2Frame("s2", "1") +
        "</array><key>delayPerUnit</key><real>0.5</real></dict></dict></dict></plist>");
    cache()->addAnimationsWithFile("anim.plist");
    CCAnimation* both = cache()->animationByName("both");
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->getFrames()->count(), 2u);
    // Two frames of one unit each, at 0.5 seconds a unit, last 1 second.
    EXPECT_FLOAT_EQ(both->getDuration(), 1.0f);

    // A sprite shows a chosen frame of a named animation.
    engine::CCSprite* sprite = engine::CCSprite::create();
    // Frame indexes start at 0, so 1 picks s2.
    sprite->setDisplayFrameWithAnimationName("both", 1);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("s2")));
    // Capture starts after the valid call, so the two lines expected belong to the refused ones:
    // index 2 in an animation of two frames, and a name that is not cached.
    testsupport::LogCapture log;
    sprite->setDisplayFrameWithAnimationName("both", 2);
    sprite->setDisplayFrameWithAnimationName("nope", 0);
    EXPECT_TRUE(sprite->isFrameDisplayed(frame("s2"))) << "out of range changes nothing";
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(AnimationCache, CopiesShareAnimationFramesButCopyFrameContents) {
    auto* info = CCDictionary::create();
    info->setObject(engine::CCString::create("v"), "k");
    auto* first = new CCAnimationFrame;
    // One frame of 2 units; at the 0.25 seconds a unit set below, the animation and its copy last
    // 0.5 seconds.
    first->initWithSpriteFrame(frame("a"), 2, info);
    engine::CCArray* frames = engine::CCArray::create();
    frames->addObject(first);
    // The array keeps the frame alive from here on, so the pointer can still be used for the
    // comparisons below.
    first->release();
    CCAnimation* animation = CCAnimation::create(frames, 0.25f, 3);
    animation->setRestoreOriginalFrame(true);

    // copy gives the caller a reference to release, unlike the objects from create, which this
    // test leaves alone.
    auto* copy = static_cast<CCAnimation*>(animation->copy());
    // The copy has an array of its own but the same frame objects in it, so changing a frame
    // through one animation shows in the other, while adding to one array does not.
    EXPECT_EQ(copy->getFrames()->objectAtIndex(0), first);
    EXPECT_NE(copy->getFrames(), animation->getFrames());
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.5f);
    EXPECT_EQ(copy->getLoops(), 3u);
    EXPECT_TRUE(copy->getRestoreOriginalFrame());
    copy->release();

    // Copying a single frame goes deeper: its sprite frame and user info become new objects with
    // equal content.
    auto* frameCopy = static_cast<CCAnimationFrame*>(first->copy());
    EXPECT_NE(frameCopy->getSpriteFrame(), first->getSpriteFrame());
    EXPECT_TRUE(frameCopy->getSpriteFrame()->getRect().equals(first->getSpriteFrame()->getRect()));
    EXPECT_NE(frameCopy->getUserInfo(), info);
    EXPECT_STREQ(frameCopy->getUserInfo()->valueForKey("k")->getCString(), "v");
    EXPECT_FLOAT_EQ(frameCopy->getDelayUnits(), 2.0f);
    frameCopy->release();
}
