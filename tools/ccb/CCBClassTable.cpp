#include "CCBClassTable.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <sstream>

#include "CCBDocument.h"
#include "CCBJson.h"

namespace ccb {

namespace {

/// The three state variants "<prefix>|1" (normal), "|2" (highlighted) and "|3" (disabled).
void addStates(std::vector<PropertySpec>& out, int type, const char* const names[3], const char* note) {
    for (int i = 0; i < 3; ++i) out.push_back({names[i], type, note});
}

std::vector<ClassSpec> buildTable() {
    std::vector<ClassSpec> t;
    t.push_back({"CCNode", nullptr, "plain node; every class below takes these too",
                 {
                     {"position", kPosition, "position in the parent (x, y, position type)"},
                     {"anchorPoint", kPoint, "anchor point (0 to 1 of the content size)"},
                     {"contentSize", kSize, "content size (width, height, size type)"},
                     {"scale", kScaleLock, "scale x, y (scale type)"},
                     {"rotation", kDegrees, "rotation in degrees"},
                     {"rotationX", kDegrees, "rotation about x in degrees"},
                     {"rotationY", kDegrees, "rotation about y in degrees"},
                     {"skew", kFloatXY, "skew x, y in degrees"},
                     {"tag", kInteger, "the node's tag"},
                     {"visible", kCheck, "shown or hidden"},
                     {"ignoreAnchorPointForPosition", kCheck, "position places the node's origin"},
                     {"soundFile", kString, "sound played by the node; also kept as a custom property"},
                     {"overlapAllowed", kString,
                      "why the node may overlap others by design; the walk's screen check takes no finding on it "
                      "or the nodes under it"},
                 }});
    t.push_back({"CCLayer", "CCNode", "layer",
                 {
                     {"isTouchEnabled", kCheck, "receives touches"},
                     {"isAccelerometerEnabled", kCheck, "receives accelerometer events"},
                 },
                 {
                     {"isMouseEnabled", kCheck, "desktop designer switch; no effect here"},
                     {"isKeyboardEnabled", kCheck, "desktop designer switch; no effect here"},
                 }});
    t.push_back({"CCLayerColor", "CCLayer", "solid colour layer",
                 {
                     {"color", kColor3, "fill colour"},
                     {"opacity", kByte, "opacity 0 to 255"},
                     {"blendFunc", kBlendFunc, "blend function (source, destination)"},
                 }});
    t.push_back({"CCLayerGradient", "CCLayer", "gradient layer",
                 {
                     {"startColor", kColor3, "colour at the start"},
                     {"endColor", kColor3, "colour at the end"},
                     {"startOpacity", kByte, "opacity at the start"},
                     {"endOpacity", kByte, "opacity at the end"},
                     {"vector", kPoint, "direction of the gradient"},
                     {"blendFunc", kBlendFunc, "blend function (source, destination)"},
                 }});
    t.push_back({"CCSprite", "CCNode", "sprite",
                 {
                     {"displayFrame", kSpriteFrame, "the frame shown (sheet, frame name)"},
                     {"flip", kFlip, "flip x, y"},
                     {"color", kColor3, "tint"},
                     {"opacity", kByte, "opacity 0 to 255"},
                     {"blendFunc", kBlendFunc, "blend function (source, destination)"},
                 }});
    t.push_back({"CCLabelBMFont", "CCNode", "bitmap-font label",
                 {
                     {"fntFile", kFntFile, "the .fnt file"},
                     {"string", kText, "the text"},
                     {"color", kColor3, "tint"},
                     {"opacity", kByte, "opacity 0 to 255"},
                     {"blendFunc", kBlendFunc, "blend function (source, destination)"},
                 }});
    t.push_back({"CCLabelTTF", "CCNode", "font label",
                 {
                     {"string", kText, "the text"},
                     {"fontName", kFontTTF, "font name or file"},
                     {"fontSize", kFloatScale, "font size (size, scale type)"},
                     {"dimensions", kSize, "box the text is laid out in; 0 x 0 for one line"},
                     PropertySpec("horizontalAlignment", kIntegerLabeled, "0 left, 1 centre, 2 right", 0, 2),
                     PropertySpec("verticalAlignment", kIntegerLabeled, "0 top, 1 centre, 2 bottom", 0, 2),
                     {"color", kColor3, "text colour"},
                     {"opacity", kByte, "opacity 0 to 255"},
                     {"blendFunc", kBlendFunc, "blend function (source, destination)"},
                 }});
    t.push_back({"CCScale9Sprite", "CCNode", "nine-slice sprite",
                 {
                     {"spriteFrame", kSpriteFrame, "the frame sliced (sheet, frame name)"},
                     {"preferedSize", kSize, "size of the sprite (sets the content size)"},
                     {"insetLeft", kFloat, "left inset of the slices"},
                     {"insetTop", kFloat, "top inset of the slices"},
                     {"insetRight", kFloat, "right inset of the slices"},
                     {"insetBottom", kFloat, "bottom inset of the slices"},
                     {"color", kColor3, "tint"},
                     {"opacity", kByte, "opacity 0 to 255"},
                 },
                 {
                     {"contentSize", kSize, "ignored; preferedSize gives the size"},
                     {"blendFunc", kBlendFunc, "ignored"},
                 }});
    t.push_back({"CCScrollView", "CCNode", "scroll view",
                 {
                     {"contentSize", kSize, "the view size"},
                     {"container", kCCBFile, "document whose root becomes the scrolled content"},
                     PropertySpec("direction", kIntegerLabeled, "-1 none, 0 horizontal, 1 vertical, 2 both", -1, 2),
                     {"clipsToBounds", kCheck, "clips the content to the view"},
                     {"bounces", kCheck, "bounces at the ends"},
                     {"scale", kFloat, "uniform scale"},
                 }});
    t.push_back({"CCBFile", "CCNode", "placeholder for a nested document; its extraProperties go to the "
                                      "nested root and are checked only for their shape",
                 {
                     {"ccbFile", kCCBFile, "the nested document"},
                 }});
    t.push_back({"CCMenu", "CCLayer", "menu; its children are menu items", {}});
    t.push_back({"CCMenuItemImage", "CCNode", "image menu item",
                 {
                     {"normalSpriteFrame", kSpriteFrame, "image when idle"},
                     {"selectedSpriteFrame", kSpriteFrame, "image while pressed"},
                     {"disabledSpriteFrame", kSpriteFrame, "image when disabled"},
                     {"block", kBlock, "handler called on a tap"},
                     {"isEnabled", kCheck, "takes taps"},
                 }});
    {
        ClassSpec button{"CCControlButton", "CCNode", "push button",
                         {
                             {"enabled", kCheck, "takes touches"},
                             {"selected", kCheck, "shown selected"},
                             {"ccControl", kBlockCCControl, "handler and the events it is called for"},
                             {"zoomOnTouchDown", kCheck, "grows while pressed"},
                             {"labelAnchorPoint", kPoint, "anchor point of the title"},
                             {"preferedSize", kSize, "size of the button"},
                         }};
        const char* const titles[3] = {"title|1", "title|2", "title|3"};
        const char* const fonts[3] = {"titleTTF|1", "titleTTF|2", "titleTTF|3"};
        const char* const sizes[3] = {"titleTTFSize|1", "titleTTFSize|2", "titleTTFSize|3"};
        const char* const frames[3] = {"backgroundSpriteFrame|1", "backgroundSpriteFrame|2",
                                       "backgroundSpriteFrame|3"};
        const char* const colours[3] = {"titleColor|1", "titleColor|2", "titleColor|3"};
        addStates(button.properties, kString, titles, "title of the state (1 normal, 2 highlighted, 3 disabled)");
        addStates(button.properties, kFontTTF, fonts, "title font of the state");
        addStates(button.properties, kFloatScale, sizes, "title font size of the state");
        addStates(button.properties, kSpriteFrame, frames, "background of the state");
        addStates(button.properties, kColor3, colours, "title colour of the state");
        t.push_back(std::move(button));
    }
    t.push_back({"CCParticleSystemQuad", "CCNode", "particle system",
                 {
                     PropertySpec("emitterMode", kIntegerLabeled, "0 gravity, 1 radius", 0, 1),
                     PropertySpec("totalParticles", kInteger, "particle capacity", 0, INT32_MAX),
                     {"emissionRate", kFloat, "particles per second"},
                     {"duration", kFloat, "seconds of emission; -1 for ever"},
                     {"posVar", kPoint, "variance of the start position"},
                     {"gravity", kPoint, "gravity (gravity mode)"},
                     {"life", kFloatVar, "life in seconds (value, variance)"},
                     {"startSize", kFloatVar, "start size (value, variance)"},
                     {"endSize", kFloatVar, "end size (value, variance)"},
                     {"startSpin", kFloatVar, "start spin (value, variance)"},
                     {"endSpin", kFloatVar, "end spin (value, variance)"},
                     {"angle", kFloatVar, "emission angle (value, variance)"},
                     {"speed", kFloatVar, "speed (value, variance)"},
                     {"tangentialAccel", kFloatVar, "tangential acceleration (value, variance)"},
                     {"radialAccel", kFloatVar, "radial acceleration (value, variance)"},
                     {"startRadius", kFloatVar, "start radius (value, variance)"},
                     {"endRadius", kFloatVar, "end radius (value, variance)"},
                     {"rotatePerSecond", kFloatVar, "degrees per second (value, variance)"},
                     {"startColor", kColor4FVar, "start colour and its variance"},
                     {"endColor", kColor4FVar, "end colour and its variance"},
                     {"blendFunc", kBlendFunc, "blend function (source, destination)"},
                     {"texture", kTexture, "particle image"},
                 }});
    {
        ClassSpec box{"CCEditBox", "CCControlButton", "text field; Integer properties other than its own "
                                                      "are dropped (tag included)",
                      {
                          {"BackgroundResName", kString, "background image; sizes the box from the earlier "
                                                         "contentSize and position"},
                          {"PlaceHolder", kString, "text shown while empty"},
                          {"MaxLength", kInteger, "longest text"},
                          PropertySpec("ReturnType", kInteger, "0 default, 1 done, 2 send, 3 search, 4 go", 0, 4),
                      }};
        box.dropsCustomIntegers = true;
        t.push_back(std::move(box));
    }
    return t;
}

std::vector<AnimatedSpec> buildAnimatedTable() {
    return {
        {"position", kPosition, "moves to (x, y), in the node's position type"},
        {"scale", kScaleLock, "scales to (x, y), in the node's scale type"},
        {"skew", kFloatXY, "skews to (x, y) degrees"},
        {"rotation", kDegrees, "turns to the angle"},
        {"rotationX", kDegrees, "turns about x to the angle"},
        {"rotationY", kDegrees, "turns about y to the angle"},
        {"opacity", kByte, "fades to the opacity"},
        {"color", kColor3, "tints to the colour"},
        {"visible", kCheck, "shows or hides at the keyframe"},
        {"displayFrame", kSpriteFrame, "shows the frame at the keyframe (sprites)"},
    };
}

const PropertySpec* findIn(const std::vector<PropertySpec>& specs, const std::string& name, int type) {
    for (const PropertySpec& s : specs)
        if (type == s.type && name == s.name) return &s;
    return nullptr;
}

const PropertySpec* findNamed(const std::vector<PropertySpec>& specs, const std::string& name) {
    for (const PropertySpec& s : specs)
        if (name == s.name) return &s;
    return nullptr;
}

/// Markdown table cells hold no bars; state names such as "title|1" escape theirs.
std::string cell(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p == '|') out += '\\';
        out += *p;
    }
    return out;
}

