// Reading documents into node trees: file names, member and callback binding
// to the owner, the layout hook, custom properties, nested documents, load
// notifications, auto-play and the failure cases of node records.

#include "CCBReader/CCBReader.h"

#include <gtest/gtest.h>

#include "CCBReader/CCBAnimationManager.h"
#include "CCBReader/CCBFile.h"
#include "CCBReader/CCBSequence.h"
#include "CCBReader/CCBValue.h"
#include "CCBTestKit.h"
#include "cocoa/CCArray.h"
#include "platform/CCFileUtils.h"
#include "platform/linux/CCFileUtilsLinux.h"
#include "support/LogCapture.h"
#include "support/TempDirs.h"

namespace {

using engine::CCNode;
using engine::extension::CCBAnimationManager;
using engine::extension::CCBReader;
using namespace ccbtest;

/// A node that hears its own load notification and remembers what it got.
class ListeningNode : public engine::CCNode,
                      public engine::extension::CCNodeLoaderListener,
                      public engine::extension::CCBMemberVariableAssigner {
public:
    // Logs the node's own tag, not the argument's. The tag is itself a document property, so a
    // right number also shows that properties were set before the notification.
    void onNodeLoaded(CCNode* node, engine::extension::CCNodeLoader*) override {
        if (order) order->push_back("loaded:" + std::to_string(getTag()));
    }
    // Refuses every member, which lets a test watch the reader move on to its fallback assigner
    // with this node as the target.
    bool onAssignCCBMemberVariable(engine::CCObject*, const char*, CCNode*) override { return false; }
    // Records the offer as "custom:name=value" in the same list as the load notification, so the
    // order of the two can be checked.
    bool onAssignCCBCustomProperty(engine::CCObject*, const char* name,
                                   engine::extension::CCBValue* value) override {
        if (order) order->push_back(std::string("custom:") + name + "=" + std::to_string(value->getIntValue()));
        return claimCustom;
    }
    // Static because the loader creates these nodes in the middle of a read, leaving a test no
    // chance to hand each one a list. It points at a vector local to the test and has to be
    // cleared before that test's fixture is reused.
    static std::vector<std::string>* order;
    bool claimCustom = true;
};
std::vector<std::string>* ListeningNode::order = nullptr;

class ListeningNodeLoader : public engine::extension::CCNodeLoader {
public:
    static ListeningNodeLoader* loader() {
        auto* l = new ListeningNodeLoader();
        l->autorelease();
        return l;
    }

protected:
    // Follows the create pattern of the engine: the node is returned with its one reference in the
    // autorelease pool, and the tree has to retain it.
    CCNode* createCCNode(CCNode*, CCBReader*) override {
        auto* node = new ListeningNode();
        node->init();
        node->autorelease();
        return node;
    }
};

/// Records the hook's calls into the shared log.
std::vector<std::string>* g_hookLog = nullptr;
// A plain function has no state of its own, so it writes through the global list pointer, and does
// nothing while that is null.
int recordHook(CCNode*, const char* name) {
    if (g_hookLog) g_hookLog->push_back(std::string("hook:") + name);
    return 0;
}

// Gives each test its own resource directory, a loader library that also knows "Listening", and an
// owner that logs what it is offered.
class CCBReaderTest : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        engine::CCFileUtilsLinux::setResourceRoots(roots.bundle.path(), roots.writable.path());
        // The lookup state is dropped after the roots change, so names resolve against this test's
        // directory.
        engine::CCFileUtils::purgeFileUtils();
        library->registerCCNodeLoader("Listening", ListeningNodeLoader::loader());
        owner = new RecordingOwner();
    }
    // The hook and the two list pointers outlive a test, while the lists they lead to are locals
    // of the test body. They are cleared first, so nothing can write to a list that is gone. The
    // roots are reset before the base fixture is taken down.
    void TearDown() override {
        CCBReader::setMemberLayoutHook(nullptr);
        g_hookLog = nullptr;
        ListeningNode::order = nullptr;
        owner->release();
        engine::CCFileUtils::purgeFileUtils();
        engine::CCFileUtilsLinux::setResourceRoots("", "");
        ReaderTest::TearDown();
    }
    // Compiles the JSON to the binary form and stores it under the bundle root, from where the
    // reader opens it by name.
    void writeDocument(const std::string& name, const std::string& json) {
        const std::vector<uint8_t> bytes = compile(json);
        roots.bundle.write(name, std::string(bytes.begin(), bytes.end()));
    }

    testsupport::ResourceRoots roots;
    RecordingOwner* owner = nullptr;
};

