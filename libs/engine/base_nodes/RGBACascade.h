#pragma once

// The colour and opacity cascade shared by every CCRGBAProtocol implementer:
// a displayed value is the real value scaled by the cascading parent's
// displayed value, and a cascading node passes its displayed values on to
// those children that implement CCRGBAProtocol (the others are skipped with
// their subtrees).

#include "ccTypes.h"

namespace engine {

class CCNode;

namespace cascade {

/// real × parent / 255, computed in double precision and truncated.
unsigned char scaled(unsigned char real, unsigned char parent);
/// scaled() per channel.
ccColor3B scaled(const ccColor3B& real, const ccColor3B& parent);

/// The parent's displayed opacity when it implements CCRGBAProtocol and
/// cascades opacity; 255 otherwise (also for a null parent).
unsigned char parentOpacity(CCNode* parent);
/// The parent's displayed colour when it implements CCRGBAProtocol and
/// cascades colour; white otherwise (also for a null parent).
ccColor3B parentColor(CCNode* parent);

/// updateDisplayedOpacity(opacity) on each child of `node` that implements
/// CCRGBAProtocol, in child order.
void toChildren(CCNode* node, unsigned char opacity);
/// updateDisplayedColor(color) on each child of `node` that implements
/// CCRGBAProtocol, in child order.
void toChildren(CCNode* node, const ccColor3B& color);

}  // namespace cascade
}  // namespace engine
