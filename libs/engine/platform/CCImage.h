#pragma once

// The engine's in-memory bitmap: 8-bit RGBA rows, top row first, packed
// without gaps. Made by decoding an image file (PNG, JPEG and TIFF by their
// content, WebP when the caller says so), from raw RGBA pixels (render
// textures), and written back out as PNG or JPEG. Textures read the pixels
// and the premultiplied flag.

#include <cstdint>

#include "cocoa/CCObject.h"

namespace engine {

class CCImage : public CCObject {
public:
    /// What the caller knows of the bytes (the texture cache's guess from the
    /// file name). Only kFmtWebp and kFmtRawData change how bytes are read;
    /// the others are decoded by their content.
    enum EImageFormat {
        kFmtJpg = 0,
        kFmtPng,
        kFmtTiff,
        kFmtWebp,
        kFmtRawData,
        kFmtUnKnown,
    };

    /// Text alignment: the low nibble is horizontal (1 left, 2 right, 3
    /// centre), the high nibble vertical (1 top, 2 bottom, 3 centre).
    enum ETextAlign {
        kAlignCenter = 0x33,
        kAlignTop = 0x13,
        kAlignTopRight = 0x12,
        kAlignRight = 0x32,
        kAlignBottomRight = 0x22,
        kAlignBottom = 0x23,
        kAlignBottomLeft = 0x21,
        kAlignLeft = 0x31,
        kAlignTopLeft = 0x11,
    };

    /// Empty: no pixels, sizes 0, both flags false.
    CCImage() = default;
    ~CCImage() override;

    /// Decodes length bytes of data. width, height and bitsPerComponent are
    /// used only for kFmtRawData, which copies width x height x 4 bytes (a
    /// shorter length is refused). False, with a log line and the image left
    /// as it was, for no data, data that does not decode, or an image wider
    /// or higher than 65535 pixels.
    /// PNG and TIFF with alpha come back premultiplied; images without alpha
    /// get alpha 255 and premultiplied false; WebP is straight alpha. Has
    /// alpha is true after every success.
    bool initWithImageData(void* data, int length, EImageFormat format = kFmtUnKnown,
                           int width = 0, int height = 0, int bitsPerComponent = 8);

    /// Renders UTF-8 text with the font fontName (a path and extension are
    /// cut off) at fontSize pixels into white, premultiplied pixels on a
    /// transparent background; width and height are the box in pixels (0: the
    /// text's own extent). Defined in CCImageText.cpp. False, with the image
    /// left as it was, for no text, no usable font or size, or a bitmap above
    /// the size limits.
    bool initWithString(const char* text, int width = 0, int height = 0,
                        ETextAlign alignMask = kAlignCenter, const char* fontName = nullptr,
                        int fontSize = 0);
    /// The size in pixels initWithString gives the same text, font, size and
    /// box width (no height, top-left), without drawing it; false where it
    /// would fail. Defined in CCImageText.cpp.
    static bool measureString(const char* text, int width, const char* fontName, int fontSize, int& outWidth,
                              int& outHeight);

    /// Writes a PNG when path contains ".png" (32-bit with alpha unless toRGB;
    /// premultiplied colours are stored divided by alpha again, straight ones
    /// as they are), otherwise a 24-bit JPEG
    /// of the best quality. The file is replaced whole or not at all. False
    /// when there are no pixels or the file cannot be written.
    bool saveToFile(const char* path, bool toRGB = true);

    /// Pixels; 0 while empty.
    virtual unsigned short getWidth() const { return m_nWidth; }
    virtual unsigned short getHeight() const { return m_nHeight; }
    virtual int getBitsPerComponent() const { return m_nBitsPerComponent; }

    /// width x height x 4 bytes owned by the image; null while empty.
    unsigned char* getData() const { return m_pData; }
    /// Byte count of getData().
    int getDataLen() const { return static_cast<int>(m_nWidth) * m_nHeight * 4; }
    bool hasAlpha() const { return m_bHasAlpha; }
    /// Colour channels already multiplied by alpha.
    bool isPremultipliedAlpha() const { return m_bPreMulti; }

private:
    bool adopt(unsigned width, unsigned height, unsigned char* pixels, bool premultiplied);

    unsigned short m_nWidth = 0;
    unsigned short m_nHeight = 0;
    int m_nBitsPerComponent = 0;
    /// Owned (array delete).
    unsigned char* m_pData = nullptr;
    bool m_bHasAlpha = false;
    bool m_bPreMulti = false;
};

}  // namespace engine
