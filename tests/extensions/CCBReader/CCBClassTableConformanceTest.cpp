// The compiler's class table against the real loaders: every property of
// every class is fed through a reader over the default loader library, and
// what the loader does with it (applies it, keeps it as a custom property,
// logs it as unexpected, drops it) must be what the table says. So a
// property the table lets through is one the loader takes, and one the
// loader ignores is refused.

#include "CCBClassTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CCBTestKit.h"
#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBKeyframe.h"
#include "CCBReader/CCBValue.h"
#include "CCBReader/ccColor3BWapper.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCDictionary.h"
#include "sprite_nodes/CCSprite.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "support/LogCapture.h"

namespace {

using namespace ccbtest;
using engine::CCNode;
using engine::extension::CCBReader;
using engine::extension::CCBValue;
using engine::extension::CCNodeLoaderLibrary;

enum class Outcome { kApplied, kCustom, kUnexpected, kReadFailed };

const char* outcomeName(Outcome o) {
    switch (o) {
        case Outcome::kApplied: return "applied or dropped without a word";
        case Outcome::kCustom: return "kept as a custom property";
        case Outcome::kUnexpected: return "logged as unexpected";
        default: return "read failed";
    }
}

class CCBClassTableConformance : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        owner = new RecordingOwner();
    }
    void TearDown() override {
        owner->release();
        ReaderTest::TearDown();
    }

    /// A value the loaders accept for the type: bound handlers for the
    /// callback types, the low end of a listed range, else zeros and "".
    static std::vector<ccb::Field> valueFor(int type, const ccb::PropertySpec* spec) {
        if (type == ccb::kBlock) return {ccb::Field{0, "onTap"}, ccb::Field{ccb::kTargetOwner, ""}};
        if (type == ccb::kBlockCCControl)
            return {ccb::Field{0, "onControl"}, ccb::Field{ccb::kTargetOwner, ""}, ccb::Field{32, ""}};
        std::vector<ccb::Field> fields(std::char_traits<char>::length(ccb::valueLayout(type)));
        if (spec && spec->bounded) fields[0].number = spec->min;
        return fields;
    }

    /// Reads a document whose root's only child is a `className` node with
    /// the one property, through a fresh default library.
    Outcome probe(const char* className, const std::string& name, int type, const ccb::PropertySpec* spec) {
        engine::CCPoolManager::sharedPoolManager()->push();
        CCNodeLoaderLibrary* fresh = CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
        ccb::Document document;
        document.root.className = "CCNode";
        document.root.properties.push_back(ccb::numberProperty(ccb::kSize, "contentSize", {480, 320}));
        ccb::Node child;
        child.className = className;
        ccb::Property property;
        property.name = name;
        property.type = type;
        property.value = valueFor(type, spec);
        child.properties.push_back(property);
        document.root.children.push_back(child);

        Outcome outcome = Outcome::kApplied;
        {
            testsupport::LogCapture log;
            auto* r = new CCBReader(fresh, owner, owner, nullptr);
            r->autorelease();
            CCNode* root = r->readNodeGraphFromData(dataOf(ccb::encode(document)), owner, engine::CCSize(480, 320));
            if (!root) {
                outcome = Outcome::kReadFailed;
            } else if (log.contains("Unexpected property: '" + name + "'")) {
                outcome = Outcome::kUnexpected;
            } else if (fresh->getCCNodeLoader(className)->getCustomProperties()->objectForKey(name)) {
                outcome = Outcome::kCustom;
            }
            if (root) root->cleanup();
        }
        engine::CCPoolManager::sharedPoolManager()->pop();
        return outcome;
    }

    RecordingOwner* owner = nullptr;
};

TEST_F(CCBClassTableConformance, EveryClassTakesWhatTheTableListsAndNothingItRefuses) {
    // Every (name, type) any class lists or drops, and a made-up name of every type.
    std::set<std::pair<std::string, int>> probes;
    for (const ccb::ClassSpec& c : ccb::classTable()) {
        for (const ccb::PropertySpec& s : c.properties) probes.emplace(s.name, s.type);
        for (const ccb::PropertySpec& s : c.dropped) probes.emplace(s.name, s.type);
    }
    for (int type = 0; type < ccb::kPropTypeCount; ++type) probes.emplace("notAPropertyName", type);

    for (const ccb::ClassSpec& c : ccb::classTable()) {
        ASSERT_NE(library->getCCNodeLoader(c.name), nullptr) << c.name << " has no loader in the default library";
        for (const auto& [name, type] : probes) {
            const ccb::PropertyLookup lookup = ccb::lookupProperty(c, name, type);
            const Outcome got = probe(c.name, name, type, lookup.spec);
            const std::string what = std::string(c.name) + " " + ccb::propTypeName(type) + " '" + name + "': " +
                                     outcomeName(got);
            switch (lookup.use) {
                case ccb::PropertyUse::kByName:
                    EXPECT_TRUE(got == Outcome::kApplied ||
                                (got == Outcome::kCustom && name == "soundFile"))  // applied and kept
                        << what << ", but the table lists it";
                    break;
                case ccb::PropertyUse::kCustom:
                    EXPECT_EQ(got, Outcome::kCustom) << what << ", but the table takes it as custom";
                    break;
                case ccb::PropertyUse::kDropped:
                    EXPECT_EQ(got, Outcome::kApplied) << what << ", but the table says the loader drops it";
                    break;
                case ccb::PropertyUse::kWrongType:
                    // Refused as a type mistake; the loader keeps it as custom or logs it.
                    EXPECT_TRUE(got == Outcome::kCustom || got == Outcome::kUnexpected)
                        << what << ", but the table refuses it";
                    break;
                case ccb::PropertyUse::kUnknown:
                    EXPECT_EQ(got, Outcome::kUnexpected) << what << ", but the table refuses it";
                    break;
            }
        }
    }
}