// The name with and without ".ccbi" must reach the same file, so the extension is added when
// absent and not doubled when present. Empty, null and missing names all give a null root.
TEST_F(CCBReaderTest, FileNameGetsTheExtensionOnce) {
    writeDocument("ccbfiles/gui_main_loading.ccbi", R"({"root": {"class": "CCNode"}})");
    EXPECT_NE(keep(reader()->readNodeGraphFromFile("ccbfiles/gui_main_loading")), nullptr);
    EXPECT_NE(keep(reader()->readNodeGraphFromFile("ccbfiles/gui_main_loading.ccbi")), nullptr);
    EXPECT_EQ(keep(reader()->readNodeGraphFromFile("")), nullptr);
    EXPECT_EQ(keep(reader()->readNodeGraphFromFile(nullptr)), nullptr);
    testsupport::LogCapture log;
    EXPECT_EQ(keep(reader()->readNodeGraphFromFile("ccbfiles/missing")), nullptr);
}

TEST_F(CCBReaderTest, ADocumentIsReadFromItsFileOnceUntilTheCachesArePurged) {
    // The width is the one thing that differs between versions of the file, so the size of the
    // root tells which version was read.
    const auto sized = [](int width) {
        return R"({"root": {"class": "CCNode", "properties": [{"name": "contentSize", "type": "Size", "value": [)" +
               std::to_string(width) + R"(, 10]}]}})";
    };
    writeDocument("window.ccbi", sized(30));
    CCNode* first = keep(reader()->readNodeGraphFromFile("window"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getContentSize().width, 30.0f);

    // The window opens again from the bytes already read, not the file.
    writeDocument("window.ccbi", sized(50));
    CCNode* again = keep(reader()->readNodeGraphFromFile("window"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getContentSize().width, 30.0f);

    // A memory warning lets the bytes go; the next read takes the file anew.
    engine::CCDirector::sharedDirector()->purgeCachedData();
    CCNode* afterPurge = keep(reader()->readNodeGraphFromFile("window"));
    ASSERT_NE(afterPurge, nullptr);
    EXPECT_EQ(afterPurge->getContentSize().width, 50.0f);
}

// Binding goes depth first with a parent before its children: the root, m_pA, the node inside
// m_pA, then the second child. The name m_pSame occurs twice, and both nodes are delivered rather
// than the later one replacing the earlier.
TEST_F(CCBReaderTest, MembersBindToTheOwnerInDocumentOrderAfterTheLayoutHook) {
    std::vector<std::string> log;
    g_hookLog = &log;
    CCBReader::setMemberLayoutHook(recordHook);
    CCNode* root = read(compile(R"({"root": {"class": "CCNode", "member": "m_pRoot", "children": [
        {"class": "CCNode", "member": "m_pA", "children": [{"class": "CCNode", "member": "m_pSame"}]},
        {"class": "CCNode", "member": "m_pSame"}]}})"),
                        owner);
    ASSERT_NE(root, nullptr);
    // The owner's entries are put after the hook's, so the first four entries of the joined list
    // are the hook's and can be compared by themselves.
    log.insert(log.end(), owner->log.begin(), owner->log.end());
    // The hook runs for every member as it is bound; the owner hears them in the same order.
    EXPECT_EQ(owner->log, (std::vector<std::string>{"member:m_pRoot", "member:m_pA", "member:m_pSame", "member:m_pSame"}));
    ASSERT_EQ(owner->members.size(), 4u);
    EXPECT_EQ(owner->members[0], root);
    // Entry 3 is the root's second child, so of the two nodes called m_pSame the nested one came
    // first.
    EXPECT_EQ(owner->members[3], root->getChildren()->objectAtIndex(1));
    EXPECT_EQ(owner->targets[0], owner);
    EXPECT_EQ(std::vector<std::string>(log.begin(), log.begin() + 4),
              (std::vector<std::string>{"hook:m_pRoot", "hook:m_pA", "hook:m_pSame", "hook:m_pSame"}));
}