void writeRows(std::ostringstream& out, const std::vector<PropertySpec>& specs) {
    for (const PropertySpec& s : specs) {
        out << "| `" << cell(s.name) << "` | " << propTypeName(s.type) << " | " << cell(s.note);
        if (s.bounded) {
            if (s.max == INT32_MAX) {
                out << " (at least " << s.min << ")";
            } else {
                out << " (" << s.min << " to " << s.max << ")";
            }
        }
        out << " |\n";
    }
}

std::string classList() {
    std::string out;
    for (const ClassSpec& c : classTable()) out += std::string(out.empty() ? "" : ", ") + c.name;
    return out;
}

/// Thrown only inside this file and caught by checkAgainstLoaders.
struct CheckError {
    std::string message;
};

[[noreturn]] void failCheck(const std::string& where, const std::string& what) {
    throw CheckError{where + ": " + what};
}

void checkProperties(const ClassSpec& cls, const std::string& className, const std::vector<Property>& properties,
                     const std::string& listPath) {
    std::set<std::pair<std::string, int>> seen;
    for (std::size_t i = 0; i < properties.size(); ++i) {
        const Property& p = properties[i];
        const std::string at = itemPath(listPath, p.name, i);
        // A later value would silently replace the earlier one.
        if (!seen.emplace(p.name, p.platform).second) failCheck(at, "property given twice");
        const char* type = propTypeName(p.type);
        const PropertyLookup found = lookupProperty(cls, p.name, p.type);
        switch (found.use) {
            case PropertyUse::kByName:
                if (found.spec->bounded && !p.value.empty() &&
                    (p.value[0].number < found.spec->min || p.value[0].number > found.spec->max)) {
                    failCheck(at + ".value", std::to_string(static_cast<long long>(p.value[0].number)) +
                                            " is out of range for " + className + "'s " + p.name + " (" +
                                            std::to_string(found.spec->min) + " to " +
                                            std::to_string(found.spec->max) + ")");
                }
                break;
            case PropertyUse::kCustom: break;
            case PropertyUse::kDropped:
                failCheck(at, className + "'s loader drops the " + type + " property '" + p.name + "'" +
                             (found.spec ? std::string(" (") + found.spec->note + ")" : std::string()));
            case PropertyUse::kWrongType:
                failCheck(at + ".type", className + " takes '" + p.name + "' as " + propTypeName(found.spec->type) +
                                       ", not " + type);
            case PropertyUse::kUnknown:
                failCheck(at, className + "'s loader does not take a " + type + " property named '" + p.name +
                             "' (see tools/ccb/PROPERTIES.md)");
        }
    }
}

