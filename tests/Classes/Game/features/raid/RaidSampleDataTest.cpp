// The sample lab raid tells one story: the boss kind the dev server fields
// is named alike by the world window's line, the raid's rules and the
// boss's picture.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "WorldData.h"
#include "support/SampleWorld.h"

namespace raidsampledatatest {

std::string sampleFile(const std::string& path)
{
    std::ifstream in(std::string(CLIENT_SAMPLE_RECORDS) + "/../" + path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

/// The first group of `pattern`'s first match in `text`, or "<none>".
std::string firstMatch(const std::string& text, const std::string& pattern)
{
    std::smatch m;
    return std::regex_search(text, m, std::regex(pattern)) ? m[1].str() : "<none>";
}

TEST(RaidSampleData, TheLabRaidsBossGoesByTheNameOfTheKindTheServerFields)
{
    devserver::World world;
    ASSERT_NO_FATAL_FAILURE(testsupport::readSampleWorld(world));
    const std::string kind = std::to_string(world.raids.lab.bossType);
    const std::string boss = firstMatch(sampleFile("xml/general.xml"), "gertypeid=\"" + kind + "\" gername=\"([^\"]+)\"");
    ASSERT_NE(boss, "<none>") << "boss kind " << kind;
    const std::string line = firstMatch(sampleFile("xml/functions.xml"), R"re(<function type="201"[^>]* des="([^"]*)")re");
    EXPECT_NE(line.find(boss), std::string::npos) << line;
    const std::string rule = firstMatch(sampleFile("xml/function_rule.xml"), R"re(functionType="201"[^>]* content="([^"]*)")re");
    EXPECT_NE(rule.find(boss), std::string::npos) << rule;
    const std::string picture =
            firstMatch(sampleFile("images/boss.json"), R"re("name": "boss_lab\.png"[^}]*"text": "([^"]*)")re");
    EXPECT_EQ(picture, boss);
}

}  // namespace raidsampledatatest