// The test above keeps two separate lists and cannot show how the calls alternate. Here hook and
// assigner write to one list.
TEST_F(CCBReaderTest, HookComesBeforeTheAssignerForEachMember) {
    std::vector<std::string> log;
    g_hookLog = &log;
    CCBReader::setMemberLayoutHook(recordHook);
    owner->log.clear();
    // Overrides just the member callback, to write into the hook's list in place of the owner's
    // own. Returning true claims the member, so no fallback is involved.
    struct Interleaving : RecordingOwner {
        bool onAssignCCBMemberVariable(engine::CCObject* t, const char* n, CCNode* node) override {
            if (g_hookLog) g_hookLog->push_back(std::string("member:") + n);
            return true;
        }
    };
    auto* interleaving = new Interleaving();
    ASSERT_NE(read(compile(R"({"root": {"class": "CCNode", "member": "m_pRoot",
        "children": [{"class": "CCNode", "member": "scale9sprite_bg"}]}})"),
                   interleaving),
              nullptr);
    // The read is over, so the reference from new can be given up here.
    interleaving->release();
    EXPECT_EQ(log, (std::vector<std::string>{"hook:m_pRoot", "member:m_pRoot", "hook:scale9sprite_bg",
                                             "member:scale9sprite_bg"}));
}

// A member aimed at the owner is dropped when the owner is null. The fallback assigner is not
// asked either, even though the reader was made with one.
TEST_F(CCBReaderTest, MemberWithoutOwnerBindsNothingAndCallsNoHook) {
    std::vector<std::string> log;
    g_hookLog = &log;
    CCBReader::setMemberLayoutHook(recordHook);
    RecordingOwner fallback;
    ASSERT_NE(read(compile(R"({"root": {"class": "CCNode", "member": "m_pRoot"}})"), nullptr, reader(&fallback)),
              nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(fallback.log.empty());
}

// The hook depends on there being an owner, not on the owner being able to take members, so a bare
// object is enough to trigger it.
TEST_F(CCBReaderTest, OwnerThatIsNoAssignerStillGetsTheHook) {
    std::vector<std::string> log;
    g_hookLog = &log;
    CCBReader::setMemberLayoutHook(recordHook);
    engine::CCObject* plain = new engine::CCObject();
    ASSERT_NE(read(compile(R"({"root": {"class": "CCNode", "member": "m_pRoot"}})"), plain), nullptr);
    plain->release();
    EXPECT_EQ(log, std::vector<std::string>{"hook:m_pRoot"});
}

// The owner is asked first and says no, then the fallback is offered the same member. The target
// it is told remains the owner, not the fallback itself.
TEST_F(CCBReaderTest, RefusedMemberGoesToTheFallbackWithTheOwnerAsTarget) {
    owner->acceptMembers = false;
    RecordingOwner fallback;
    ASSERT_NE(read(compile(R"({"root": {"class": "CCNode", "member": "m_pRoot"}})"), owner, reader(&fallback)),
              nullptr);
    EXPECT_EQ(owner->log, std::vector<std::string>{"member:m_pRoot"});
    EXPECT_EQ(fallback.log, std::vector<std::string>{"member:m_pRoot"});
    ASSERT_EQ(fallback.targets.size(), 1u);
    EXPECT_EQ(fallback.targets[0], owner);
}

// With "memberTarget": "root" the child binds to the document's root node in place of the owner,
// whose log must stay empty.
TEST_F(CCBReaderTest, DocumentRootTargetBindsToTheRootNode) {
    std::vector<std::string> order;
    ListeningNode::order = &order;
    RecordingOwner fallback;
    CCNode* root = read(compile(R"({"root": {"class": "Listening",
        "children": [{"class": "CCNode", "member": "m_pChild", "memberTarget": "root"}]}})"),
                        owner, reader(&fallback));
    ASSERT_NE(root, nullptr);
    // The root refuses the member, so the fallback is asked with the root as target.
    ASSERT_EQ(fallback.targets.size(), 1u);
    EXPECT_EQ(fallback.targets[0], root);
    EXPECT_TRUE(owner->log.empty());
}

