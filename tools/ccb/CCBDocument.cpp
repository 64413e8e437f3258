/*
 * Converts a Document tree to and from the compact "ibcc" binary form. Layout strings, one letter
 * per primitive, drive both directions, so writer and reader agree on the fields of a value. The
 * encoder walks the tree into a body buffer while gathering strings, then puts the header and
 * string table in front. The decoder loads that table first, resolves indices against it, and
 * carries a sticky failure flag that ends its loops. A change to the order of writes in Encoder
 * needs the same change on the reading side.
 */
#include "CCBDocument.h"

#include <cstring>
#include <map>

#include "CCBByteWriter.h"

namespace ccb {

namespace {

// The index is the type code stored in the binary, so entries must keep their places, and a new
// type needs an entry here and in kValueLayouts at the same index.
const char* const kTypeNames[kPropTypeCount] = {
    "Position", "Size", "Point", "PointLock", "ScaleLock", "Degrees", "Integer", "Float",
    "FloatVar", "Check", "SpriteFrame", "Texture", "Byte", "Color3", "Color4FVar", "Flip",
    "BlendFunc", "FntFile", "Text", "FontTTF", "IntegerLabeled", "Block", "Animation", "CCBFile",
    "String", "BlockCCControl", "FloatScale", "FloatXY",
};

// One letter per primitive, in stream order: f float, u unsigned, s signed, b byte, B bool, r
// index into the string table. Entry 0, "ffu", makes a Position two floats followed by an
// unsigned.
const char* const kValueLayouts[kPropTypeCount] = {
    "ffu", "ffu", "ff", "ff", "ffu", "f", "s", "f", "ff", "B", "rr", "r", "b", "bbb",
    "ffffffff", "BB", "uu", "r", "r", "r", "s", "ru", "rr", "r", "r", "ruu", "fu", "ff",
};

// The index is the easing code written with each keyframe, so the order is part of the format.
const char* const kEasingNames[14] = {
    "instant", "linear", "in", "out", "inOut", "elasticIn", "elasticOut", "elasticInOut",
    "bounceIn", "bounceOut", "bounceInOut", "backIn", "backOut", "backInOut",
};

/// Writes the body (everything after the string cache) and collects strings.
class Encoder {
public:
    // The flag must equal the one written in the header, because the reader uses the header's flag
    // to decide whether a controller name follows each class name.
    explicit Encoder(bool jsControlled) : jsControlled_(jsControlled) {}

    void stringRef(const std::string& text) {
        // Each distinct text gets the next free index at its first use, and repeats reuse it.
        // Writing "a", "b", "a" emits 0, 1, 0 and leaves two entries in strings_, whose order is
        // the order of the table in the output.
        auto found = index_.find(text);
        if (found == index_.end()) {
            found = index_.emplace(text, static_cast<uint32_t>(strings_.size())).first;
            strings_.push_back(text);
        }
        body_.writeUnsigned(found->second);
    }

    void fields(const char* layout, const std::vector<Field>& values) {
        for (std::size_t i = 0; layout[i] != '\0'; ++i) {
            const Field empty;
            // The layout decides how many primitives go out, not the vector: missing values are
            // written from a default Field and surplus ones are ignored. The stream therefore
            // stays in step with the reader even for a short list.
            const Field& f = i < values.size() ? values[i] : empty;
            switch (layout[i]) {
                case 'f': body_.writeFloat(static_cast<float>(f.number)); break;
                // The integer casts expect a number already within the range of the target type,
                // since C++ does not define the result of converting an out-of-range double.
                case 'u': body_.writeUnsigned(static_cast<uint32_t>(f.number)); break;
                case 's': body_.writeSigned(static_cast<int32_t>(f.number)); break;
                case 'b': body_.writeByte(static_cast<uint8_t>(f.number)); break;
                case 'B': body_.writeBool(f.number != 0); break;
                case 'r': stringRef(f.text); break;
                default: break;
            }
        }
    }

    void property(const Property& p) {
        // The type comes first because the reader needs it to pick the layout. The value carries
        // no length of its own.
        body_.writeUnsigned(static_cast<uint32_t>(p.type));
        stringRef(p.name);
        body_.writeByte(static_cast<uint8_t>(p.platform));
        fields(valueLayout(p.type), p.value);
    }

