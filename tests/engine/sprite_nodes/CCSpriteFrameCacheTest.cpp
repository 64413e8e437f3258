/*
 * Exercises the sprite frame cache with sheets handed over as parsed dictionaries and with sheets
 * loaded from files by name. Small helpers build property list text, which is either parsed
 * straight away or written to the bundle root with a PNG beside it. The tests then look frames up
 * by name and check their geometry, rotation, texture and lifetime in the cache. The cache is one
 * shared object, so the fixture purges it after each test to keep frames and loaded sheets from
 * carrying over.
 */
#include "sprite_nodes/CCSpriteFrameCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CCDirector.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCPoolManager.h"
#include "platform/CCConfiguration.h"
#include "platform/CCFileUtils.h"
#include "platform/CCPropertyList.h"
#include "shaders/CCShaderCache.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "support/FileUtilsRoots.h"
#include "support/HeadlessGL.h"
#include "support/LogCapture.h"
#include "support/PooledGLTest.h"
#include "support/TempDirs.h"
#include "support/TestImages.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

using engine::CCDictionary;
using engine::CCPoint;
using engine::CCRect;
using engine::CCSize;
using engine::CCSpriteFrame;
using engine::CCSpriteFrameCache;

namespace {

/// A sheet property list: frames (the XML of the "frames" dictionary's
/// body) and, when format is not negative, a "metadata" dictionary.
std::string sheet(const std::string& frames, int format, const std::string& texture = "") {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>frames</key><dict>" +
        frames + "</dict>";
    // A negative format leaves the metadata dictionary out, and the texture name with it, since
    // that name is written only inside metadata.
    if (format >= 0) {
        xml += "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
               "</integer>";
        if (!texture.empty()) xml += "<key>textureFileName</key><string>" + texture + "</string>";
        xml += "</dict>";
    }
    return xml + "</dict></plist>\n";
}

std::string frame(const std::string& name, const std::string& body) {
    // Names and bodies are pasted in without XML escaping, so a name must not hold characters such
    // as an ampersand.
    return "<key>" + name + "</key><dict>" + body + "</dict>";
}

// Puts a key in front of an element of the given type: entry("x", "real", "2") is the key x
// followed by a real holding 2. Boolean flags are empty elements, so callers spell them out.
std::string entry(const std::string& key, const std::string& type, const std::string& value) {
    return "<key>" + key + "</key><" + type + ">" + value + "</" + type + ">";
}

// Stock frame for the tests that care about names and textures rather than geometry. Its rotated
// flag also shows which format the sheet was read as, because format 2 honours the flag and format
// 0 does not.
std::string format2Frame(const std::string& name) {
    return frame(name, entry("frame", "string", "{{2,4},{30,40}}") + "<key>rotated</key><true/>" +
                           entry("offset", "string", "{1,-1}") +
                           entry("sourceSize", "string", "{34,44}"));
}

CCDictionary* parse(const std::string& xml) {
    CCDictionary* dictionary =
        engine::CCPropertyList::createDictionaryWithData(xml.data(), xml.size(), "test sheet");
    // Creation leaves the caller owning a reference; autorelease passes it to the pool, so tests
    // hand the result on without releasing it. The text must yield a dictionary even when the
    // sheet inside is deliberately wrong.
    dictionary->autorelease();
    return dictionary;
}

class SpriteFrameCache : public testsupport::PooledGLTest {
protected:
    void TearDown() override {
        // Several tests reuse the names ui.plist and "one", so a cache that outlived its test
        // would answer from the previous one. It is purged before the base fixture shuts down
        // because its frames can still hold textures.
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        PooledGLTest::TearDown();
    }

    static CCSpriteFrameCache* cache() { return CCSpriteFrameCache::sharedSpriteFrameCache(); }