// Notifications run children before parents. Node 3 is inside 2, so the order is 3, 2, then its
// sibling 4, then the root 1. A listener can therefore count on its subtree being complete.
TEST_F(CCBReaderTest, RootListenerIsToldLastAfterItsDescendants) {
    std::vector<std::string> order;
    ListeningNode::order = &order;
    ASSERT_NE(read(compile(R"({"root": {"class": "Listening", "properties": [{"name": "tag", "type": "Integer", "value": 1}],
        "children": [{"class": "Listening", "properties": [{"name": "tag", "type": "Integer", "value": 2}],
                      "children": [{"class": "Listening", "properties": [{"name": "tag", "type": "Integer", "value": 3}]}]},
                     {"class": "Listening", "properties": [{"name": "tag", "type": "Integer", "value": 4}]}]}})")),
              nullptr);
    EXPECT_EQ(order, (std::vector<std::string>{"loaded:3", "loaded:2", "loaded:4", "loaded:1"}));
}

// Both nodes go through the single registered "Listening" loader, which collects custom properties
// and does not empty them between nodes. The second node has one of its own but hears two. Each
// node gets its offers before its load notification, and -1 is the tag of a node that was given
// none.
TEST_F(CCBReaderTest, CustomPropertiesAreOfferedToTheNodeFromTheLoadersDictionary) {
    std::vector<std::string> order;
    ListeningNode::order = &order;
    ASSERT_NE(read(compile(R"({"root": {"class": "CCNode", "children": [
        {"class": "Listening", "properties": [{"name": "level", "type": "Integer", "value": 3}]},
        {"class": "Listening", "properties": [{"name": "count", "type": "Integer", "value": 9}]}]}})")),
              nullptr);
    // The dictionary is the loader's: the second node is offered the first node's property too.
    EXPECT_EQ(order, (std::vector<std::string>{"custom:level=3", "loaded:-1", "custom:level=3", "custom:count=9",
                                               "loaded:-1"}));
}

// Size form 2 subtracts from the container: 480 - 20 = 460 and 320 - 20 = 300. The second rotation
// is marked for platform 2 and must be read past without effect, so the angle stays at 30 and not
// 99.
TEST_F(CCBReaderTest, TagAndBuiltInPropertiesApplyAndOtherPlatformsAreSkipped) {
    CCNode* root = read(compile(R"({"root": {"class": "CCNode", "properties": [
        {"name": "tag", "type": "Integer", "value": 42},
        {"name": "contentSize", "type": "Size", "value": [20, 20, 2]},
        {"name": "anchorPoint", "type": "Point", "value": [0.5, 0.25]},
        {"name": "scale", "type": "ScaleLock", "value": [0.5, 2, 1]},
        {"name": "rotation", "type": "Degrees", "value": 30},
        {"name": "skew", "type": "FloatXY", "value": [5, 6]},
        {"name": "visible", "type": "Check", "value": false},
        {"name": "rotation", "type": "Degrees", "value": 99, "platform": 2}]}})"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getTag(), 42);
    EXPECT_EQ(root->getContentSize().width, 460.0f);
    EXPECT_EQ(root->getContentSize().height, 300.0f);
    EXPECT_EQ(root->getAnchorPoint().y, 0.25f);
    EXPECT_EQ(root->getScaleX(), 0.5f);
    EXPECT_EQ(root->getScaleY(), 2.0f);
    EXPECT_EQ(root->getRotation(), 30.0f);
    EXPECT_EQ(root->getSkewY(), 6.0f);
    EXPECT_FALSE(root->isVisible());
}

// Form 1 measures y from the top, so 20 becomes 320 - 20 = 300. Form 4 is in percent: 50 percent
// of 200x100 is (100, 50). The child's result depends on the root's size being set before its
// children are read.
TEST_F(CCBReaderTest, PositionIsRelativeToTheParentsContentSize) {
    CCNode* root = read(compile(R"({"root": {"class": "CCNode",
        "properties": [{"name": "position", "type": "Position", "value": [10, 20, 1]},
                       {"name": "contentSize", "type": "Size", "value": [200, 100]}],
        "children": [{"class": "CCNode", "properties": [{"name": "position", "type": "Position", "value": [50, 50, 4]}]}]}})"));
    ASSERT_NE(root, nullptr);
    // The root's container is the 480x320 area it was read into; the child's is the root.
    EXPECT_EQ(root->getPosition().x, 10.0f);
    EXPECT_EQ(root->getPosition().y, 300.0f);
    auto* child = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
    EXPECT_EQ(child->getPosition().x, 100.0f);
    EXPECT_EQ(child->getPosition().y, 50.0f);
}

