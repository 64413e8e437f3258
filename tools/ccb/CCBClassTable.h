#pragma once
// What the engine's node loaders take: for every class name the default loader
// library registers, the properties its loader applies by name, with their
// type codes, and the types it keeps as custom properties under any other
// name. The compiler checks documents against this table and the property
// reference (PROPERTIES.md) is generated from it; a test in the reader's
// suite feeds every entry through the real loaders, so the table cannot drift
// from what they accept.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ccb {

struct Document;

/// One property a loader applies by name.
struct PropertySpec {
    PropertySpec(const char* name_, int type_, const char* note_) : name(name_), type(type_), note(note_) {}
    /// An integer property whose value must lie in [min_, max_].
    PropertySpec(const char* name_, int type_, const char* note_, int32_t min_, int32_t max_)
        : name(name_), type(type_), note(note_), bounded(true), min(min_), max(max_) {}

    const char* name;
    int type;          ///< a PropType code
    const char* note;  ///< what it does, for the reference
    bool bounded = false;
    int32_t min = 0, max = 0;  ///< accepted range of an integer value when bounded
};

/// One registered class. Properties of `base` apply too, except `dropped`.
struct ClassSpec {
    ClassSpec(const char* name_, const char* base_, const char* note_, std::vector<PropertySpec> properties_,
              std::vector<PropertySpec> dropped_ = {})
        : name(name_), base(base_), note(note_), properties(std::move(properties_)), dropped(std::move(dropped_)) {}

    const char* name;
    const char* base;  ///< null for CCNode
    const char* note;
    std::vector<PropertySpec> properties;
    /// Properties of a base class that this class's loader consumes without effect.
    std::vector<PropertySpec> dropped;
    /// True when Integer properties of unlisted names are dropped instead of
    /// kept as custom properties.
    bool dropsCustomIntegers = false;
};

/// A property the timeline player animates, with the type its keyframes carry.
struct AnimatedSpec {
    const char* name;
    int type;
    const char* note;
};

/// Every property name the timeline player animates; any class may animate
/// any of them (those of colour and opacity act on nodes that have them).
const std::vector<AnimatedSpec>& animatedTable();

/// Every class of the default loader library, CCNode first, bases before
/// the classes derived from them.
const std::vector<ClassSpec>& classTable();

/// The class of that name; null when none is registered under it.
const ClassSpec* findClass(const std::string& name);

/// How a class's loader treats one (name, type) property.
enum class PropertyUse {
    kByName,     ///< applied by name (spec set)
    kCustom,     ///< kept as a custom property of the loader
    kDropped,    ///< consumed without effect
    kWrongType,  ///< the name is applied, but with another type (spec set to it)
    kUnknown,    ///< the loader logs it as unexpected
};

struct PropertyLookup {
    PropertyUse use = PropertyUse::kUnknown;
    const PropertySpec* spec = nullptr;
};

/// How `cls` treats the property, looking through its bases.
PropertyLookup lookupProperty(const ClassSpec& cls, const std::string& name, int type);

/// True for the types that unlisted names keep as custom properties.
bool isCustomType(int type);

/// Checks a parsed document against the table: every node's class is a
/// library class or a game class declared in the document, every property
/// is one its loader takes, with the listed type and within the listed
/// range, and every animated property one the timeline player animates, with
/// its keyframe type. A CCBFile node's extra properties go to the nested document's
/// root, whose class is not known here, and are not checked. False with
/// "<JSON path>: <what>" (the paths of documentFromJson).
bool checkAgainstLoaders(const Document& document, std::string* error);

/// The property reference in Markdown, as checked in at tools/ccb/PROPERTIES.md.
std::string classTableMarkdown();

}  // namespace ccb
