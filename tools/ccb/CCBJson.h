#pragma once
// The readable text form of a UI document, for people to write by hand and
// for dumps of binary documents. A document is a JSON object:
//
//   { "autoPlay": "enter",                      // timeline name or id; omit for none
//     "jsControlled": false, "version": 5,      // optional
//     "classes": { "QD_SceneRegist": "CCLayer" },  // game classes: the library class
//                                                  // whose properties each takes
//     "timelines": [ { "name": "enter", "id": 0, "duration": 1.5, "chained": "loop",
//                      "callbacks": [ { "time": 1.5, "selector": "onDone", "target": "owner" } ],
//                      "sounds": [ { "time": 0, "file": "sfx/open.mp3", "pitch": 1, "pan": 0, "gain": 1 } ] } ],
//     "root": NODE }
//
//   NODE = { "class": "CCLayer", "member": "m_pTitle", "memberTarget": "owner",
//            "controller": "...",                // script-controlled documents only
//            "properties": [ PROPERTY ... ], "extraProperties": [ PROPERTY ... ],
//            "animations": [ { "timeline": "enter", "properties": [
//                { "name": "position", "type": "Position",
//                  "keyframes": [ { "time": 0, "easing": "linear", "value": [0, 0] },
//                                 { "time": 1, "easing": "out", "opt": 2, "value": [100, 0] } ] } ] } ],
//            "children": [ NODE ... ] }
//
//   PROPERTY = { "name": "position", "type": "Position", "value": [10, 20, 0], "platform": 0 }
//
// Every key outside this grammar is an error, and so are a missing required
// key ("root"; a timeline's "name"; a property's "name", "type" and "value"; a
// keyframe's "time", its "value" where the type's keyframes carry one and its
// "opt" for easings "in" to "elasticInOut" (other easings ignore one); a
// callback's "time" and
// "selector"; a sound's "time" and "file"), a value of the wrong kind, a
// number outside its field's range (floats finite and within float range,
// bytes 0 to 255, unsigned fields 0 to 2^31-1, signed ones 32-bit), a
// string over 65,535 bytes or with a NUL, a timeline name or id given
// twice, and nodes nested deeper than
// the reader reads (256 levels). "class" defaults to "CCNode".
//
// "memberTarget" defaults to "owner" when "member" is given; targets are
// "none", "root" or "owner" (or 0, 1, 2). "id" defaults to the timeline's
// index. Types are the format's names ("Position" ... "FloatXY") or codes;
// easings are "instant", "linear", "in", "out", "inOut", "elasticIn",
// "elasticOut", "elasticInOut", "bounceIn", "bounceOut", "bounceInOut",
// "backIn", "backOut", "backInOut" or 0 to 13.
//
// Values: one field is a plain number, bool or string; several are an array
// in the format's field order, trailing fields defaulting to 0 or "" (so
// "Position": [x, y] means position type 0). Colours are [r, g, b];
// Color4FVar is [[r, g, b, a], [r, g, b, a]]; a SpriteFrame is
// ["sheet.plist", "frame.png"] or just "image.png"; Block values are
// { "selector": "onTap", "target": "owner" } and BlockCCControl ones add
// "events": 32.

#include <cstddef>
#include <string>

#include "CCBDocument.h"

namespace ccb {

/// Parses the text form, checking the grammar above but not what the loaders
/// take (tests build documents the loaders must refuse). False with a message
/// "<JSON path>: <what>", such as "$.root.children[2].properties.position.value: ...".
bool documentFromJson(const std::string& text, Document& out, std::string* error);

/// documentFromJson, then checkAgainstLoaders: what `ccbtool compile` accepts.
bool compileJson(const std::string& text, Document& out, std::string* error);

/// The path of an item of a list: "<list>.<name>" for properties with a plain
/// name (letters, digits, '_', '|'), else "<list>[<index>]".
std::string itemPath(const std::string& listPath, const std::string& name, std::size_t index);

/// The text form of a document, indented, with type, easing and target names.
/// Keys keep the grammar's order (a node's class first, its children last);
/// strings are written byte for byte, escaping only quotes, backslashes and
/// control characters, so UTF-8 text stays readable.
std::string documentToJson(const Document& document);

}  // namespace ccb
