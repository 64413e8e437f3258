#pragma once

// Implemented by windows that ask the player for a text through the input box
// (gift code, invite code, settings).
class QD_MessageEditDeleate {
public:
    virtual ~QD_MessageEditDeleate() = default;
    /// The text the player confirmed, UTF-8.
    virtual void setString(const char* text) = 0;
};