// The type is known, so the value can be read and dropped, and the rest of the document still
// loads. Compare the next test, where the type is unknown.
TEST_F(CCBReaderTest, UnknownPropertyNameIsLoggedAndChangesNothing) {
    testsupport::LogCapture log;
    CCNode* root = read(compile(R"({"root": {"class": "CCNode",
        "properties": [{"name": "wobble", "type": "Degrees", "value": 30}]}})"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getRotation(), 0.0f);
    EXPECT_TRUE(log.contains("Unexpected property: 'wobble'!"));
}

// The type decides how many bytes a value takes. With an unknown one the reader cannot find the
// next field, so it gives up the whole document. The document is built directly here to carry the
// type number 30.
TEST_F(CCBReaderTest, UnknownPropertyTypeLogsAndRejectsTheDocument) {
    ccb::Document document;
    document.root.properties.push_back(ccb::numberProperty(30, "mystery", {}));
    testsupport::LogCapture log;
    EXPECT_EQ(read(ccb::encode(document)), nullptr);
    EXPECT_TRUE(log.contains("Unexpected property type: '30'!"));
}

// The root's member was bound before its children were read, so the owner has already heard of
// m_pRoot although the read returns null. Nothing after the unknown class is bound. An owner must
// not use members from a read that failed.
TEST_F(CCBReaderTest, ClassWithoutLoaderStopsTheRead) {
    testsupport::LogCapture log;
    EXPECT_EQ(read(compile(R"({"root": {"class": "CCNode", "member": "m_pRoot",
        "children": [{"class": "CCMystery"}, {"class": "CCNode", "member": "m_pAfter"}]}})"),
                   owner),
              nullptr);
    EXPECT_TRUE(log.contains("no corresponding node loader for CCMystery"));
    EXPECT_EQ(owner->log, std::vector<std::string>{"member:m_pRoot"});
}

// Three cases: a missing image without a sheet, a missing frame of a missing sheet, and a sheet
// with an empty frame name. The first two are logged and the third is silent; none rejects the
// document.
TEST_F(CCBReaderTest, MissingFramesAreLoggedButAnEmptyFrameNameIsNot) {
    testsupport::LogCapture log;
    ASSERT_NE(read(compile(R"({"root": {"class": "CCNode",
        "properties": [{"name": "displayFrame", "type": "SpriteFrame", "value": ["", "missing.png"]},
                       {"name": "displayFrame", "type": "SpriteFrame", "value": ["ui/none.plist", "ok.png"]},
                       {"name": "displayFrame", "type": "SpriteFrame", "value": ["ui/none.plist", ""]}]}})")),
              nullptr);
    EXPECT_TRUE(log.contains("LoadSpriteError:,missing.png"));
    EXPECT_TRUE(log.contains("LoadSpriteError:ui/none.plist,ok.png"));
    // Whole lines are compared because the unwanted text is also the beginning of the expected
    // "ok.png" line, which a substring search would find.
    for (const std::string& line : log.lines()) EXPECT_NE(line, "Engine: LoadSpriteError:ui/none.plist,");
}

TEST_F(CCBReaderTest, AutoPlayTimelineRunsBeforeTheReadReturns) {
    // The %s takes either a timeline id or null, so the two halves of the test differ in nothing
    // but auto-play.
    const char* json = R"({"autoPlay": %s, "timelines": [{"name": "a", "id": 0, "duration": 1},
        {"name": "b", "id": 1, "duration": 1}, {"name": "c", "id": 2, "duration": 1}],
        "root": {"class": "CCNode"}})";
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, json, "2");
    CCNode* root = read(compile(buffer));
    ASSERT_NE(root, nullptr);
    auto* player = static_cast<CCBAnimationManager*>(root->getUserObject());
    ASSERT_NE(player->getRunningSequence(), nullptr);
    // The timeline is picked by its id, 2, and is already running when the read returns, with no
    // frame in between.
    EXPECT_EQ(player->getRunningSequence()->getSequenceId(), 2);
    // Timelines without callback or sound keyframes have no channels.
    EXPECT_EQ(player->getSequence(0)->getCallbackChannel(), nullptr);
    EXPECT_EQ(player->getSequence(0)->getSoundChannel(), nullptr);

    std::snprintf(buffer, sizeof buffer, json, "null");
    root = read(compile(buffer));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(static_cast<CCBAnimationManager*>(root->getUserObject())->getRunningSequence(), nullptr);
}

