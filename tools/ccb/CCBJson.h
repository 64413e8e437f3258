#pragma once
// The readable text form of a UI document, for people to write by hand and
// for dumps of binary documents. A document is a JSON object:
//
//   { "autoPlay": "enter",                      // timeline name or id; omit for none
//     "jsControlled": false, "version": 5,      // optional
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

#include <string>

#include "CCBDocument.h"

namespace ccb {

/// Parses the text form. False with a message saying what and where.
bool documentFromJson(const std::string& text, Document& out, std::string* error);

/// The text form of a document, indented, with type, easing and target names.
std::string documentToJson(const Document& document);

}  // namespace ccb
