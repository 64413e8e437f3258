#pragma once

// Fixture of the action tests: a frame driver (scheduler + action manager, as
// the director sets them up), nodes adopted by it and put on stage, and a leak
// check around each test.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "base_nodes/CCNode.h"
#include "base_nodes/CCNodeRGBA.h"
#include "support/ActionTestKit.h"
#include "support/ObjectLeakCheck.h"

namespace actiontests {

/// EXPECT_TRUE(samePoint(expected, actual)) prints both on failure.
inline ::testing::AssertionResult samePoint(const engine::CCPoint& expected,
                                            const engine::CCPoint& actual) {
    if (expected.equals(actual)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << expected.x << ", " << expected.y
                                         << "), got (" << actual.x << ", " << actual.y << ")";
}

class ActionTest : public testsupport::ObjectLeakTest {
protected:
    void SetUp() override {
        ObjectLeakTest::SetUp();
        driver = std::make_unique<testsupport::FrameDriver>();
    }
    void TearDown() override {
        for (engine::CCNode* node : nodes) {
            node->cleanup();
            if (node->isRunning()) node->onExit();
            node->release();
        }
        nodes.clear();
        driver.reset();
        ObjectLeakTest::TearDown();
    }

    /// A node of the driver, on stage (running) unless `staged` is false.
    template <typename Node = engine::CCNode>
    Node* makeNode(bool staged = true) {
        auto* node = new Node();
        node->init();
        driver->adopt(node);
        if (staged) node->onEnter();
        nodes.push_back(node);
        return node;
    }

    /// True while the node still has an action with that tag (-1: untagged).
    static bool hasAction(engine::CCNode* node, int tag = -1) {
        return node->getActionByTag(tag) != nullptr;
    }

    std::unique_ptr<testsupport::FrameDriver> driver;
    std::vector<engine::CCNode*> nodes;
};

}  // namespace actiontests