    void node(const Node& n) {
        stringRef(n.className);
        if (jsControlled_) stringRef(n.controllerName);
        body_.writeUnsigned(static_cast<uint32_t>(n.memberTarget));
        // A name is stored only for a nonzero target, so a memberName set alongside target 0 does
        // not survive a round trip.
        if (n.memberTarget != 0) stringRef(n.memberName);
        body_.writeUnsigned(static_cast<uint32_t>(n.animated.size()));
        for (const NodeTimeline& t : n.animated) {
            body_.writeUnsigned(static_cast<uint32_t>(t.timelineId));
            body_.writeUnsigned(static_cast<uint32_t>(t.properties.size()));
            for (const AnimatedProperty& p : t.properties) {
                stringRef(p.name);
                body_.writeUnsigned(static_cast<uint32_t>(p.type));
                body_.writeUnsigned(static_cast<uint32_t>(p.keyframes.size()));
                for (const Keyframe& k : p.keyframes) {
                    body_.writeFloat(k.time);
                    body_.writeUnsigned(static_cast<uint32_t>(k.easing));
                    // The option is present only for easings that take one. The reader asks
                    // easingHasOption() the same question, so changing its answer for a code
                    // changes the format.
                    if (easingHasOption(k.easing)) body_.writeFloat(k.easingOpt);
                    fields(keyframeLayout(p.type), k.value);
                }
            }
        }
        body_.writeUnsigned(static_cast<uint32_t>(n.properties.size()));
        // Both counts precede both lists. The reader treats the lists as one run and splits it by
        // index, so regular properties must be written first.
        body_.writeUnsigned(static_cast<uint32_t>(n.extraProperties.size()));
        for (const Property& p : n.properties) property(p);
        for (const Property& p : n.extraProperties) property(p);
        body_.writeUnsigned(static_cast<uint32_t>(n.children.size()));
        for (const Node& child : n.children) node(child);
    }

    void timeline(const Timeline& t) {
        body_.writeFloat(t.duration);
        stringRef(t.name);
        body_.writeUnsigned(static_cast<uint32_t>(t.id));
        // Signed, unlike the id above, so a negative value can be stored.
        body_.writeSigned(t.chainedId);
        body_.writeUnsigned(static_cast<uint32_t>(t.callbacks.size()));
        for (const CallbackKeyframe& k : t.callbacks) {
            body_.writeFloat(k.time);
            stringRef(k.selector);
            body_.writeUnsigned(static_cast<uint32_t>(k.target));
        }
        body_.writeUnsigned(static_cast<uint32_t>(t.sounds.size()));
        for (const SoundKeyframe& k : t.sounds) {
            body_.writeFloat(k.time);
            stringRef(k.file);
            body_.writeFloat(k.pitch);
            body_.writeFloat(k.pan);
            body_.writeFloat(k.gain);
        }
    }

    CCBByteWriter body_;
    // Filled as a side effect of writing body_, so it is complete only once the whole tree has
    // been walked.
    std::vector<std::string> strings_;

private:
    bool jsControlled_;
    std::map<std::string, uint32_t> index_;
};

/// Bounds-checked reader of the primitives, for decode().
class Decoder {
public:
    // Keeps the pointers without copying, so the buffer and the error string must outlive the
    // decoder. A null error drops the message but still records the failure.
    Decoder(const uint8_t* data, std::size_t size, std::string* error)
        : data_(data), size_(size), error_(error) {}

    bool failed() const { return failed_; }

    bool fail(const std::string& what) {
        // Only the first failure sets the message, so later errors that follow from it cannot hide
        // the cause. The false result lets callers write "return fail(...)".
        if (!failed_ && error_) *error_ = what + " at byte " + std::to_string(pos_);
        failed_ = true;
        return false;
    }

    int bit() {
        if (pos_ >= size_) return fail("unexpected end of document"), 0;
        // Bits are taken from the least significant end of each byte upwards.
        const int b = (data_[pos_] >> bit_) & 1;
        if (++bit_ == 8) {
            bit_ = 0;
            ++pos_;
        }
        return b;
    }

    void align() {
        // Skips the unused bits of a partly read byte, so that byte(), which ignores bit_, starts
        // at a whole byte. When bit_ is already 0, the cursor is on a boundary and must not move.
        if (bit_ != 0) {
            bit_ = 0;
            ++pos_;
        }
    }