void checkNode(const Node& node, const Document& document, const std::string& at) {
    const ClassSpec* cls = findClass(node.className);
    if (!cls) {
        auto game = document.gameClasses.find(node.className);
        if (game != document.gameClasses.end()) cls = findClass(game->second);
    }
    if (!cls) {
        failCheck(at + ".class", "unknown class '" + node.className + "'; the loader library registers " + classList() +
                                ", and game classes are declared under \"classes\"");
    }
    checkProperties(*cls, node.className, node.properties, at + ".properties");
    if (std::strcmp(cls->name, "CCBFile") != 0)
        checkProperties(*cls, node.className, node.extraProperties, at + ".extraProperties");
    for (std::size_t a = 0; a < node.animated.size(); ++a) {
        const std::vector<AnimatedProperty>& animated = node.animated[a].properties;
        for (std::size_t i = 0; i < animated.size(); ++i) {
            const AnimatedProperty& p = animated[i];
            const std::string path = itemPath(at + ".animations[" + std::to_string(a) + "].properties", p.name, i);
            const AnimatedSpec* spec = nullptr;
            for (const AnimatedSpec& s : animatedTable())
                if (p.name == s.name) spec = &s;
            if (!spec) {
                std::string names;
                for (const AnimatedSpec& s : animatedTable()) names += std::string(names.empty() ? "" : ", ") + s.name;
                failCheck(path, "the timeline player does not animate '" + p.name + "'; it animates " + names);
            }
            if (spec->type != p.type) {
                failCheck(path + ".type", "'" + p.name + "' is animated as " + propTypeName(spec->type) + ", not " +
                                         (propTypeName(p.type) ? propTypeName(p.type) : "an unknown type"));
            }
        }
    }
    for (std::size_t i = 0; i < node.children.size(); ++i)
        checkNode(node.children[i], document, at + ".children[" + std::to_string(i) + "]");
}

}  // namespace

