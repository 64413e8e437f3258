#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SerBuffer;

/// One parameter as read from a message: its type code and its raw value
/// bytes, still big-endian, owned here.
struct paramUint {
    int type = 0;
    std::vector<uint8_t> data;
    int size() const { return static_cast<int>(data.size()); }
};

/// A typed parameter list read from a message, and the filling of text
/// templates whose "@(n)@" markers name parameter n.
///
/// Wire form: a u16 count, then per parameter a type code (one byte above 240,
/// else two bytes) and the value bytes of that type. A type without a cell
/// consumes no value bytes and reads as the empty text.
class ParamListParser {
public:
    virtual ~ParamListParser() = default;

    /// Replaces the list with the one read at the buffer's read position.
    /// Reading stops at the end of the message; the parameters read in full
    /// before that are kept.
    void parseParamList(SerBuffer* buffer);
    /// A type code as above; 0 when the buffer holds no (complete) code.
    int getParamType(SerBuffer* buffer);
    /// Text form of parameter `index`; the empty text when there is no such
    /// parameter.
    std::string convertParamToRbfString(int index);
    /// When a marker "@(" digits ")@" starts at `position` of `text`, sets
    /// `index` to its number (0 for an empty or non-numeric run) and returns
    /// the position of its last character; else -1 (`index` is then 0).
    int parseParamSign(const char* text, int position, int& index);
    /// The template with every marker replaced by its parameter's text form
    /// (the empty text for a missing one). An empty list returns the template
    /// unchanged, markers included.
    std::string calculateNewRbfStrByOldRbfStr(std::string templateText);
    void removeList();

    int getParamCount() const { return static_cast<int>(m_params.size()); }
    const paramUint& getParam(int index) const { return m_params[static_cast<size_t>(index)]; }

private:
    std::vector<paramUint> m_params;
};
