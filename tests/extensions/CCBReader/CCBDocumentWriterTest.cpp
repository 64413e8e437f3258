// The document writer used by every layout fixture: the JSON form compiles to
// the binary form and dumps back to a JSON form that compiles to the same
// bytes, for every property type, keyframe kind and channel.

#include "CCBDocument.h"

#include <gtest/gtest.h>

#include "CCBByteWriter.h"
#include "CCBJson.h"

namespace {

// Checks the document writer on its own, with no reader, loader or node involved. The long literal
// feeds the round trip: JSON to a Document, to bytes, to a second Document, to JSON again, and to
// bytes that must equal the first ones. The other tests cover how floats are packed, how an error
// names the place of a mistake, and what decoding does with input that is cut short. Conversions
// that can fail return false and put a message in the string they are given.
const char* kEveryConstruct = R"({
  "autoPlay": "open", "version": 5,
  "timelines": [
    { "name": "open", "id": 0, "duration": 1.25, "chained": "loop",
      "callbacks": [ { "time": 1.25, "selector": "onOpened", "target": "owner" },
                     { "time": 0.5, "selector": "onHalf", "target": "root" } ],
      "sounds": [ { "time": 0, "file": "sfx/open.wav", "pitch": 1.5, "pan": -0.25, "gain": 0.75 } ] },
    { "name": "loop", "id": 7, "duration": 3 } ],
  "root": { "class": "CCLayer", "member": "m_pRoot", "memberTarget": "root",
    "properties": [
      { "name": "position", "type": "Position", "value": [1.5, -2, 4] },
      { "name": "contentSize", "type": "Size", "value": [100, 50, 1] },
      { "name": "anchorPoint", "type": "Point", "value": [0.5, 0.5] },
      { "name": "lock", "type": "PointLock", "value": [3, 4] },
      { "name": "scale", "type": "ScaleLock", "value": [2, 0.25, 1] },
      { "name": "rotation", "type": "Degrees", "value": -45.5 },
      { "name": "tag", "type": "Integer", "value": -7 },
      { "name": "ratio", "type": "Float", "value": 0.1 },
      { "name": "life", "type": "FloatVar", "value": [2, 0.5] },
      { "name": "visible", "type": "Check", "value": true },
      { "name": "displayFrame", "type": "SpriteFrame", "value": ["ui.plist", "ok.png"] },
      { "name": "texture", "type": "Texture", "value": "images/bg.png" },
      { "name": "opacity", "type": "Byte", "value": 200 },
      { "name": "color", "type": "Color3", "value": [1, 2, 3] },
      { "name": "startColor", "type": "Color4FVar", "value": [[1, 0.5, 0, 1], [0, 0, 0, 0.25]] },
      { "name": "flip", "type": "Flip", "value": [true, false] },
      { "name": "blendFunc", "type": "BlendFunc", "value": [1, 771] },
      { "name": "fntFile", "type": "FntFile", "value": "fonts/num.fnt" },
      { "name": "string", "type": "Text", "value": "Hello, world" },
      { "name": "fontName", "type": "FontTTF", "value": "Helvetica" },
      { "name": "horizontalAlignment", "type": "IntegerLabeled", "value": 2 },
      { "name": "block", "type": "Block", "value": { "selector": "onTap", "target": "owner" } },
      { "name": "animation", "type": "Animation", "value": ["anims/a.plist", "walk"] },
      { "name": "ccbFile", "type": "CCBFile", "value": "cells/cell.ccbi" },
      { "name": "title|1", "type": "String", "value": "OK" },
      { "name": "ccControl", "type": "BlockCCControl", "value": { "selector": "onPress", "target": "root", "events": 32 } },
      { "name": "fontSize", "type": "FloatScale", "value": [24, 1] },
      { "name": "skew", "type": "FloatXY", "value": [5, 6] },
      { "name": "rotation", "type": "Degrees", "value": 1, "platform": 2 } ],
    "extraProperties": [ { "name": "tag", "type": "Integer", "value": 9 } ],
    "animations": [ { "timeline": "open", "properties": [
      { "name": "position", "type": "Position", "keyframes": [
        { "time": 0, "easing": "instant", "value": [0, 0] }, { "time": 1, "easing": "elasticOut", "opt": 0.3, "value": [10, 20] } ] },
      { "name": "rotation", "type": "Degrees", "keyframes": [ { "time": 0, "easing": "backInOut", "value": 90 } ] },
      { "name": "visible", "type": "Check", "keyframes": [ { "time": 0.5, "value": false } ] },
      { "name": "opacity", "type": "Byte", "keyframes": [ { "time": 0.5, "easing": "in", "opt": 2, "value": 128 } ] },
      { "name": "color", "type": "Color3", "keyframes": [ { "time": 0.5, "value": [9, 8, 7] } ] },
      { "name": "displayFrame", "type": "SpriteFrame", "keyframes": [ { "time": 0.5, "value": "images/a.png" } ] },
      { "name": "ratio", "type": "Float", "keyframes": [ { "time": 0.5 } ] } ] } ],
    "children": [ { "class": "CCNode" }, { "class": "CCSprite", "member": "m_pIcon" } ] } })";