bool checkAgainstLoaders(const Document& document, std::string* error) {
    try {
        if (document.version != 5) failCheck("$.version", "the reader reads version 5 only");
        checkNode(document.root, document, "$.root");
    } catch (const CheckError& e) {
        if (error) *error = e.message;
        return false;
    }
    return true;
}

const std::vector<ClassSpec>& classTable() {
    static const std::vector<ClassSpec> table = buildTable();
    return table;
}

const std::vector<AnimatedSpec>& animatedTable() {
    static const std::vector<AnimatedSpec> table = buildAnimatedTable();
    return table;
}

const ClassSpec* findClass(const std::string& name) {
    for (const ClassSpec& c : classTable())
        if (name == c.name) return &c;
    return nullptr;
}

bool isCustomType(int type) { return type == kInteger || type == kFloat || type == kCheck || type == kString; }

PropertyLookup lookupProperty(const ClassSpec& cls, const std::string& name, int type) {
    if (type == kInteger && cls.dropsCustomIntegers) {
        if (const PropertySpec* own = findIn(cls.properties, name, type)) return {PropertyUse::kByName, own};
        return {PropertyUse::kDropped, nullptr};
    }
    // The most derived loader sees the property first.
    for (const ClassSpec* c = &cls; c; c = c->base ? findClass(c->base) : nullptr) {
        if (const PropertySpec* dropped = findIn(c->dropped, name, type)) return {PropertyUse::kDropped, dropped};
        if (const PropertySpec* spec = findIn(c->properties, name, type)) return {PropertyUse::kByName, spec};
    }
    for (const ClassSpec* c = &cls; c; c = c->base ? findClass(c->base) : nullptr) {
        if (const PropertySpec* other = findNamed(c->properties, name)) return {PropertyUse::kWrongType, other};
    }
    if (isCustomType(type)) return {PropertyUse::kCustom, nullptr};
    return {PropertyUse::kUnknown, nullptr};
}

