#pragma once

#include <cstdint>
#include <string>

// One chat line template: its id and its format (rich-text markup written
// with braces, conversions for the cell's arguments).
class QD_ChatTemplete {
public:
    QD_ChatTemplete(uint16_t chatId, std::string text) : m_nChatId(chatId), m_text(std::move(text)) {}

    uint16_t getChatId() const { return m_nChatId; }
    void setChatId(uint16_t chatId) { m_nChatId = chatId; }
    const std::string& getText() const { return m_text; }

private:
    uint16_t m_nChatId;
    std::string m_text;
};
