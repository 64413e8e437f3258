// The byte layout of UI documents as the reader decodes it: header checks,
// the gamma-coded integers, the float forms, strings and their cache, and the
// rejection of malformed documents at their first violation.

#include "CCBReader/CCBReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "CCBByteWriter.h"
#include "CCBReader/CCBAnimationManager.h"
#include "CCBTestKit.h"
#include "support/LogCapture.h"

namespace {

using engine::extension::CCBReader;
using namespace ccbtest;

// Decoding is tested through a "Probe" node whose loader runs a callback supplied by the test. The
// callback calls the reader's primitives directly on the payload that probeDocument places in the
// document. Set the callback before each read.
class CCBReaderFormat : public ReaderTest {
protected:
    void SetUp() override {
        ReaderTest::SetUp();
        probe = ProbeLoader::loader();
        library->registerCCNodeLoader("Probe", probe);
    }
    ProbeLoader* probe = nullptr;
};

// The magic takes four bytes, then 0x0C is version 5, 0x00 a flag byte and 0x02 a string count of
// 1. The two-byte length 6 and "CCNode" follow. Of the last eight bytes, 0x02 is the signed -1
// seen as the auto-play id and each 0x01 is a zero.
TEST_F(CCBReaderFormat, SmallestDocumentIsALoneNode) {
    const std::vector<uint8_t> bytes = {0x69, 0x62, 0x63, 0x63, 0x0C, 0x00, 0x02, 0x00, 0x06, 0x43, 0x43, 0x4E,
                                        0x6F, 0x64, 0x65, 0x01, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01};
    ASSERT_EQ(bytes.size(), 23u);
    engine::CCNode* root = read(bytes);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getChildrenCount(), 0u);
    auto* player = dynamic_cast<engine::extension::CCBAnimationManager*>(root->getUserObject());
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->getAutoPlaySequenceId(), -1);
    // The writer makes exactly these bytes for the same document.
    EXPECT_EQ(compile(R"({"root": {"class": "CCNode"}})"), bytes);
}

TEST_F(CCBReaderFormat, OtherVersionIsRejectedWithTheVersionMessage) {
    std::vector<uint8_t> bytes = compile(R"({"root": {"class": "CCNode"}})");
    // Index 4 is the version, right after the magic. Both 5 and 6 fit in one byte, so the swap
    // leaves all later fields in place.
    bytes[4] = 0x1C;  // unsigned 6
    testsupport::LogCapture log;
    EXPECT_EQ(read(bytes), nullptr);
    EXPECT_TRUE(log.contains("WARNING! Incompatible ccbi file version (file: 6 reader: 5)"));
}

// Covers a wrong first byte in an otherwise good document, a buffer shorter than the magic, and an
// empty buffer.
TEST_F(CCBReaderFormat, BadMagicOrShortBufferGivesNull) {
    std::vector<uint8_t> bytes = compile(R"({"root": {"class": "CCNode"}})");
    bytes[0] = 'x';
    EXPECT_EQ(read(bytes), nullptr);
    EXPECT_EQ(read({0x69, 0x62, 0x63}), nullptr);
    EXPECT_EQ(read({}), nullptr);
}

// One row of the table: the encoded bytes, which of the two integer forms they use, and the number
// they stand for.
struct IntCase {
    std::vector<uint8_t> bytes;
    bool isSigned;
    int value;
};

// Bits are taken from the lowest up: n zeros, a one, then n bits, highest first; the number is
// that value minus one. 0x0C gives 0,0,1,1,0, so 4 + 2 - 1 = 5. Signed values fold the unsigned
// one: even u is u / 2 and odd u is -(u + 1) / 2, so 200 means 100 and 199 means -100.
TEST_F(CCBReaderFormat, IntegersDecodeFromTheirGammaCodes) {
    const IntCase cases[] = {
        {{0x01}, false, 0},         {{0x02}, false, 1},         {{0x06}, false, 2},
        {{0x04}, false, 3},         {{0x14}, false, 4},         {{0x0C}, false, 5},
        {{0x78}, false, 14},        {{0x70, 0x00}, false, 27},  {{0xC0, 0x14}, false, 100},
        {{0x00, 0x01, 0x00}, false, 255},
        {{0x01}, true, 0},          {{0x02}, true, -1},         {{0x06}, true, 1},
        {{0x04}, true, -2},         {{0x14}, true, 2},          {{0x80, 0x49}, true, 100},
        {{0x80, 0x09}, true, -100},
    };
    for (const IntCase& c : cases) {
        // The start value is in no row of the table, so a callback that did not run shows up as a
        // mismatch.
        int got = 12345;
        probe->read = [&](CCBReader* r) { got = r->readInt(c.isSigned); };
        EXPECT_NE(read(probeDocument(c.bytes)), nullptr) << "value " << c.value;
        EXPECT_EQ(got, c.value) << (c.isSigned ? "signed" : "unsigned");

        // The same row is run backwards, so the writer used by the tests and the reader under test
        // are held to one table.
        ccb::CCBByteWriter writer;
        if (c.isSigned) {
            writer.writeSigned(c.value);
        } else {
            writer.writeUnsigned(static_cast<uint32_t>(c.value));
        }
        EXPECT_EQ(writer.bytes(), c.bytes) << "writer, value " << c.value;
    }
}

