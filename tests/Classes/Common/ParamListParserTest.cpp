/*
 * Feeds hand-encoded byte lists to ParamListParser and checks the texts it makes of them. A list
 * is a two-byte big-endian count followed by a type code and value for each parameter;
 * parseParamList() reads it from a SerBuffer at the current read position. The parameters then
 * replace markers of the form @(index)@ in a template, or are turned into text one at a time.
 */
#include "Common/ParamListParser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/ParamCommonObject.h"
#include "Common/SerBuffer.h"

namespace {

using Bytes = std::vector<uint8_t>;

/// A parser holding the list encoded by `bytes` (count first).
ParamListParser parsed(const Bytes& bytes) {
    // The buffer dies on return, so the parser must own all it read, string bytes included.
    SerBuffer buffer;
    buffer.m_vecData = bytes;
    ParamListParser parser;
    parser.parseParamList(&buffer);
    return parser;
}

}  // namespace

// The name becomes the test's suffix and has to be unique; typeAndValue leaves out the count,
// which the test puts in front.
struct SingleParamCase {
    const char* name;
    Bytes typeAndValue;
    std::string text;
};

class ParamTextForm : public testing::TestWithParam<SingleParamCase> {};

TEST_P(ParamTextForm, FormatsTheValueAsTheTypeSays) {
    Bytes bytes = {0x00, 0x01};
    bytes.insert(bytes.end(), GetParam().typeAndValue.begin(), GetParam().typeAndValue.end());
    ParamListParser parser = parsed(bytes);
    ASSERT_EQ(1, parser.getParamCount());
    EXPECT_EQ(GetParam().text, parser.convertParamToRbfString(0));
}

// Widths differ in sign: F1 FF reads as -1, but F2 FF FF as 65535. In Int64Large the 1 is the
// third of eight bytes, so it stands for 2 to the 40th. F6 carries a two-byte length, and its text
// still ends at a zero byte inside that length.
INSTANTIATE_TEST_SUITE_P(
    ParamListParser, ParamTextForm,
    testing::Values(
        SingleParamCase{"Int8Negative", {0xF1, 0xFF}, "-1"},
        SingleParamCase{"Int8Positive", {0xF1, 0x7F}, "127"},
        SingleParamCase{"Int16IsUnsigned", {0xF2, 0xFF, 0xFF}, "65535"},
        SingleParamCase{"Int32Positive", {0xF3, 0x00, 0x00, 0x00, 0x64}, "100"},
        SingleParamCase{"Int32Negative", {0xF3, 0xFF, 0xFF, 0xFF, 0xFE}, "-2"},
        SingleParamCase{"Int64Large", {0xF4, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00}, "1099511627776"},
        SingleParamCase{"Int64Negative", {0xF4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFD}, "-3"},
        SingleParamCase{"BoolNonZeroIsTrue", {0xF5, 0x02}, "true"},
        SingleParamCase{"BoolZeroIsFalse", {0xF5, 0x00}, "false"},
        SingleParamCase{"StringBytes", {0xF6, 0x00, 0x03, 'a', 'b', 'c'}, "abc"},
        SingleParamCase{"StringStopsAtZeroByte", {0xF6, 0x00, 0x04, 'a', 0, 'b', 'c'}, "a"},
        SingleParamCase{"TwoByteTypeCode", {0x00, 0xF3, 0x00, 0x00, 0x00, 0x07}, "7"}),
    [](const testing::TestParamInfo<SingleParamCase>& info) { return std::string(info.param.name); });

TEST(ParamListParser, FillsMarkerWithInt32Parameter) {
    ParamListParser parser = parsed({0x00, 0x01, 0xF3, 0x00, 0x00, 0x00, 0x64});
    EXPECT_EQ("获得100金币", parser.calculateNewRbfStrByOldRbfStr("获得@(0)@金币"));
}

// The index is the position in the list, not in the template: 0 is the string Bob, 1 the number 5.
TEST(ParamListParser, FillsSeveralMarkersInAnyOrderAndRepeated) {
    ParamListParser parser = parsed({0x00, 0x02, 0xF6, 0x00, 0x03, 'B', 'o', 'b', 0xF2, 0x00, 0x05});
    EXPECT_EQ("5 x Bob, Bob!", parser.calculateNewRbfStrByOldRbfStr("@(1)@ x @(0)@, @(0)@!"));
}

// With two parameters the valid indexes are 0 and 1. Markers 2 and -1 are well formed, so they are
// removed together with their delimiters.
TEST(ParamListParser, MarkerPastTheListDisappears) {
    ParamListParser parser = parsed({0x00, 0x02, 0xF1, 0x01, 0xF1, 0x02});
    EXPECT_EQ("a[]b", parser.calculateNewRbfStrByOldRbfStr("a[@(2)@]b"));
    EXPECT_EQ("[]", parser.calculateNewRbfStrByOldRbfStr("[@(-1)@]"));
    EXPECT_EQ("", parser.convertParamToRbfString(-1));
}

// An empty list turns substitution off altogether, whereas a bad index in a filled list makes the
// marker vanish.
TEST(ParamListParser, EmptyListLeavesTemplateUnchanged) {
    ParamListParser parser = parsed({0x00, 0x00});
    EXPECT_EQ("x@(0)@y", parser.calculateNewRbfStrByOldRbfStr("x@(0)@y"));
}

TEST(ParamListParser, EmptyMarkerNamesParameterZero) {
    ParamListParser parser = parsed({0x00, 0x01, 0xF5, 0x01});
    EXPECT_EQ("<true>", parser.calculateNewRbfStrByOldRbfStr("<@()@>"));
}

