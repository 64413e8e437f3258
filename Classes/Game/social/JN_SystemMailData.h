#pragma once

#include <cstdint>
#include <string>

/// One system-mail template: its id, its title and its content (markup with
/// braces, parameter markers "@(n)@").
class JN_SystemMailData {
public:
    JN_SystemMailData(uint16_t templateId, std::string title, std::string content)
        : m_nTemplateId(templateId), m_title(std::move(title)), m_content(std::move(content))
    {
    }

    uint16_t getMailTemplateID() const { return m_nTemplateId; }
    const std::string& getTitle() const { return m_title; }
    const std::string& getContent() const { return m_content; }

private:
    uint16_t m_nTemplateId;
    std::string m_title;
    std::string m_content;
};
