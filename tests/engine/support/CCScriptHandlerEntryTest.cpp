/*
 * Checks that the script engine manager is one shared object with no engine set, and that handler
 * entries return the settings they were created with.
 */
#include "support/CCScriptHandlerEntry.h"

#include <gtest/gtest.h>

#include "support/ObjectLeakCheck.h"

#include "support/CCScriptEngineManager.h"
#include "support/CCTouchScriptHandlerEntry.h"

using namespace engine;

namespace {

TEST(ScriptHooks, NoScriptEngineIsInstalled) {
    CCScriptEngineManager* manager = CCScriptEngineManager::sharedManager();
    ASSERT_NE(nullptr, manager);
    EXPECT_EQ(manager, CCScriptEngineManager::sharedManager());
    EXPECT_EQ(nullptr, manager->getScriptEngine());
}

using ScriptHandlerEntries = testsupport::ObjectLeakTest;

TEST_F(ScriptHandlerEntries, TakeSuccessiveIdsAndKeepTheirSettings) {
    auto* first = CCScriptHandlerEntry::create(7);
    auto* second = CCTouchScriptHandlerEntry::create(8, true, -3, true);
    EXPECT_EQ(7, first->getHandler());
    EXPECT_GT(first->getEntryId(), 0);
    // Both kinds of entry draw on one counter, so creating another entry between the two calls
    // would break this.
    EXPECT_EQ(first->getEntryId() + 1, second->getEntryId());
    EXPECT_EQ(8, second->getHandler());
    EXPECT_TRUE(second->isMultiTouches());
    EXPECT_EQ(-3, second->getPriority());
    EXPECT_TRUE(second->getSwallowsTouches());
}

}  // namespace