// The placeholder's position, rotation, scale and tag move to the nested root, while the content
// size of 30 is the nested root's own. The placeholder's visible = false is not carried over.
TEST_F(CCBReaderTest, NestedRootTakesThePlaceholdersPlaceAndKeepsItsPlayer) {
    writeDocument("cells/item.ccbi", R"({"autoPlay": "idle", "timelines": [{"name": "idle", "duration": 2}],
        "root": {"class": "CCNode", "member": "m_pInner", "properties": [{"name": "contentSize", "type": "Size", "value": [30, 40]}]}})");
    writeDocument("main.ccbi", R"({"root": {"class": "CCNode", "properties": [{"name": "contentSize", "type": "Size", "value": [100, 100]}],
        "children": [{"class": "CCBFile", "member": "m_pCell", "properties": [
            {"name": "position", "type": "Position", "value": [5, 6]},
            {"name": "rotation", "type": "Degrees", "value": 45},
            {"name": "scale", "type": "ScaleLock", "value": [2, 2]},
            {"name": "tag", "type": "Integer", "value": 17},
            {"name": "visible", "type": "Check", "value": false},
            {"name": "ccbFile", "type": "CCBFile", "value": "cells/item.ccbi"}]}]}})");
    CCNode* root = keep(reader()->readNodeGraphFromFile("main", owner));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    auto* cell = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
    // The child in the tree must be the nested document's root and no longer the placeholder.
    EXPECT_EQ(dynamic_cast<engine::extension::CCBFile*>(cell), nullptr);
    EXPECT_EQ(cell->getContentSize().width, 30.0f);
    EXPECT_EQ(cell->getPosition().x, 5.0f);
    EXPECT_EQ(cell->getRotation(), 45.0f);
    EXPECT_EQ(cell->getScale(), 2.0f);
    EXPECT_EQ(cell->getTag(), 17);
    EXPECT_TRUE(cell->isVisible());
    // Both documents bind to the same owner; the nested one first.
    EXPECT_EQ(owner->log, (std::vector<std::string>{"member:m_pInner", "member:m_pCell"}));
    auto* player = dynamic_cast<CCBAnimationManager*>(cell->getUserObject());
    ASSERT_NE(player, nullptr);
    // Each document root has a player of its own, so "idle" runs on the cell without touching the
    // outer document's timelines.
    EXPECT_NE(player, root->getUserObject());
    ASSERT_NE(player->getRunningSequence(), nullptr);
    EXPECT_STREQ(player->getRunningSequence()->getName(), "idle");
}