TEST_F(CCBClassTableConformance, ListedRangesAreTakenAtBothEnds) {
    for (const ccb::ClassSpec& c : ccb::classTable()) {
        for (const ccb::PropertySpec& s : c.properties) {
            if (!s.bounded || s.max == INT32_MAX) continue;
            for (const int32_t value : {s.min, s.max}) {
                ccb::PropertySpec at = s;
                at.min = value;
                EXPECT_EQ(probe(c.name, s.name, s.type, &at), Outcome::kApplied) << c.name << " " << s.name << " " << value;
            }
        }
    }
}

/// A keyframe value of the type, as the reader makes it.
engine::CCObject* keyframeValue(int type) {
    switch (type) {
        case ccb::kPosition:
        case ccb::kScaleLock:
        case ccb::kFloatXY: return engine::CCArray::create(CCBValue::create(2.0f), CCBValue::create(3.0f), nullptr);
        case ccb::kDegrees: return CCBValue::create(45.0f);
        case ccb::kCheck: return CCBValue::create(true);
        case ccb::kByte: return CCBValue::create(static_cast<unsigned char>(128));
        case ccb::kColor3: return engine::extension::ccColor3BWapper::create(engine::ccColor3B{1, 2, 3});
        default: {
            auto* frame = new engine::CCSpriteFrame();
            frame->autorelease();
            return frame;
        }
    }
}

TEST_F(CCBClassTableConformance, TheTimelinePlayerAnimatesWhatTheTableListsAndNothingElse) {
    const int keyframeTypes[] = {ccb::kPosition, ccb::kScaleLock, ccb::kFloatXY, ccb::kDegrees,
                                 ccb::kCheck,    ccb::kByte,      ccb::kColor3,  ccb::kSpriteFrame};
    // Every name a loader takes, and one no loader takes.
    std::set<std::string> names{"notAPropertyName"};
    for (const ccb::ClassSpec& c : ccb::classTable())
        for (const ccb::PropertySpec& s : c.properties) names.insert(s.name);
    for (const ccb::AnimatedSpec& s : ccb::animatedTable()) names.insert(s.name);
    auto* player = engine::extension::CCBAnimationManager::create();
    auto* sprite = engine::CCSprite::create();
    for (const std::string& name : names) {
        for (const int type : keyframeTypes) {
            const ccb::AnimatedSpec* listed = nullptr;
            bool nameListed = false;
            for (const ccb::AnimatedSpec& s : ccb::animatedTable()) {
                nameListed = nameListed || name == s.name;
                if (name == s.name && type == s.type) listed = &s;
            }
            auto* keyframe = engine::extension::CCBKeyframe::create();
            keyframe->setTime(1);
            keyframe->setValue(keyframeValue(type));
            testsupport::LogCapture log;
            const bool made = player->getAction(nullptr, keyframe, name.c_str(), sprite) != nullptr;
            const std::string what = name + " " + ccb::propTypeName(type);
            if (listed) {
                EXPECT_TRUE(made) << what << " is listed but makes no action";
            } else if (!nameListed) {
                EXPECT_FALSE(made) << what << " makes an action but is not listed";
                EXPECT_TRUE(log.contains("Failed to create animation")) << what;
            }
            // A listed name with another type is refused as a type mistake;
            // the player may or may not make something of it.
        }
    }
}

TEST_F(CCBClassTableConformance, TheCompilersNestingLimitIsTheReaders) {
    auto nested = [](int levels) {
        std::string json = R"({"root": )";
        for (int i = 1; i < levels; ++i) json += R"({"children": [)";
        json += "{}";
        for (int i = 1; i < levels; ++i) json += "]}";
        return json + "}";
    };
    ccb::Document document;
    std::string error;
    ASSERT_TRUE(ccb::compileJson(nested(ccb::kMaxNodeDepth), document, &error)) << error;
    EXPECT_NE(read(ccb::encode(document)), nullptr);

    ccb::Document refused;
    EXPECT_FALSE(ccb::compileJson(nested(ccb::kMaxNodeDepth + 1), refused, &error));
    // The same depth written without the compiler is refused by the reader.
    ccb::Node* deepest = &document.root;
    while (!deepest->children.empty()) deepest = &deepest->children.back();
    deepest->children.emplace_back();
    testsupport::LogCapture log;
    EXPECT_EQ(read(ccb::encode(document)), nullptr);
    EXPECT_TRUE(log.contains("nested too deeply"));
}

}  // namespace
