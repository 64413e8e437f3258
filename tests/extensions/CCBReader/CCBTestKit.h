#pragma once
// Shared by the UI-document reader tests: documents compiled from their JSON
// form, a reader over a fresh default loader library, an owner that records
// what the document binds to it, and a probe loader that reads raw primitives
// in place of a properties block.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CCBDocument.h"
#include "CCBJson.h"
#include "CCBReader/CCBMemberVariableAssigner.h"
#include "CCBReader/CCBReader.h"
#include "CCBReader/CCBSelectorResolver.h"
#include "CCBReader/CCData.h"
#include "CCBReader/CCNodeLoader.h"
#include "CCBReader/CCNodeLoaderLibrary.h"
#include "CCBReader/CCNodeLoaderListener.h"
#include "CCDirector.h"
#include "CCScheduler.h"
#include "base_nodes/CCNode.h"
#include "cocoa/CCPoolManager.h"

namespace ccbtest {

/// The binary form of a JSON document; fails the test on a JSON error.
inline std::vector<uint8_t> compile(const std::string& json) {
    ccb::Document document;
    std::string error;
    EXPECT_TRUE(ccb::documentFromJson(json, document, &error)) << error;
    return ccb::encode(document);
}

/// An autoreleased data object over the bytes.
inline engine::extension::CCData* dataOf(const std::vector<uint8_t>& bytes) {
    auto* data = new engine::extension::CCData(bytes.data(), bytes.size());
    data->autorelease();
    return data;
}

/// Binding interfaces recorded as "member:<name>", "custom:<name>" and the
/// calls of the handlers it resolves ("tap", "control", "callback",
/// "completed").
class RecordingOwner : public engine::CCObject,
                       public engine::extension::CCBMemberVariableAssigner,
                       public engine::extension::CCBSelectorResolver {
public:
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* memberName,
                                   engine::CCNode* node) override {
        log.push_back(std::string("member:") + memberName);
        members.push_back(node);
        targets.push_back(target);
        return acceptMembers;
    }
    bool onAssignCCBCustomProperty(engine::CCObject* target, const char* memberName,
                                   engine::extension::CCBValue* value) override {
        log.push_back(std::string("custom:") + memberName);
        return true;
    }
    engine::CallFuncOSelector onResolveCCBCCMenuItemSelector(engine::CCObject*, const char* name) override {
        if (std::string(name) == "onTap") return static_cast<engine::CallFuncOSelector>(&RecordingOwner::onTap);
        return nullptr;
    }
    engine::CallFuncNSelector onResolveCCBCCCallFuncSelector(engine::CCObject*, const char* name) override {
        if (std::string(name) == "onCallback")
            return static_cast<engine::CallFuncNSelector>(&RecordingOwner::onCallback);
        return nullptr;
    }
    engine::ControlSelector onResolveCCBCCControlSelector(engine::CCObject*, const char* name) override {
        if (std::string(name) == "onControl")
            return static_cast<engine::ControlSelector>(&RecordingOwner::onControl);
        return nullptr;
    }

    void onTap(engine::CCObject* sender) { log.push_back("tap"); }
    void onCallback(engine::CCNode* node) { log.push_back("callback"); }
    void onControl(engine::CCObject*, unsigned int) { log.push_back("control"); }
    void onCompleted() { log.push_back("completed"); }

    std::vector<std::string> log;
    std::vector<engine::CCNode*> members;
    std::vector<engine::CCObject*> targets;
    bool acceptMembers = true;
};

/// Reads primitives of its own choosing in place of a properties block.
class ProbeLoader : public engine::extension::CCNodeLoader {
public:
    static ProbeLoader* loader() {
        auto* probe = new ProbeLoader();
        probe->autorelease();
        return probe;
    }
    void parseProperties(engine::CCNode*, engine::CCNode*, engine::extension::CCBReader* reader) override {
        if (read) read(reader);
    }
    std::function<void(engine::extension::CCBReader*)> read;
};

