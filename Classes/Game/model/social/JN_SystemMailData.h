#pragma once

#include <cstdint>
#include <string>

class QD_XmlNode;

/// One system-mail template of "xml/email_system.xml": its id, its title and
/// its content (markup with braces, parameter markers "@(n)@").
class JN_SystemMailData {
public:
    JN_SystemMailData() = default;
    JN_SystemMailData(uint16_t templateId, std::string title, std::string content)
        : m_nTemplateId(templateId), m_title(std::move(title)), m_content(std::move(content))
    {
    }

    /// Reads "tid" (an integer kept in 16 bits; 0 when not a number),
    /// "title" and "content"; false for a null node.
    bool init(const QD_XmlNode* node);

    uint16_t getMailTemplateID() const { return m_nTemplateId; }
    const std::string& getTitle() const { return m_title; }
    const std::string& getContent() const { return m_content; }

private:
    uint16_t m_nTemplateId = 0;
    std::string m_title;
    std::string m_content;
};