std::string classTableMarkdown() {
    std::ostringstream out;
    out << "# Properties each class takes\n\n"
           "Generated from the compiler's class table (`CCBClassTable.cpp`) by\n"
           "`ccbdoc`; do not edit by hand. Regenerate with\n"
           "`cmake --build --preset ci --target ccb_properties_doc`; the tools test\n"
           "`CCBClassTable.ReferenceIsCurrent` fails while this file is stale, and the\n"
           "reader's `CCBClassTableConformance` tests check the table against the real\n"
           "loaders and the timeline player.\n\n"
           "A class takes the properties of its base class too, less those its loader\n"
           "drops. A property of type Integer, Float, Check or String whose name no\n"
           "loader of the class applies is kept as a custom property of the loader\n"
           "(`getCustomProperties()`), unless the class says otherwise; `ccbtool\n"
           "compile` refuses every other property, a listed name given with another\n"
           "type, and a value outside a listed range. Value shapes per type are\n"
           "described at the top of `CCBJson.h`.\n";
    for (const ClassSpec& c : classTable()) {
        out << "\n## " << c.name << "\n\n" << c.note;
        if (c.base) out << ". Base: " << c.base;
        out << ".\n";
        if (!c.properties.empty()) {
            out << "\n| Name | Type | Meaning |\n|---|---|---|\n";
            writeRows(out, c.properties);
        }
        if (!c.dropped.empty()) {
            out << "\nRefused (the loader drops them):\n\n| Name | Type | Why |\n|---|---|---|\n";
            writeRows(out, c.dropped);
        }
    }
    out << "\n## Animated properties\n\nThe timeline player animates these names on any node (colour and\n"
           "opacity on nodes that have them); `ccbtool compile` refuses other names and\n"
           "other keyframe types.\n\n| Name | Keyframe type | Meaning |\n|---|---|---|\n";
    for (const AnimatedSpec& s : animatedTable())
        out << "| `" << s.name << "` | " << propTypeName(s.type) << " | " << cell(s.note) << " |\n";
    return out.str();
}

}  // namespace ccb