    /// The gamma-coded number v (at least 1); 0 on failure.
    uint64_t gamma() {
        // The code is n zero bits, a one bit, then the n lower bits of v, highest first. Byte 0x14
        // yields the bits 0, 0, 1, 0, 1: n is 2 and v grows 1, 2, 5. Since v is at least 1 on
        // success, 0 is free to signal failure.
        if (failed_) return 0;
        int n = 0;
        while (!failed_ && bit() == 0) {
            // At most 31 zeros are accepted, which keeps v within 32 bits.
            if (++n > 31) return fail("integer code longer than 32 bits"), 0;
        }
        uint64_t v = 1;
        for (int i = 0; i < n && !failed_; ++i) v = (v << 1) | static_cast<uint64_t>(bit());
        align();
        return failed_ ? 0 : v;
    }

    int64_t readUnsigned() {
        const uint64_t v = gamma();
        // Stored values are shifted up by one because the code cannot express 0, so v = 5 means 4.
        // A failure also returns 0, so callers that care must check failed().
        return v == 0 ? 0 : static_cast<int64_t>(v - 1);
    }

    int64_t readSigned() {
        const uint64_t v = gamma();
        if (v == 0) return 0;
        // Odd codes are zero or positive and even codes negative: v = 1, 2, 3, 4, 5 gives 0, -1,
        // 1, -2, 2.
        return (v & 1) ? static_cast<int64_t>((v - 1) / 2) : -static_cast<int64_t>(v / 2);
    }

    /// A count that cannot exceed the bytes left (every element takes one).
    std::size_t count(const char* what) {
        const int64_t c = readUnsigned();
        if (failed_) return 0;
        // Stops a corrupt count before any loop relies on it: with 10 bytes left, a count of 11 is
        // rejected. The subtraction cannot wrap because pos_ stays at or below size_.
        if (c < 0 || static_cast<uint64_t>(c) > size_ - pos_) {
            fail(std::string("implausible ") + what + " count " + std::to_string(c));
            return 0;
        }
        return static_cast<std::size_t>(c);
    }

    uint8_t byte() {
        if (failed_) return 0;
        if (pos_ >= size_) return fail("unexpected end of document"), 0;
        return data_[pos_++];
    }