// The nested document exposes just anchorPoint. The first cell leads with skew, which is not
// exposed and is dropped, so skew stays 0 while anchorPoint becomes (0, 1). The second leads with
// anchorPoint, which passes, and the skew after it is applied although it is not exposed.
TEST_F(CCBReaderTest, ExtraPropertiesOverrideWhatTheNestedDocumentExposes) {
    writeDocument("cell.ccbi", R"({"root": {"class": "CCNode",
        "extraProperties": [{"name": "anchorPoint", "type": "Point", "value": [0.5, 0.5]}]}})");
    // The first override is checked against the exposed names; the ones after
    // it reach the nested root unchecked.
    writeDocument("main.ccbi", R"({"root": {"class": "CCNode", "children": [
        {"class": "CCBFile", "properties": [{"name": "ccbFile", "type": "CCBFile", "value": "cell"}],
         "extraProperties": [{"name": "skew", "type": "FloatXY", "value": [5, 6]},
                             {"name": "anchorPoint", "type": "Point", "value": [0, 1]}]},
        {"class": "CCBFile", "properties": [{"name": "ccbFile", "type": "CCBFile", "value": "cell"}],
         "extraProperties": [{"name": "anchorPoint", "type": "Point", "value": [1, 0]},
                             {"name": "skew", "type": "FloatXY", "value": [7, 8]}]}]}})");
    CCNode* root = keep(reader()->readNodeGraphFromFile("main"));
    ASSERT_NE(root, nullptr);
    auto* first = static_cast<CCNode*>(root->getChildren()->objectAtIndex(0));
    auto* second = static_cast<CCNode*>(root->getChildren()->objectAtIndex(1));
    EXPECT_EQ(first->getSkewX(), 0.0f);
    EXPECT_EQ(first->getAnchorPoint().y, 1.0f);
    EXPECT_EQ(second->getAnchorPoint().x, 1.0f);
    EXPECT_EQ(second->getSkewY(), 8.0f);
    // The exposed-name lists are gone; each document root holds its player.
    EXPECT_NE(dynamic_cast<CCBAnimationManager*>(first->getUserObject()), nullptr);
    EXPECT_NE(dynamic_cast<CCBAnimationManager*>(root->getUserObject()), nullptr);
}

// A nested file that cannot be found is not fatal: the outer tree is returned and the empty
// placeholder stays as the child.
TEST_F(CCBReaderTest, MissingNestedDocumentKeepsThePlaceholder) {
    writeDocument("main.ccbi", R"({"root": {"class": "CCNode", "children": [{"class": "CCBFile",
        "properties": [{"name": "ccbFile", "type": "CCBFile", "value": "cells/none.ccbi"}]}]}})");
    testsupport::LogCapture log;
    CCNode* root = keep(reader()->readNodeGraphFromFile("main"));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<engine::extension::CCBFile*>(root->getChildren()->objectAtIndex(0)), nullptr);
}

// The cycle takes two files, a to b and back to a, so comparing a file with its direct parent
// would not find it. Unlike a missing nested file, a cycle makes the outermost read return null.
TEST_F(CCBReaderTest, DocumentThatIncludesItselfIsRejected) {
    writeDocument("a.ccbi", R"({"root": {"class": "CCNode", "children": [{"class": "CCBFile",
        "properties": [{"name": "ccbFile", "type": "CCBFile", "value": "b.ccbi"}]}]}})");
    writeDocument("b.ccbi", R"({"root": {"class": "CCBFile",
        "properties": [{"name": "ccbFile", "type": "CCBFile", "value": "a.ccbi"}]}})");
    testsupport::LogCapture log;
    EXPECT_EQ(keep(reader()->readNodeGraphFromFile("a")), nullptr);
    EXPECT_TRUE(log.contains("includes itself"));
}

TEST_F(CCBReaderTest, NestingDeeperThanTheLimitRejectsTheOutermostDocument) {
    // Writes depth documents that each include the next, and a plain node at the end, depth + 1
    // files in all. The prefix keeps the two chains apart, so neither can reach the other's files.
    auto chain = [&](const std::string& prefix, int depth) {
        for (int i = 0; i < depth; ++i) {
            writeDocument(prefix + std::to_string(i) + ".ccbi",
                          R"({"root": {"class": "CCBFile", "properties": [{"name": "ccbFile", "type": "CCBFile", "value": ")" +
                              prefix + std::to_string(i + 1) + R"("}]}})");
        }
        writeDocument(prefix + std::to_string(depth) + ".ccbi", R"({"root": {"class": "CCNode"}})");
    };
    // The two chains lie on either side of the limit: kMaxNestingDepth - 1 inclusions must load
    // and one more must fail.
    chain("ok", CCBReader::kMaxNestingDepth - 1);
    chain("deep", CCBReader::kMaxNestingDepth);
    EXPECT_NE(keep(reader()->readNodeGraphFromFile("ok0")), nullptr);
    testsupport::LogCapture log;
    EXPECT_EQ(keep(reader()->readNodeGraphFromFile("deep0")), nullptr);
    EXPECT_TRUE(log.contains("documents nested too deeply"));
}