// The final comparison is on bytes and not on JSON text, so the dump may spell things differently
// from the literal as long as it means the same document.
TEST(CCBDocumentWriter, JsonRoundTripKeepsEveryConstruct) {
    ccb::Document document;
    std::string error;
    // The later steps work on this result, so a failure has to stop the test here; the same holds
    // for the decode and the second parse.
    ASSERT_TRUE(ccb::documentFromJson(kEveryConstruct, document, &error)) << error;
    const std::vector<uint8_t> bytes = ccb::encode(document);

    ccb::Document decoded;
    ASSERT_TRUE(ccb::decode(bytes.data(), bytes.size(), decoded, &error)) << error;
    // These spot checks see what the byte comparison cannot: something lost by the first parse or
    // encode would be missing from both byte strings, and they would still match.
    EXPECT_EQ(decoded.timelines.size(), 2u);
    // The JSON chains "open" to "loop" by name; the document holds the id of that timeline, 7.
    EXPECT_EQ(decoded.timelines[0].chainedId, 7);
    // The second "rotation", the one for platform 2, counts as an entry of its own, so equal names
    // are not merged. The extra property "tag" is not in this count.
    EXPECT_EQ(decoded.root.properties.size(), 29u);
    EXPECT_EQ(decoded.root.properties[0].value[1].number, -2);
    // Entry 14 is startColor. Its two groups of four numbers lie flat in eight fields, so index 7
    // is the last number of the second group, 0.25.
    EXPECT_EQ(decoded.root.properties[14].value[7].number, 0.25);
    EXPECT_EQ(decoded.root.children[1].memberName, "m_pIcon");

    const std::string dumped = ccb::documentToJson(decoded);
    ccb::Document again;
    ASSERT_TRUE(ccb::documentFromJson(dumped, again, &error)) << error << "\n" << dumped;
    // On a mismatch the dumped JSON is printed, which shows the construct that changed.
    EXPECT_EQ(ccb::encode(again), bytes) << dumped;
}

TEST(CCBDocumentWriter, FloatsTakeTheirShortestForm) {
    struct Case {
        float value;
        std::vector<uint8_t> bytes;
    };
    // The values 0, 1, -1 and 0.5 each take a single marker byte. The whole number 7 takes marker
    // 0x04 and one more byte. 12.5 fits none of these, so marker 0x05 is followed by its four IEEE
    // single bytes, 0x41480000, lowest byte first.
    const Case cases[] = {
        {0, {0x00}}, {1, {0x01}}, {-1, {0x02}}, {0.5f, {0x03}}, {7, {0x04, 0x78}}, {12.5f, {0x05, 0x00, 0x00, 0x48, 0x41}},
    };
    for (const Case& c : cases) {
        // A new writer for each value, so that bytes() holds nothing from the case before.
        ccb::CCBByteWriter writer;
        writer.writeFloat(c.value);
        EXPECT_EQ(writer.bytes(), c.bytes) << c.value;
    }
}

TEST(CCBDocumentWriter, MistakesNameTheirPlace) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Messages are compared whole, so a change of wording fails here too. In the path a property
    // goes by its name, as in properties.x, while a child goes by its index, as in children[0].
    const Case cases[] = {
        {R"({"root": {"properties": [{"name": "x", "type": "Nope", "value": 1}]}})",
         "$.root.properties.x.type: unknown property type 'Nope'"},
        {R"({"root": {"children": [{"member": "m_pA", "memberTarget": "parent"}]}})",
         "$.root.children[0].memberTarget: unknown target 'parent'"},
        {R"({"autoPlay": "missing", "root": {}})", "$.autoPlay: no timeline named 'missing'"},
        {R"({"timelines": []})", "$.root: missing"},
        {R"({"root": {"properties": [{"name": "x", "type": "Point", "value": [1, 2, 3]}]}})",
         "$.root.properties.x.value: too many value fields (3 given, Point takes 2)"},
    };
    for (const Case& c : cases) {
        // Made anew for each case, so neither a half-filled document nor an old message carries
        // over.
        ccb::Document document;
        std::string error;
        EXPECT_FALSE(ccb::documentFromJson(c.json, document, &error)) << c.json;
        EXPECT_EQ(error, c.message);
    }
}

TEST(CCBDocumentWriter, DecoderRejectsDamagedBytes) {
    const std::vector<uint8_t> bytes = ccb::encode(ccb::Document());
    ccb::Document out;
    std::string error;
    // Tries each proper prefix of an empty document's bytes, from no bytes at all to one byte
    // short. Wherever the cut falls, decoding has to report failure.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        EXPECT_FALSE(ccb::decode(bytes.data(), size, out, &error)) << size;
    }
    // The full length decodes, so the refusals above came from the missing bytes alone. It also
    // shows that a Document used in failed decodes can be decoded into again.
    EXPECT_TRUE(ccb::decode(bytes.data(), bytes.size(), out, &error)) << error;
}

}  // namespace