// Without a closer there is no marker and the text stays. In the second template the run that is
// not a number counts as index 0, so everything from the first opener to the closer becomes 5.
TEST(ParamListParser, UnclosedMarkerIsCopiedUnchanged) {
    ParamListParser parser = parsed({0x00, 0x01, 0xF1, 0x05});
    EXPECT_EQ("@(0) and @(", parser.calculateNewRbfStrByOldRbfStr("@(0) and @("));
    // The first opener takes the first closer; its run "@(@(0" is not a number.
    EXPECT_EQ("[5]", parser.calculateNewRbfStrByOldRbfStr("[@(@(@(0)@]"));
}

// The text is 100000 characters without one closer. Searching to the end anew from each opener
// would take about 2.5 billion steps, and recursing for each would go 50000 levels deep.
TEST(ParamListParser, LongTemplateOfUnclosedMarkersIsCopied) {
    ParamListParser parser = parsed({0x00, 0x01, 0xF1, 0x05});
    std::string text;
    for (int i = 0; i < 50000; ++i) text += "@(";
    EXPECT_EQ(text, parser.calculateNewRbfStrByOldRbfStr(text));
}

TEST(ParamListParser, ParseParamSignReportsTheMarkerEnd) {
    struct Case {
        const char* text;
        int position;
        int end;
        int index;
    };
    // The end is the offset of the closing @ within the whole text: in the first row the opener is
    // at 2 and that @ at 7. The position must be exactly on an opener, so "a@(1)@" from 0 gives
    // -1. An index too large for an int stops at 2147483647.
    const Case cases[] = {
        {"ab@(12)@cd", 2, 7, 12},
        {"@()@", 0, 3, 0},
        {"@(x)@", 0, 4, 0},
        {"@(3", 0, -1, 0},
        {"a@(1)@", 0, -1, 0},
        {"@", 0, -1, 0},
        {"@(99999999999)@", 0, 14, 2147483647},
    };
    ParamListParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A value no row expects, so the check also proves that the index is set to 0 on failure.
        int index = -7;
        EXPECT_EQ(c.end, parser.parseParamSign(c.text, c.position, index));
        EXPECT_EQ(c.index, index);
    }
}

TEST(ParamListParser, UnknownTypeConsumesNoValueBytesAndReadsEmpty) {
    // Type 0x0102 has no cell; the byte after it is then read as the next type.
    ParamListParser parser = parsed({0x00, 0x02, 0x01, 0x02, 0xF1, 0x09});
    ASSERT_EQ(2, parser.getParamCount());
    EXPECT_EQ(0x0102, parser.getParam(0).type);
    EXPECT_EQ("", parser.convertParamToRbfString(0));
    EXPECT_EQ("9", parser.convertParamToRbfString(1));
    EXPECT_EQ("", ParamCommonObject::getInstance()->convertParamToRbfString(7, nullptr, 0));
}

// F3 needs four value bytes and only two are left, so the count reported is 2, not the 3
// announced.
TEST(ParamListParser, ListCutShortKeepsTheParametersReadInFull) {
    // Count says 3; the third parameter's value is cut off.
    ParamListParser parser = parsed({0x00, 0x03, 0xF1, 0x01, 0xF6, 0x00, 0x01, 'z', 0xF3, 0x00, 0x01});
    ASSERT_EQ(2, parser.getParamCount());
    EXPECT_EQ("1", parser.convertParamToRbfString(0));
    EXPECT_EQ("z", parser.convertParamToRbfString(1));
}

// The length claims 65535 bytes where one remains; the string is dropped rather than shortened to
// "z".
TEST(ParamListParser, StringLengthPastTheEndStopsTheList) {
    ParamListParser parser = parsed({0x00, 0x02, 0xF1, 0x01, 0xF6, 0xFF, 0xFF, 'z'});
    EXPECT_EQ(1, parser.getParamCount());
}

TEST(ParamListParser, ParsingAgainReplacesTheList) {
    SerBuffer buffer;
    // Two lists lie back to back. The first parse stops after its fourth byte, and the second goes
    // on from there and discards the earlier parameter.
    buffer.m_vecData = {0x00, 0x01, 0xF1, 0x01, 0x00, 0x02, 0xF1, 0x02, 0xF1, 0x03};
    ParamListParser parser;
    parser.parseParamList(&buffer);
    ASSERT_EQ(1, parser.getParamCount());
    parser.parseParamList(&buffer);
    ASSERT_EQ(2, parser.getParamCount());
    EXPECT_EQ("2", parser.convertParamToRbfString(0));
    parser.removeList();
    EXPECT_EQ(0, parser.getParamCount());
}

TEST(ParamListParser, ListFollowsOtherFieldsOfTheMessage) {
    SerBuffer buffer;
    buffer.WriteUINT32(42);
    buffer.WriteUINT16(1);
    buffer.WriteUINT8(0xF3);
    buffer.WriteUINT32(static_cast<uint32_t>(-5));
    buffer.WriteUINT8(7);
    uint32_t first = 0;
    ASSERT_TRUE(buffer.ReadUINT32(&first));
    ParamListParser parser;
    parser.parseParamList(&buffer);
    EXPECT_EQ("-5", parser.convertParamToRbfString(0));
    // Reading 7 here proves that the parser left the read position just behind the last value,
    // where the message's next field begins.
    uint8_t after = 0;
    ASSERT_TRUE(buffer.ReadUINT8(&after));
    EXPECT_EQ(7, after);
}