// For a document marked as script controlled, the reader leaves binding and playback to someone
// else: the owner hears nothing and timeline "a" does not start although auto-play names it. The
// controller name and the root-targeted child are recorded in the player instead.
TEST_F(CCBReaderTest, ScriptControlledDocumentBindsNothingAndDoesNotAutoPlay) {
    CCNode* root = read(compile(R"({"jsControlled": true, "autoPlay": "a",
        "timelines": [{"name": "a", "duration": 1}],
        "root": {"class": "CCNode", "controller": "Main", "member": "m_pRoot",
                 "children": [{"class": "CCNode", "member": "m_pChild", "memberTarget": "root"}]}})"),
                        owner);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(owner->log.empty());
    auto* player = static_cast<CCBAnimationManager*>(root->getUserObject());
    EXPECT_EQ(player->getRunningSequence(), nullptr);
    EXPECT_EQ(player->getDocumentControllerName(), "Main");
    // Document-root outlets are only listed in the player (which must not keep the document alive).
    ASSERT_EQ(player->getDocumentOutletNodes().size(), 1u);
    EXPECT_EQ(player->getDocumentOutletNodes()[0], root->getChildren()->objectAtIndex(0));
}

// Registering a name twice keeps the first loader and takes no reference to the second, whose
// count stays at 1. Removing an unknown name does nothing. After removal the first loader is back
// at a count of 1, so the library gave up exactly the reference it took.
TEST(CCNodeLoaderLibraryTest, SecondRegistrationKeepsTheFirstLoader) {
    auto* library = new engine::extension::CCNodeLoaderLibrary();
    auto* first = new engine::extension::CCNodeLoader();
    auto* second = new engine::extension::CCNodeLoader();
    library->registerCCNodeLoader("CCSprite", first);
    library->registerCCNodeLoader("CCSprite", second);
    EXPECT_EQ(library->getCCNodeLoader("CCSprite"), first);
    EXPECT_EQ(second->retainCount(), 1u);
    library->unregisterCCNodeLoader("CCNothing");
    EXPECT_EQ(library->getCCNodeLoader("CCNothing"), nullptr);
    library->unregisterCCNodeLoader("CCSprite");
    EXPECT_EQ(library->getCCNodeLoader("CCSprite"), nullptr);
    EXPECT_EQ(first->retainCount(), 1u);
    // The library goes first, then the test returns its own two references from new.
    library->release();
    first->release();
    second->release();
}

// Guards the set of class names that documents can rely on. CCMenuItem is checked to be absent, so
// a document naming it would fail as one with an unknown class does.
TEST(CCNodeLoaderLibraryTest, DefaultLibraryHoldsTheEngineLoaders) {
    auto* library = new engine::extension::CCNodeLoaderLibrary();
    library->registerDefaultCCNodeLoaders();
    for (const char* name : {"CCNode", "CCLayer", "CCLayerColor", "CCLayerGradient", "CCSprite", "CCLabelBMFont",
                             "CCLabelTTF", "CCScale9Sprite", "CCScrollView", "CCBFile", "CCMenu", "CCMenuItemImage",
                             "CCControlButton", "CCParticleSystemQuad", "CCEditBox"}) {
        EXPECT_NE(library->getCCNodeLoader(name), nullptr) << name;
    }
    EXPECT_EQ(library->getCCNodeLoader("CCMenuItem"), nullptr);
    library->release();
    // No fixture surrounds this test, so it empties the autorelease pool itself.
    engine::CCPoolManager::sharedPoolManager()->pop();
}

// The argument's type chooses the factory. The cast selects the byte form, since a bare 200 is an
// int, and 200 would not fit a signed byte. The boolean can also be read as the integer 1.
TEST(CCBValueTest, ValuesReadBackAsTheirFactoriesMadeThem) {
    EXPECT_EQ(engine::extension::CCBValue::create(true)->getIntValue(), 1);
    EXPECT_TRUE(engine::extension::CCBValue::create(true)->getBoolValue());
    EXPECT_EQ(engine::extension::CCBValue::create(static_cast<unsigned char>(200))->getByteValue(), 200);
    EXPECT_EQ(engine::extension::CCBValue::create(2.5f)->getFloatValue(), 2.5f);
    EXPECT_STREQ(engine::extension::CCBValue::create("text")->getStringValue(), "text");
    engine::CCPoolManager::sharedPoolManager()->pop();
}

}  // namespace