// The code for 5 takes five bits of 0x0C. The other three are dropped and the next read starts at
// the following byte, so 0xAB comes back whole.
TEST_F(CCBReaderFormat, IntegerEndingInsideAByteLeavesTheRestUnused) {
    int value = 0;
    unsigned char byte = 0;
    probe->read = [&](CCBReader* r) {
        value = r->readInt(false);
        byte = r->readByte();
    };
    ASSERT_NE(read(probeDocument({0x0C, 0xAB})), nullptr);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(byte, 0xAB);
}

struct FloatCase {
    std::vector<uint8_t> bytes;
    float value;
};

// The first byte picks the form. 0 to 3 stand for fixed values; 4 is followed by a signed integer,
// so 0x0C (unsigned 5) gives -3; 5 and 9 are followed by four bytes, lowest first: 00 00 48 41 is
// 0x41480000, or 12.5.
TEST_F(CCBReaderFormat, FloatsDecodeInEveryForm) {
    const FloatCase cases[] = {
        {{0x00}, 0.0f},
        {{0x01}, 1.0f},
        {{0x02}, -1.0f},
        {{0x03}, 0.5f},
        {{0x04, 0x0C}, -3.0f},
        {{0x04, 0x78}, 7.0f},
        {{0x05, 0x00, 0x00, 0x48, 0x41}, 12.5f},
        {{0x09, 0x00, 0x00, 0x48, 0x41}, 12.5f},
    };
    for (const FloatCase& c : cases) {
        // NaN compares unequal to everything, so a callback that did not run cannot pass.
        float got = NAN;
        probe->read = [&](CCBReader* r) { got = r->readFloat(); };
        EXPECT_NE(read(probeDocument(c.bytes)), nullptr) << c.value;
        EXPECT_EQ(got, c.value);
    }
}

TEST_F(CCBReaderFormat, StringWithAZeroByteIsCutButTheCursorSkipsAllOfIt) {
    std::string first, second;
    probe->read = [&](CCBReader* r) {
        first = r->readCachedString();
        second = r->readCachedString();
    };
    // The explicit length 5 keeps the zero byte and "cd" in the test string. References 0x02 and
    // 0x06 are indexes 1 and 2. If the cursor stopped at the zero byte, "next" would be read from
    // the wrong place.
    ASSERT_NE(read(probeDocument({0x02, 0x06}, {std::string("ab\0cd", 5), "next"})), nullptr);
    EXPECT_EQ(first, "ab");
    EXPECT_EQ(second, "next");
}

TEST_F(CCBReaderFormat, EmptyAndLongStringsKeepTheirLengths) {
    // 256 is the first length that needs the high byte of the two-byte length, and its low byte is
    // zero.
    const std::string longText(256, 'x');
    std::string empty = "?", text;
    probe->read = [&](CCBReader* r) {
        empty = r->readCachedString();
        text = r->readCachedString();
    };
    ASSERT_NE(read(probeDocument({0x02, 0x06}, {"", longText})), nullptr);
    EXPECT_EQ(empty, "");
    EXPECT_EQ(text, longText);
}

// A payload, the read call that must trip over it, and the part of the log line that names the
// violation.
struct BadCase {
    const char* name;
    std::vector<uint8_t> payload;
    std::function<void(CCBReader*)> readPayload;
    const char* logged;
};

