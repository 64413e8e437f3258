#pragma once

#include "menu_nodes/CCMenuItemSprite.h"

namespace engine {

class CCSpriteFrame;

/// A sprite item whose images are set from sprite frames after creation
/// (the document reader and game code do so).
class CCMenuItemImage : public CCMenuItemSprite {
public:
    CCMenuItemImage() = default;

    /// No images and no handler; press scale on. Autoreleased.
    static CCMenuItemImage* create();
    /// initWithNormalSprite with everything null. True.
    bool init() override;

    /// Each makes a sprite of the frame and sets it as that image. A null
    /// frame is ignored.
    void setNormalSpriteFrame(CCSpriteFrame* frame);
    void setSelectedSpriteFrame(CCSpriteFrame* frame);
    void setDisabledSpriteFrame(CCSpriteFrame* frame);
};

}  // namespace engine
