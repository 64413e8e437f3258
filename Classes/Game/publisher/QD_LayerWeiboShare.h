#pragma once

#include <cstdint>
#include <string>

#include "frame/QD_LayerWindow.h"

// The microblog share window. No microblog service is bound on this
// platform: the window keeps what a caller gives it (the share type, the
// message and the reward label) and shows nothing of its own.
class QD_LayerWeiboShare : public QD_LayerWindow {
public:
    /// Autoreleased; null when the layer cannot initialise.
    static QD_LayerWeiboShare* create();

    void setType(uint16_t type) { m_nType = type; }
    uint16_t getType() const { return m_nType; }
    /// The message and the reward label.
    void setString(const std::string& text, const std::string& second);
    const std::string& getText() const { return m_text; }
    const std::string& getSecond() const { return m_second; }

private:
    uint16_t m_nType = 0;
    std::string m_text;
    std::string m_second;
};
