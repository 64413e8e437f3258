#pragma once

#include <string>

#include "cocoa/CCObject.h"

class QD_XmlNode;

// One line of a campaign plot: a "plot" element of "xml/synopsis.xml".
class JN_Plot : public engine::CCObject {
public:
    /// Autoreleased line read from `node`; null for a null node.
    static JN_Plot* create(QD_XmlNode* node);

    /// Reads "headIcon", "headPos", "sound" and "text"; an empty head icon
    /// becomes the player's own portrait by the role's sex. False for null.
    virtual bool init(QD_XmlNode* node);
    /// Portrait: a frame name when it ends in ".png", else an image file.
    virtual const std::string& getHeadIcon() const { return m_headIcon; }
    /// 1 left speaker, 2 right speaker, anything else no portrait.
    virtual int getHeadPos() const { return m_nHeadPos; }
    /// Sound effect file, "" for none.
    virtual const std::string& getSound() const { return m_sound; }
    /// The line (UTF-8).
    virtual const std::string& getText() const { return m_text; }

private:
    std::string m_headIcon;
    int m_nHeadPos = 0;
    std::string m_sound;
    std::string m_text;
};
