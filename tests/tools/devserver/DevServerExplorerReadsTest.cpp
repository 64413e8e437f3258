// The explorer's read of a role: answered only with the run's key, as the
// role's record in "field value" lines.

#include "ExplorerReads.h"

#include "DevServerTestKit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

peernet::HttpRequest roleRead(const std::string& target, const std::string& key) {
    peernet::HttpRequest request;
    request.method = "GET";
    request.target = target;
    if (!key.empty()) request.headerLines.push_back("X-Explorer-Key: " + key);
    return request;
}

TEST(DevServerExplorerReads, AnswersTheRolesRecordOnlyForTheRunsKey) {
    devserver::WorldState state(devtest::world(), devtest::testSalts());
    devserver::ExplorerReads reads(state, "5f3a9c0b7d1e2f4a");

    const peernet::HttpReply reply = reads.handle(roleRead("/explorer/role?role=11", "5f3a9c0b7d1e2f4a"));
    EXPECT_EQ(reply.status, 200);
    // Ivo: the bag's five 20001 (the worn 30001 not counted), the general's type, level and rank.
    EXPECT_EQ(reply.body,
              "coin 5000\nenergy 88\nexp 3400\ngeneral.501.level 5\ngeneral.501.rank 2\ngeneral.501.type 1001\n"
              "gold 300\ngoldBonus 20\nitem.20001 5\nlevel 12\nreputation 70\nvip 2\n");

    struct Case {
        const char* target;
        const char* key;
    };
    // Another key, none, a key one short, an account without a role, no account.
    const Case cases[] = {{"/explorer/role?role=11", "5f3a9c0b7d1e2f4b"},
                          {"/explorer/role?role=11", ""},
                          {"/explorer/role?role=11", "5f3a9c0b7d1e2f4"},
                          {"/explorer/role?role=12", "5f3a9c0b7d1e2f4a"},
                          {"/explorer/role?role=x", "5f3a9c0b7d1e2f4a"}};
    for (const Case& c : cases) {
        const peernet::HttpReply refused = reads.handle(roleRead(c.target, c.key));
        EXPECT_EQ(refused.status, 404) << c.target << " " << c.key;
        EXPECT_EQ(refused.body.find("coin"), std::string::npos) << refused.body;
    }

    // A dev server not started for the explorer answers no read, whatever the key.
    devserver::ExplorerReads closed(state, "");
    EXPECT_EQ(closed.handle(roleRead("/explorer/role?role=11", "")).status, 404);
}

}  // namespace
