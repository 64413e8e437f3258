#pragma once

// What every label kind offers, and the text alignments of system-font labels.

namespace engine {

/// Horizontal alignment of text lines.
enum CCTextAlignment {
    kCCTextAlignmentLeft = 0,
    kCCTextAlignmentCenter = 1,
    kCCTextAlignmentRight = 2,
};

/// Vertical alignment of a text block in its box.
enum CCVerticalTextAlignment {
    kCCVerticalTextAlignmentTop = 0,
    kCCVerticalTextAlignmentCenter = 1,
    kCCVerticalTextAlignmentBottom = 2,
};

class CCLabelProtocol {
public:
    virtual ~CCLabelProtocol() = default;
    /// UTF-8; null is taken as "".
    virtual void setString(const char* label) = 0;
    /// UTF-8, owned by the label.
    virtual const char* getString() = 0;
};

}  // namespace engine
