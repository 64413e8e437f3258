#pragma once

#include <string>

#include "cocoa/CCObject.h"

// One entry of the Home Land log of friends' actions.
class JN_HomeSteadLog : public engine::CCObject {
public:
    static JN_HomeSteadLog* create();

    /// The entry as rich-text markup.
    const std::string& getRichText() const { return m_richText; }
    void setRichText(const std::string& text) { m_richText = text; }

private:
    std::string m_richText;
};