    float readFloat() {
        // A tag byte selects the form. Tags 0 to 3 stand for a constant and use no further bytes,
        // and tag 4 is followed by a signed integer code, so 12 is tag 4 and then v = 25. Other
        // tags are followed by the four raw bytes of a float.
        const uint8_t type = byte();
        switch (type) {
            case 0: return 0.0f;
            case 1: return 1.0f;
            case 2: return -1.0f;
            case 3: return 0.5f;
            case 4: return static_cast<float>(readSigned());
            default: break;
        }
        if (failed_) return 0;
        if (size_ - pos_ < 4) return fail("unexpected end of document"), 0.0f;
        uint32_t bits = 0;
        // Assembles the bits lowest byte first by shifting, so the result does not depend on the
        // byte order of the host.
        for (int i = 0; i < 4; ++i) bits |= uint32_t{data_[pos_ + i]} << (8 * i);
        pos_ += 4;
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    std::string rawString() {
        const unsigned length = (unsigned{byte()} << 8) | byte();
        if (failed_) return {};
        if (size_ - pos_ < length) return fail("string runs past the end"), std::string();
        const char* start = reinterpret_cast<const char*>(data_ + pos_);
        pos_ += length;
        // The cursor has moved by the full stored length, but the text ends at the first zero
        // byte. An entry of 5 bytes with a zero at index 3 uses up five and returns three
        // characters.
        return std::string(start, strnlen(start, length));
    }

    std::string stringRef() {
        const int64_t index = readUnsigned();
        if (failed_) return {};
        // Valid indices run from 0 to size - 1, so with an empty table each reference fails.
        if (index < 0 || static_cast<uint64_t>(index) >= strings.size()) {
            fail("string reference " + std::to_string(index) + " outside the cache of " +
                 std::to_string(strings.size()));
            return {};
        }
        return strings[static_cast<std::size_t>(index)];
    }

    std::vector<Field> fields(const char* layout) {
        std::vector<Field> out;
        for (std::size_t i = 0; layout[i] != '\0' && !failed_; ++i) {
            Field f;
            switch (layout[i]) {
                case 'f': f.number = readFloat(); break;
                case 'u': f.number = static_cast<double>(readUnsigned()); break;
                case 's': f.number = static_cast<double>(readSigned()); break;
                case 'b':
                // Keeps the byte as read, so a bool stored as 2 stays 2 here; the encoder writes
                // it back through a nonzero test.
                case 'B': f.number = byte(); break;
                case 'r': f.text = stringRef(); break;
                default: break;
            }
            out.push_back(std::move(f));
        }
        return out;
    }

    bool property(Property& p) {
        const int64_t type = readUnsigned();
        p.name = stringRef();
        p.platform = byte();
        if (failed_) return false;
        // An unknown type has to end decoding: without its layout the length of the value is
        // unknown, and the next property could not be found.
        if (type < 0 || type >= kPropTypeCount)
            return fail("unknown property type " + std::to_string(type));
        p.type = static_cast<int>(type);
        p.value = fields(valueLayout(p.type));
        return !failed_;
    }

    bool node(Node& n, bool jsControlled, int depth) {
        // Bounds the recursion on hostile or damaged input. The root counts as depth 1, so a tree
        // of exactly kMaxNodeDepth levels is accepted.
        if (depth > kMaxNodeDepth) return fail("nodes nested too deeply");
        n.className = stringRef();
        if (jsControlled) n.controllerName = stringRef();
        n.memberTarget = static_cast<int>(readUnsigned());
        if (n.memberTarget != 0) n.memberName = stringRef();
        const std::size_t timelines = count("animated timeline");
        for (std::size_t t = 0; t < timelines && !failed_; ++t) {
            NodeTimeline nt;
            nt.timelineId = static_cast<int>(readUnsigned());
            const std::size_t props = count("animated property");
            for (std::size_t i = 0; i < props && !failed_; ++i) {
                AnimatedProperty ap;
                ap.name = stringRef();
                ap.type = static_cast<int>(readUnsigned());
                const std::size_t keys = count("keyframe");
                for (std::size_t k = 0; k < keys && !failed_; ++k) {
                    Keyframe key;
                    key.time = readFloat();
                    key.easing = static_cast<int>(readUnsigned());
                    if (easingHasOption(key.easing)) key.easingOpt = readFloat();
                    // The layout depends on the animated property's type, not on the keyframe, so
                    // ap.type must be read before the keys.
                    key.value = fields(keyframeLayout(ap.type));
                    ap.keyframes.push_back(std::move(key));
                }
                nt.properties.push_back(std::move(ap));
            }
            n.animated.push_back(std::move(nt));
        }
        const std::size_t regular = count("property");
        const std::size_t extra = count("extra property");
        // One loop covers both lists: with 3 regular and 2 extra properties, indices 0 to 2 go to
        // the first and 3 to 4 to the second.
        for (std::size_t i = 0; i < regular + extra && !failed_; ++i) {
            Property p;
            if (!property(p)) break;
            (i < regular ? n.properties : n.extraProperties).push_back(std::move(p));
        }
        const std::size_t children = count("child");
        for (std::size_t i = 0; i < children && !failed_; ++i) {
            n.children.emplace_back();
            // The child is filled in place. The reference stays valid because the call adds only
            // to the child's own vectors, and its result can be ignored because failed_ ends the
            // loop.
            node(n.children.back(), jsControlled, depth + 1);
        }
        return !failed_;
    }

    std::vector<std::string> strings;
    std::size_t pos_ = 0;

private:
    const uint8_t* data_;
    std::size_t size_;
    std::string* error_;
    int bit_ = 0;
    bool failed_ = false;
};

}  // namespace

const char* propTypeName(int code) {
    // Null for a code outside the table, so callers must check before building a string from it.
    return code >= 0 && code < kPropTypeCount ? kTypeNames[code] : nullptr;
}

int propTypeFromName(const std::string& name) {
    // The match is exact, including case, and -1 means no such type.
    for (int i = 0; i < kPropTypeCount; ++i)
        if (name == kTypeNames[i]) return i;
    return -1;
}

const char* valueLayout(int code) {
    // An unknown code gives an empty layout rather than null, so both fields() functions can walk
    // the result without a check and handle no values.
    return code >= 0 && code < kPropTypeCount ? kValueLayouts[code] : "";
}

const char* keyframeLayout(int code) {
    // Keyframes can carry less than the property itself: a Position property is "ffu" but its
    // keyframe is "ff", without the trailing unsigned. Types not listed have keyframes with a time
    // and easing but no value.
    switch (code) {
        case kPosition:
        case kScaleLock:
        case kFloatXY: return "ff";
        case kDegrees: return "f";
        case kCheck: return "B";
        case kByte: return "b";
        case kColor3: return "bbb";
        case kSpriteFrame: return "rr";
        default: return "";
    }
}

const char* easingName(int type) { return type >= 0 && type < 14 ? kEasingNames[type] : nullptr; }

int easingFromName(const std::string& name) {
    for (int i = 0; i < 14; ++i)
        if (name == kEasingNames[i]) return i;
    return -1;
}

std::vector<uint8_t> encode(const Document& document) {
    // The string table comes before the body in the output but is known only after the body is
    // written, hence the separate buffer that is appended last.
    Encoder encoder(document.jsControlled);
    encoder.body_.writeUnsigned(static_cast<uint32_t>(document.timelines.size()));
    for (const Timeline& t : document.timelines) encoder.timeline(t);
    encoder.body_.writeSigned(document.autoPlayId);
    encoder.node(document.root);

    CCBByteWriter out;
    out.writeRaw("ibcc", 4);
    out.writeUnsigned(static_cast<uint32_t>(document.version));
    out.writeBool(document.jsControlled);
    out.writeUnsigned(static_cast<uint32_t>(encoder.strings_.size()));
    for (const std::string& s : encoder.strings_) out.writeString(s);
    out.append(encoder.body_.bytes());
    return std::move(out.bytes());
}

bool decode(const uint8_t* data, std::size_t size, Document& out, std::string* error) {
    // Clears earlier contents first. After a failure, out can hold the part read so far, so use it
    // only when the result is true.
    out = Document();
    Decoder in(data, size, error);
    if (size < 4 || std::memcmp(data, "ibcc", 4) != 0) return in.fail("bad magic");
    in.pos_ = 4;
    out.version = static_cast<int>(in.readUnsigned());
    if (in.failed()) return false;
    // The version is checked before anything else is read, as the rest of the layout is only known
    // for version 5.
    if (out.version != 5) return in.fail("unsupported version " + std::to_string(out.version));
    out.jsControlled = in.byte() != 0;
    const std::size_t strings = in.count("string");
    // The whole table has to be loaded before the timelines, whose names are already indices into
    // it.
    for (std::size_t i = 0; i < strings && !in.failed(); ++i) in.strings.push_back(in.rawString());
    const std::size_t timelines = in.count("timeline");
    for (std::size_t i = 0; i < timelines && !in.failed(); ++i) {
        Timeline t;
        t.duration = in.readFloat();
        t.name = in.stringRef();
        t.id = static_cast<int>(in.readUnsigned());
        t.chainedId = static_cast<int>(in.readSigned());
        const std::size_t callbacks = in.count("callback keyframe");
        for (std::size_t k = 0; k < callbacks && !in.failed(); ++k) {
            CallbackKeyframe c;
            c.time = in.readFloat();
            c.selector = in.stringRef();
            c.target = static_cast<int>(in.readUnsigned());
            t.callbacks.push_back(std::move(c));
        }
        const std::size_t sounds = in.count("sound keyframe");
        for (std::size_t k = 0; k < sounds && !in.failed(); ++k) {
            SoundKeyframe s;
            s.time = in.readFloat();
            s.file = in.stringRef();
            s.pitch = in.readFloat();
            s.pan = in.readFloat();
            s.gain = in.readFloat();
            t.sounds.push_back(std::move(s));
        }
        out.timelines.push_back(std::move(t));
    }
    out.autoPlayId = static_cast<int>(in.readSigned());
    if (in.failed()) return false;
    // Succeeds as soon as the root and its descendants are read, without looking at bytes that may
    // follow.
    return in.node(out.root, out.jsControlled, 1);
}

Property numberProperty(int type, const std::string& name, std::vector<double> numbers) {
    Property p;
    p.type = type;
    p.name = name;
    // Numbers must follow the letters of the type's layout: for a Position, "ffu", the list is two
    // floats and then the unsigned. The platform keeps its default.
    for (double n : numbers) p.value.push_back(Field{n, {}});
    return p;
}

Property textProperty(int type, const std::string& name, const std::string& text) {
    Property p;
    p.type = type;
    p.name = name;
    // The text becomes field 0, so it reaches the encoder only for layouts that start with r. For
    // "rr" the second reference is written from a default Field.
    p.value.push_back(Field{0, text});
    return p;
}

}  // namespace ccb