    // Writes an opaque single-colour PNG. The content does not matter; tests pass an unusual width
    // when they need to tell which image was picked up.
    void writePng(const std::string& name, unsigned width = 64, unsigned height = 64) {
        roots_.bundle.write(name, testsupport::toString(testsupport::encodeTestPngRgba(
                                      width, height, testsupport::solidRgba(width, height, 9, 9, 9, 255))));
    }

    // Relative sheet and image names given to the cache are found among the files written under
    // this bundle root.
    testsupport::FileUtilsRoots roots_;
};

// One sheet format with the body of a frame written in that format's keys, and the rotation
// expected after loading.
struct FormatCase {
    int format;
    std::string body;
    bool rotated;
};

}  // namespace

TEST_F(SpriteFrameCache, EveryFormatGivesPixelsAndPointsAtContentScaleTwo) {
    // The four bodies describe the same frame, with traps: format 0 gives an original width of -34
    // that must come out as 34, format 1 carries a rotated flag that must be ignored, and format 3
    // has a 99 by 99 textureRect whose size must give way to spriteSize.
    const FormatCase cases[] = {
        {0,
         entry("x", "real", "2") + entry("y", "real", "4") + entry("width", "real", "30") +
             entry("height", "real", "40") + entry("offsetX", "real", "1") +
             entry("offsetY", "real", "-1") + entry("originalWidth", "integer", "-34") +
             entry("originalHeight", "integer", "44"),
         false},
        {1,
         entry("frame", "string", "{{2,4},{30,40}}") + "<key>rotated</key><true/>" +
             entry("offset", "string", "{1,-1}") + entry("sourceSize", "string", "{34,44}"),
         false},
        {2,
         entry("frame", "string", "{{2,4},{30,40}}") + "<key>rotated</key><true/>" +
             entry("offset", "string", "{1,-1}") + entry("sourceSize", "string", "{34,44}"),
         true},
        {3,
         entry("spriteSize", "string", "{30,40}") + entry("spriteOffset", "string", "{1,-1}") +
             entry("spriteSourceSize", "string", "{34,44}") +
             entry("textureRect", "string", "{{2,4},{99,99}}") + "<key>textureRotated</key><true/>",
         true},
    };
    // Has to be asked first, because sharedDirector() creates a director when there is none.
    const bool hadDirector = engine::CCDirector::hasSharedDirector();
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    const float before = director->getContentScaleFactor();
    director->setContentScaleFactor(2.0f);
    std::vector<CCSpriteFrame*> frames;
    for (const FormatCase& c : cases) {
        const std::string name = "f" + std::to_string(c.format);
        cache()->addSpriteFramesWithDictionary(parse(sheet(frame(name, c.body), c.format)), nullptr);
        frames.push_back(cache()->spriteFrameByName(name.c_str()));
        if (frames.back()) frames.back()->retain();  // the director's purge empties the cache
    }
    // Put back before the checks, so that a failing assertion cannot leave a factor of 2 behind
    // for later tests.
    director->setContentScaleFactor(before);
    // A director that exists only because of this test is taken down again: end() requests it and
    // one mainLoop() pass carries it out.
    if (!hadDirector) {
        director->end();
        director->mainLoop();
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const FormatCase& c = cases[i];
        CCSpriteFrame* f = frames[i];
        ASSERT_NE(f, nullptr) << c.format;
        EXPECT_TRUE(f->getRectInPixels().equals(CCRect(2, 4, 30, 40))) << c.format;
        // Points are pixels over 2, so (2, 4, 30, 40) becomes (1, 2, 15, 20). The factor is
        // already restored here, so the point values must date from when the frame was made.
        EXPECT_TRUE(f->getRect().equals(CCRect(1, 2, 15, 20))) << c.format;
        EXPECT_TRUE(f->getOffset().equals(CCPoint(0.5f, -0.5f))) << c.format;
        EXPECT_TRUE(f->getOriginalSizeInPixels().equals(CCSize(34, 44))) << c.format;
        EXPECT_TRUE(f->getOriginalSize().equals(CCSize(17, 22))) << c.format;
        EXPECT_EQ(f->isRotated(), c.rotated) << c.format;
        // Balances the retain() taken while loading.
        f->release();
    }
}

