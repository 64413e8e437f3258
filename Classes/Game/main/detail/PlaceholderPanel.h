#pragma once

// The look of a window whose feature is not built yet: a tinted panel of the
// given size with a caption in its middle. Shared by the small stand-in
// windows the main scene opens.

#include <string>

#include "CCDirector.h"
#include "base_nodes/CCNode.h"
#include "label_nodes/CCLabelTTF.h"
#include "layers_scenes_transitions_nodes/CCLayerColor.h"

namespace placeholder {

/// Adds the panel (at the node's origin) and its caption to `host`; the
/// caption label, or null when it cannot be made.
inline engine::CCLabelTTF* addPanel(engine::CCNode* host, const engine::CCSize& size, engine::ccColor4B tint,
                                    const std::string& caption, float fontSize = 28)
{
    host->setContentSize(size);
    host->addChild(engine::CCLayerColor::create(tint, size.width, size.height));
    engine::CCLabelTTF* label = engine::CCLabelTTF::create(caption.c_str(), "Helvetica", fontSize);
    if (label) {
        label->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
        host->addChild(label);
    }
    return label;
}

/// The design size of the screen (640 x 960 without a director).
inline engine::CCSize screenSize()
{
    return engine::CCDirector::hasSharedDirector() ? engine::CCDirector::sharedDirector()->getWinSize()
                                                   : engine::CCSize(640, 960);
}

}  // namespace placeholder