/// A document whose root is a "Probe" node and whose properties block is
/// `payload`, as raw bytes; `strings` go into the string cache after "Probe".
inline std::vector<uint8_t> probeDocument(const std::vector<uint8_t>& payload,
                                          const std::vector<std::string>& strings = {}) {
    std::vector<uint8_t> out = {'i', 'b', 'c', 'c', 0x0C, 0x00};
    const std::size_t count = strings.size() + 1;
    EXPECT_LT(count, 8u);
    const uint8_t counts[] = {0x01, 0x02, 0x06, 0x04, 0x14, 0x0C, 0x1C, 0x08};  // unsigned 0..7
    out.push_back(counts[count]);
    auto addString = [&](const std::string& s) {
        out.push_back(static_cast<uint8_t>(s.size() >> 8));
        out.push_back(static_cast<uint8_t>(s.size() & 0xFF));
        out.insert(out.end(), s.begin(), s.end());
    };
    addString("Probe");
    for (const std::string& s : strings) addString(s);
    // No timelines, auto-play -1, root: class 0, member type 0, no animations.
    out.insert(out.end(), {0x01, 0x02, 0x01, 0x01, 0x01});
    out.insert(out.end(), payload.begin(), payload.end());
    out.push_back(0x01);  // no children
    return out;
}

/// Director, pools and file roots as the reader needs them. Tests build a
/// reader over a fresh default library with reader().
class ReaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        madeDirector_ = !engine::CCDirector::hasSharedDirector();
        engine::CCDirector::sharedDirector();
    }
    /// The director goes with the suite that made it, so later tests run in
    /// the same process start without one.
    static void TearDownTestSuite() {
        if (madeDirector_ && engine::CCDirector::hasSharedDirector()) {
            engine::CCDirector::sharedDirector()->end();
            engine::CCDirector::sharedDirector()->mainLoop();
        }
    }

    void SetUp() override {
        library = engine::extension::CCNodeLoaderLibrary::newDefaultCCNodeLoaderLibrary();
        library->retain();
    }
    void TearDown() override {
        // A root with running timelines and its action manager hold each
        // other (the manager retains targets, nodes retain their manager):
        // clean every root up as a scene does when it removes a window.
        for (engine::CCNode* root : roots_) {
            root->cleanup();
            root->release();
        }
        library->release();
        engine::CCPoolManager::sharedPoolManager()->pop();
    }

    /// Keeps the root until the test ends, then cleans it up; answers it.
    engine::CCNode* keep(engine::CCNode* root) {
        if (root) {
            root->retain();
            roots_.push_back(root);
        }
        return root;
    }

    /// An autoreleased reader over `library` with the given fallbacks.
    engine::extension::CCBReader* reader(engine::extension::CCBMemberVariableAssigner* assigner = nullptr,
                                         engine::extension::CCBSelectorResolver* resolver = nullptr,
                                         engine::extension::CCNodeLoaderListener* listener = nullptr) {
        auto* r = new engine::extension::CCBReader(library, assigner, resolver, listener);
        r->autorelease();
        return r;
    }

    /// Reads the bytes with the owner into a 480x320 area.
    engine::CCNode* read(const std::vector<uint8_t>& bytes, engine::CCObject* owner = nullptr,
                         engine::extension::CCBReader* with = nullptr) {
        engine::extension::CCBReader* r = with ? with : reader();
        return keep(r->readNodeGraphFromData(dataOf(bytes), owner, engine::CCSize(480, 320)));
    }

    /// Steps the director's scheduler (and so the action manager).
    static void tick(float dt, int times = 1) {
        for (int i = 0; i < times; ++i) engine::CCDirector::sharedDirector()->getScheduler()->update(dt);
    }

    engine::extension::CCNodeLoaderLibrary* library = nullptr;

private:
    static inline bool madeDirector_ = false;
    std::vector<engine::CCNode*> roots_;
};

}  // namespace ccbtest