// The integer case has 32 zeros before its first one bit, already too long. The reference 0x06 is
// index 2, but with the one extra string the cache holds indexes 0 and 1. The short float has one
// of its four bytes.
TEST_F(CCBReaderFormat, ViolationsRejectTheDocumentWithWhatAndWhere) {
    const BadCase cases[] = {
        {"integer code of 33 bits", {0x00, 0x00, 0x00, 0x00, 0x01}, [](CCBReader* r) { r->readInt(false); },
         "integer code longer than 32 bits at byte"},
        {"string reference outside the cache", {0x06}, [](CCBReader* r) { r->readCachedString(); },
         "string reference 2 outside the cache of 2"},
        {"float running past the end", {0x05, 0x00}, [](CCBReader* r) { r->readFloat(); },
         "unexpected end of document"},
        {"NaN", {0x05, 0x00, 0x00, 0xC0, 0x7F}, [](CCBReader* r) { r->readFloat(); },
         "non-finite float at byte"},
        {"infinity", {0x05, 0x00, 0x00, 0x80, 0x7F}, [](CCBReader* r) { r->readFloat(); },
         "non-finite float at byte"},
        {"minus infinity", {0x09, 0x00, 0x00, 0x80, 0xFF}, [](CCBReader* r) { r->readFloat(); },
         "non-finite float at byte"},
    };
    for (const BadCase& c : cases) {
        probe->read = c.readPayload;
        testsupport::LogCapture log;
        EXPECT_EQ(read(probeDocument(c.payload, {"one"})), nullptr) << c.name;
        EXPECT_TRUE(log.contains(c.logged)) << c.name << ": " << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

/// The document with the full-form float `marker` (written once) replaced by `value`.
std::vector<uint8_t> withFloat(std::vector<uint8_t> bytes, float marker, float value) {
    // Both patterns start with the full-form byte 0x05, so the match covers the form and the
    // value. The marker has a fraction and cannot be written as an integer form. The replacement
    // has the same length, so nothing after it moves.
    uint8_t from[5] = {0x05}, to[5] = {0x05};
    std::memcpy(from + 1, &marker, 4);
    std::memcpy(to + 1, &value, 4);
    auto at = std::search(bytes.begin(), bytes.end(), from, from + 5);
    EXPECT_NE(at, bytes.end()) << "marker not in the document";
    if (at != bytes.end()) std::copy(to, to + 5, at);
    return bytes;
}

TEST_F(CCBReaderFormat, NonFiniteFloatAnywhereRejectsTheDocument) {
    // 1234.5 marks the float that becomes NaN or infinite.
    const char* const documents[] = {
        // An elastic period: a zero or NaN period would leave the node's position NaN.
        R"({"timelines": [ { "name": "t", "duration": 1 } ],
            "root": { "class": "CCNode", "animations": [ { "timeline": "t", "properties": [
              { "name": "position", "type": "Position", "keyframes": [
                { "time": 0, "value": [0, 0] },
                { "time": 1, "easing": "elasticOut", "opt": 1234.5, "value": [10, 5] } ] } ] } ] } })",
        R"({"timelines": [ { "name": "t", "duration": 1234.5 } ], "root": { "class": "CCNode" } })",
        R"({"root": { "class": "CCNode", "properties": [
              { "name": "position", "type": "Position", "value": [1234.5, 2, 0] } ] } })",
        R"({"root": { "class": "CCNode", "properties": [
              { "name": "speed", "type": "Float", "value": 1234.5 } ] } })",
        R"({"root": { "class": "CCNode", "children": [ { "class": "CCLabelTTF", "properties": [
              { "name": "fontSize", "type": "FloatScale", "value": [1234.5, 0] } ] } ] } })",
    };
    for (const char* json : documents) {
        const std::vector<uint8_t> bytes = compile(json);
        // The untouched document has to load first. Then the replaced float is the one difference
        // that can explain the rejection.
        ASSERT_NE(read(bytes), nullptr) << json;
        for (float bad : {NAN, INFINITY, -INFINITY}) {
            testsupport::LogCapture log;
            EXPECT_EQ(read(withFloat(bytes, 1234.5f, bad)), nullptr) << bad << " in " << json;
            EXPECT_TRUE(log.contains("non-finite float")) << bad << " in " << json;
        }
    }
}

TEST_F(CCBReaderFormat, EveryTruncationOfADocumentIsRejectedQuietlyAndSafely) {
    const std::vector<uint8_t> bytes = compile(R"({
      "autoPlay": "enter",
      "timelines": [ { "name": "enter", "duration": 1,
                       "callbacks": [ { "time": 0.5, "selector": "onCallback" } ],
                       "sounds": [ { "time": 0.25, "file": "click.wav" } ] } ],
      "root": { "class": "CCNode", "member": "m_pRoot",
        "animations": [ { "timeline": "enter", "properties": [
          { "name": "position", "type": "Position",
            "keyframes": [ { "time": 0, "value": [0, 0] }, { "time": 1, "easing": "out", "opt": 2, "value": [10, 5] } ] } ] } ],
        "properties": [ { "name": "position", "type": "Position", "value": [1, 2, 1] },
                        { "name": "tag", "type": "Integer", "value": 7 },
                        { "name": "note", "type": "String", "value": "hello" } ],
        "children": [ { "class": "CCNode", "properties": [ { "name": "scale", "type": "ScaleLock", "value": [2, 3] } ] } ] } })");
    ASSERT_NE(read(bytes), nullptr);
    testsupport::LogCapture log;
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        // Each prefix is copied into a buffer of its own, so the reader is given no bytes beyond
        // the cut.
        const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(read(prefix), nullptr) << "prefix of " << size << " bytes";
        // Emptying the pool after each prefix destroys whatever a partial read had created, so an
        // ownership mistake surfaces at the length that caused it.
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
}

// The bytes 0x00 0x01 0x00 encode 255. Each string needs at least its two length bytes, so 255 of
// them cannot fit in what is left of nine bytes.
TEST_F(CCBReaderFormat, ImplausibleCountIsRejectedBeforeAnythingIsMade) {
    // A string count of 255 in a document of a few bytes.
    const std::vector<uint8_t> bytes = {'i', 'b', 'c', 'c', 0x0C, 0x00, 0x00, 0x01, 0x00};
    testsupport::LogCapture log;
    EXPECT_EQ(read(bytes), nullptr);
    EXPECT_TRUE(log.contains("implausible string count 255"));
}

}  // namespace
