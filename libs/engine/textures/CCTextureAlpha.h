#pragma once

// How opaque the parts of a texture's image are, noted when its pixels are
// uploaded: the mean alpha of each block of kBlock x kBlock pixels. The
// walk's screen check reads it to tell a panel that lets what lies below
// show through (a translucent fill) from one that hides it, from the scene
// graph alone. Kept beside the texture (an entry names it by address and
// serial number, CCObject::uniqueId, never reused) and dropped with it; a
// block map costs a 64th of the image's pixel count in bytes. Main thread only.

namespace engine {

class CCImage;
class CCTexture2D;

class CCTextureAlpha {
public:
    static constexpr unsigned int kBlock = 8;

    /// Notes the alpha of `image`, whose pixels `texture` now holds (4 bytes
    /// a pixel, alpha last); an image without alpha is opaque everywhere.
    static void note(const CCTexture2D* texture, const CCImage& image);
    /// Forgets `texture` (it is going).
    static void forget(const CCTexture2D* texture);
    /// The mean alpha (0 to 255) of the block holding pixel (x, y) of the
    /// texture's image, from its top left corner; 255 when it is not known
    /// (a texture made otherwise, or not uploaded yet) or off the image.
    static unsigned int alphaAt(const CCTexture2D* texture, unsigned int x, unsigned int y);
};

}  // namespace engine
