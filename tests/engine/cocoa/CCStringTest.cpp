/*
 * Checks the string object: how text converts to numbers and truth values, how the factories build
 * it from formats and raw bytes, and how copies and comparisons behave. Factory results carry one
 * reference that a pool will give back, while a copy belongs to the caller. Zero bytes matter
 * throughout, since some paths stop at the first one and others keep it.
 */
#include "cocoa/CCString.h"

#include <gtest/gtest.h>

#include <string>

#include "cocoa/CCInteger.h"
#include "support/ObjectLeakCheck.h"

using engine::CCInteger;
using engine::CCString;

class StringTest : public testsupport::ObjectLeakTest {};

TEST_F(StringTest, ConversionsOfText) {
    struct Case {
        const char* text;
        int intValue;
        float floatValue;
        bool boolValue;
    };
    // Numbers are read from the start of the text after blanks, up to the first character that
    // does not fit: "12abc" gives 12, and text without a number gives 0. Just the empty text, "0"
    // and "false" are false, compared exactly, so "False", "00" and "no" are true.
    const Case cases[] = {
        {"", 0, 0.0f, false},     {"0", 0, 0.0f, false},     {"false", 0, 0.0f, false},
        {"False", 0, 0.0f, true}, {"00", 0, 0.0f, true},     {"no", 0, 0.0f, true},
        {"12abc", 12, 12.0f, true}, {" -3.5", -3, -3.5f, true}, {"1", 1, 1.0f, true},
    };
    for (const Case& c : cases) {
        CCString* string = CCString::create(c.text);
        EXPECT_EQ(string->intValue(), c.intValue) << '"' << c.text << '"';
        EXPECT_FLOAT_EQ(string->floatValue(), c.floatValue) << '"' << c.text << '"';
        EXPECT_EQ(string->boolValue(), c.boolValue) << '"' << c.text << '"';
    }
}

TEST_F(StringTest, CreateWithFormatKeepsAtMost102399Characters) {
    // The text is 101 characters over the limit, and the excess is dropped without an error.
    const std::string longText(102500, 'x');
    CCString* cut = CCString::createWithFormat("%s", longText.c_str());
    EXPECT_EQ(cut->length(), 102399u);
    EXPECT_EQ(cut->getString(), longText.substr(0, 102399));

    CCString* formatted = CCString::createWithFormat("%d-%s", 7, "x");
    EXPECT_STREQ(formatted->getCString(), "7-x");
    EXPECT_EQ(formatted->retainCount(), 1u);
    EXPECT_EQ(formatted->autoreleaseCount(), 1u);
}

TEST_F(StringTest, InitWithFormatReplacesTheText) {
    CCString string("old");
    string.retain();  // lives on the stack: never let a release destroy it
    EXPECT_TRUE(string.initWithFormat("%s %d", "new", 2));
    EXPECT_STREQ(string.getCString(), "new 2");
}

TEST_F(StringTest, CreateWithDataStopsAtFirstZeroByte) {
    const unsigned char bytes[] = {'a', 'b', 0, 'c'};
    EXPECT_STREQ(CCString::createWithData(bytes, 4)->getCString(), "ab");
    // With two bytes there is no zero byte in range, so the given length is what ends the text.
    EXPECT_EQ(CCString::createWithData(bytes, 2)->length(), 2u);
    EXPECT_EQ(CCString::createWithData(bytes, 0)->length(), 0u);
    // A null pointer gives null, while length 0 with a valid pointer gives an empty string.
    EXPECT_EQ(CCString::createWithData(nullptr, 3), nullptr);
}

TEST_F(StringTest, CopyIsANewEqualStringOwnedByTheCaller) {
    // The explicit length keeps the zero byte in the original. The copy takes just the text before
    // it, so its length is 2 where the original has 5.
    CCString* original = CCString::create(std::string("ab\0cd", 5));
    EXPECT_EQ(original->length(), 5u);
    auto* copied = static_cast<CCString*>(original->copy());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, original);
    EXPECT_EQ(copied->retainCount(), 1u);
    EXPECT_EQ(copied->autoreleaseCount(), 0u);
    EXPECT_STREQ(copied->getCString(), "ab");
    EXPECT_EQ(copied->length(), 2u);
    copied->release();
}

TEST_F(StringTest, IsEqualComparesBytesOfStringsOnly) {
    CCString* a = CCString::create("same");
    CCString* b = CCString::create("same");
    CCString* c = CCString::create("other");
    EXPECT_TRUE(a->isEqual(b));
    EXPECT_FALSE(a->isEqual(c));
    EXPECT_FALSE(a->isEqual(nullptr));
    // An object of another class is unequal, whatever its value.
    EXPECT_FALSE(a->isEqual(CCInteger::create(0)));
    EXPECT_EQ(a->compare("same"), 0);
    // The order is by bytes, so "same" comes before "t" even though it is longer.
    EXPECT_LT(a->compare("t"), 0);
}

TEST_F(StringTest, IntegerBoxKeepsItsValue) {
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int, and
    // the minus sign would be applied after the literal is read.
    EXPECT_EQ(CCInteger::create(-2147483647 - 1)->getValue(), -2147483647 - 1);
}
