#pragma once

#include "sprite_nodes/CCSprite.h"

// A sprite that, drawn into a render texture, also punches its shape out of
// the texture's alpha: after the normal draw its quad is drawn again with
// only alpha written and the blend (zero, one minus source alpha), so the
// destination alpha becomes alpha x (1 - the image's alpha).
class QD_RenderSprite : public engine::CCSprite {
public:
    /// Autoreleased sprite of the image, or null.
    static QD_RenderSprite* create(const char* file);

    void draw() override;
};