TEST_F(SpriteFrameCache, AliasesAndTheFirstSheetWins) {
    const std::string aliased = frame(
        "a.png", entry("spriteSize", "string", "{8,8}") + entry("textureRect", "string", "{{0,0},{8,8}}") +
                     "<key>aliases</key><array><string>b</string><string>c</string></array>");
    cache()->addSpriteFramesWithDictionary(parse(sheet(aliased, 3)), nullptr);
    CCSpriteFrame* a = cache()->spriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    // An alias leads to the very same frame object, not to an equal copy.
    EXPECT_EQ(cache()->spriteFrameByName("c"), a);
    EXPECT_EQ(cache()->spriteFrameByName("b"), a);
    EXPECT_EQ(cache()->spriteFrameByName("d"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName(nullptr), nullptr);

    cache()->addSpriteFramesWithDictionary(parse(sheet(format2Frame("a.png"), 2)), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("a.png"), a) << "the sheet loaded first keeps the name";
    // Still 1: neither the two aliases nor the rejected duplicate adds to the count.
    EXPECT_EQ(cache()->count(), 1u);
}

TEST_F(SpriteFrameCache, ASheetIsParsedOnceUntilItIsRemoved) {
    writePng("ui.png");
    roots_.bundle.write("ui.plist", sheet(format2Frame("one"), 2));
    // The metadata names no texture, so the sheet's own name with a png extension is used, here
    // ui.png.
    cache()->addSpriteFramesWithFile("ui.plist");
    ASSERT_NE(cache()->spriteFrameByName("one"), nullptr);
    EXPECT_NE(cache()->spriteFrameByName("one")->getTexture(), nullptr);

    // The file changes on disk between the loads, so "two" can appear only if the sheet is really
    // parsed again.
    roots_.bundle.write("ui.plist", sheet(format2Frame("one") + format2Frame("two"), 2));
    cache()->addSpriteFramesWithFile("ui.plist");
    EXPECT_EQ(cache()->spriteFrameByName("two"), nullptr) << "a second load parses nothing";

    // Removing by file drops the frames and also the memory of having loaded the sheet, which lets
    // the next call read the new content.
    cache()->removeSpriteFramesFromFile("ui.plist");
    EXPECT_EQ(cache()->count(), 0u);
    cache()->addSpriteFramesWithFile("ui.plist");
    EXPECT_NE(cache()->spriteFrameByName("two"), nullptr);
}

TEST_F(SpriteFrameCache, TextureNamesFollowTheSheet) {
    // "textureFileName" is relative to the sheet's folder.
    writePng("sheets/art/pic.png", 32, 16);
    roots_.bundle.write("sheets/a.plist", sheet(format2Frame("x"), 2, "art/pic.png"));
    cache()->addSpriteFramesWithFile("sheets/a.plist");
    ASSERT_NE(cache()->spriteFrameByName("x"), nullptr);
    // The image is 32 pixels wide, which identifies sheets/art/pic.png as the texture found.
    EXPECT_EQ(cache()->spriteFrameByName("x")->getTexture()->getPixelsWide(), 32u);

    // Without it, the last dot of the sheet's name counts.
    writePng("a.b/ui.png", 8, 8);
    // The folder name has a dot too: cutting at the first dot would lose the path, cutting at the
    // last gives a.b/ui.png.
    roots_.bundle.write("a.b/ui.plist", sheet(format2Frame("y"), -1));
    cache()->addSpriteFramesWithFile("a.b/ui.plist");
    ASSERT_NE(cache()->spriteFrameByName("y"), nullptr);
    EXPECT_FALSE(cache()->spriteFrameByName("y")->isRotated()) << "no metadata reads as format 0";
    EXPECT_EQ(cache()->spriteFrameByName("y")->getTexture()->getPixelsWide(), 8u);
}

TEST_F(SpriteFrameCache, ASheetWithoutItsTextureIsNotRemembered) {
    testsupport::LogCapture log;
    roots_.bundle.write("late.plist", sheet(format2Frame("z"), 2));
    cache()->addSpriteFramesWithFile("late.plist");
    EXPECT_EQ(cache()->spriteFrameByName("z"), nullptr);
    // Had the failed load been recorded, the second call below would return early and "z" would
    // stay missing after its image arrives.
    EXPECT_FALSE(cache()->isLoaded("late.plist"));
    writePng("late.png");
    cache()->addSpriteFramesWithFile("late.plist");
    EXPECT_NE(cache()->spriteFrameByName("z"), nullptr);
}

TEST_F(SpriteFrameCache, RemovingUnusedFramesForgetsTheLoadedSheets) {
    writePng("ui.png");
    roots_.bundle.write("ui.plist", sheet(format2Frame("one") + format2Frame("two"), 2));
    cache()->addSpriteFramesWithFile("ui.plist");
    CCSpriteFrame* one = cache()->spriteFrameByName("one");
    CCSpriteFrame* two = cache()->spriteFrameByName("two");
    // A frame counts as used while someone besides the cache holds a reference, so these two
    // retains protect both frames from the first sweep.
    one->retain();
    two->retain();
    cache()->removeUnusedSpriteFrames();
    EXPECT_TRUE(cache()->isLoaded("ui.plist")) << "nothing was removed";
    two->release();
    cache()->removeUnusedSpriteFrames();
    EXPECT_EQ(cache()->spriteFrameByName("two"), nullptr);
    EXPECT_EQ(cache()->spriteFrameByName("one"), one);
    // With "two" gone the sheet is no longer complete in the cache, so it must count as not
    // loaded; otherwise a later load would skip it and "two" could not come back.
    EXPECT_FALSE(cache()->isLoaded("ui.plist"));
    one->release();
}

TEST_F(SpriteFrameCache, MalformedSheetsAddNothing) {
    testsupport::LogCapture log;
    const std::string bad[] = {
        "<plist><dict><key>metadata</key><dict/></dict></plist>",  // no frames
        sheet(format2Frame("q"), 7),                               // unknown format
        "<plist><dict><key>frames</key><array/></dict></plist>",   // frames not a dictionary
        sheet("<key>q</key><string>not a dictionary</string>", 2),
    };
    for (const std::string& xml : bad) cache()->addSpriteFramesWithDictionary(parse(xml), nullptr);
    EXPECT_EQ(cache()->count(), 0u);
    // The sheet itself is valid, but it names no texture and its file name has no extension from
    // which to derive one.
    roots_.bundle.write("noext", sheet(format2Frame("q"), 2));
    cache()->addSpriteFramesWithFile("noext");
    cache()->addSpriteFramesWithFile("missing.plist");
    EXPECT_EQ(cache()->count(), 0u);
}

TEST_F(SpriteFrameCache, SpritesAreMadeFromFrameNames) {
    writePng("ui.png");
    roots_.bundle.write("ui.plist", sheet(format2Frame("one"), 2));
    cache()->addSpriteFramesWithFile("ui.plist");
    engine::CCSprite* sprite = engine::CCSprite::createWithSpriteFrameName("one");
    ASSERT_NE(sprite, nullptr);
    // The sprite must show the cached frame and take over its rotation as well as its rectangle.
    EXPECT_TRUE(sprite->isFrameDisplayed(cache()->spriteFrameByName("one")));
    EXPECT_TRUE(sprite->isTextureRectRotated());
    EXPECT_EQ(engine::CCSprite::createWithSpriteFrameName("nope"), nullptr);
}
