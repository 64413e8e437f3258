#pragma once
// In-memory model of a ".ccbi" UI document (format version 5) with an encoder
// that writes the binary form and a decoder that reads it back. The model is
// independent of the engine: the command-line tool, the tests and the fixture
// writers build documents with it.
//
// Property and keyframe values are lists of fields whose kinds follow the
// property's type code (valueLayout / keyframeLayout): 'f' float, 'u' unsigned
// integer, 's' signed integer, 'b' byte, 'B' bool, 'r' string. Numbers sit in
// Field::number, strings in Field::text.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ccb {

/// Property type codes of the format.
enum PropType : int {
    kPosition = 0, kSize, kPoint, kPointLock, kScaleLock, kDegrees, kInteger, kFloat, kFloatVar,
    kCheck, kSpriteFrame, kTexture, kByte, kColor3, kColor4FVar, kFlip, kBlendFunc, kFntFile,
    kText, kFontTTF, kIntegerLabeled, kBlock, kAnimation, kCCBFile, kString, kBlockCCControl,
    kFloatScale, kFloatXY,
};
constexpr int kPropTypeCount = 28;

/// The deepest node nesting the reader reads; the root is level 1.
constexpr int kMaxNodeDepth = 256;

/// Member and callback target types.
enum TargetType : int { kTargetNone = 0, kTargetDocumentRoot = 1, kTargetOwner = 2 };

/// "Position" ... "FloatXY"; null for codes outside 0..27.
const char* propTypeName(int code);
/// The code of a type name; -1 when unknown.
int propTypeFromName(const std::string& name);
/// Field kinds of a property value of the code; "" for unknown codes.
const char* valueLayout(int code);
/// Field kinds of a keyframe value of the code; "" when keyframes carry none.
const char* keyframeLayout(int code);
/// Easing names by type 0..13 ("instant", "linear", "in", "out", "inOut",
/// "elasticIn" ...); null outside.
const char* easingName(int type);
/// -1 when unknown.
int easingFromName(const std::string& name);
/// True for the easing types whose keyframes carry an option (2 to 7).
inline bool easingHasOption(int type) { return type >= 2 && type <= 7; }

struct Field {
    double number = 0;
    std::string text;
};

struct Property {
    int type = kPosition;  ///< any code may be written, also unknown ones
    std::string name;
    int platform = 0;  ///< 0 all, 1 iOS, 2 Mac
    std::vector<Field> value;
};

struct Keyframe {
    float time = 0;
    int easing = 1;
    float easingOpt = 0;  ///< written only for easing types 2 to 7
    std::vector<Field> value;
};

struct AnimatedProperty {
    std::string name;
    int type = kPosition;
    std::vector<Keyframe> keyframes;
};

/// The properties one timeline animates on one node.
struct NodeTimeline {
    int timelineId = 0;
    std::vector<AnimatedProperty> properties;
};

struct Node {
    std::string className = "CCNode";
    std::string controllerName;  ///< written only for script-controlled documents
    int memberTarget = kTargetNone;
    std::string memberName;  ///< written only when memberTarget is not 0
    std::vector<NodeTimeline> animated;
    std::vector<Property> properties;
    std::vector<Property> extraProperties;
    std::vector<Node> children;
};

struct CallbackKeyframe {
    float time = 0;
    std::string selector;
    int target = kTargetOwner;
};

struct SoundKeyframe {
    float time = 0;
    std::string file;
    float pitch = 1, pan = 0, gain = 1;
};

struct Timeline {
    float duration = 0;
    std::string name;
    int id = 0;
    int chainedId = -1;
    std::vector<CallbackKeyframe> callbacks;
    std::vector<SoundKeyframe> sounds;
};

struct Document {
    int version = 5;
    bool jsControlled = false;
    std::vector<Timeline> timelines;
    int autoPlayId = -1;
    Node root;
    /// Text form only, never encoded: game classes (registered by game code
    /// with a loader derived from a library one) and the library class each
    /// takes the properties of.
    std::map<std::string, std::string> gameClasses;
};

/// The binary document. Strings go into the cache in order of first use.
std::vector<uint8_t> encode(const Document& document);

/// Reads a binary document into `out`. False with a message naming what was
/// wrong and the byte offset when the bytes are not a well-formed version-5
/// document (bad magic, bad version, truncation, a string reference outside
/// the cache, an over-long integer, an unknown property type code).
bool decode(const uint8_t* data, std::size_t size, Document& out, std::string* error);

// Helpers for building values by hand -----------------------------------------

/// A property of `type` with numeric fields.
Property numberProperty(int type, const std::string& name, std::vector<double> numbers);
/// A property of `type` with one string field (Texture, Text, String ...).
Property textProperty(int type, const std::string& name, const std::string& text);

}  // namespace ccb
