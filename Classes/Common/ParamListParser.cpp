/*
 * Reads a message's typed parameters into a list and puts their text forms into templates at the
 * "@(n)@" markers. parseParamList must run first: for each parameter it reads the type code, gets
 * the value's size from the registry and copies that many raw bytes. Filling a template then turns
 * each marker into an index and has the registry convert the bytes stored there.
 */
#include "Common/ParamListParser.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "Common/ParamCommonObject.h"
#include "Common/SerBuffer.h"

namespace {

/// atoi semantics (the leading decimal number, else 0) without its overflow.
int markerIndex(const char* digits, size_t count) {
    const std::string run(digits, count);
    const long value = std::strtol(run.c_str(), nullptr, 10);
    // An oversized number saturates instead of wrapping, so it falls outside the list and yields
    // the empty text, not some other parameter.
    return value > INT_MAX ? INT_MAX : value < INT_MIN ? INT_MIN : static_cast<int>(value);
}

bool markerStartsAt(const char* text, size_t length, size_t position) {
    return position + 1 < length && text[position] == '@' && text[position + 1] == '(';
}

}  // namespace

void ParamListParser::removeList() { m_params.clear(); }

int ParamListParser::getParamType(SerBuffer* buffer) {
    uint8_t first = 0;
    if (!buffer->ReadUINT8(&first)) return 0;
    // A first byte of 250 is a complete code, while the bytes 1 and 2 give 1 * 256 + 2 = 258.
    if (first > 240) return first;
    uint8_t second = 0;
    if (!buffer->ReadUINT8(&second)) return 0;
    return first * 256 + second;
}

void ParamListParser::parseParamList(SerBuffer* buffer) {
    removeList();
    if (buffer == nullptr) return;
    uint16_t count = 0;
    if (!buffer->ReadUINT16(&count)) return;
    ParamCommonObject* registry = ParamCommonObject::getInstance();
    // The count is 16 bits wide, so a message can reserve at most 65535 entries.
    m_params.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        if (buffer->remaining() == 0) return;
        const int type = getParamType(buffer);
        // Without a usable code the start of the next parameter is unknown, so reading ends here.
        if (type == 0) return;
        // For a string this call also consumes the two-byte length prefix, so remaining() must be
        // checked after it, not before.
        const uint32_t size = registry->getParamSize(type, buffer);
        if (size > buffer->remaining()) return;
        paramUint param;
        param.type = type;
        param.data.resize(size);
        buffer->Read(param.data.data(), size);
        m_params.push_back(std::move(param));
    }
}

std::string ParamListParser::convertParamToRbfString(int index) {
    if (index < 0 || index >= getParamCount()) return {};
    const paramUint& param = m_params[static_cast<size_t>(index)];
    return ParamCommonObject::getInstance()->convertParamToRbfString(param.type, param.data.data(), param.size());
}

int ParamListParser::parseParamSign(const char* text, int position, int& index) {
    index = 0;
    if (text == nullptr || position < 0) return -1;
    const size_t length = std::strlen(text);
    const size_t start = static_cast<size_t>(position);
    if (!markerStartsAt(text, length, start)) return -1;
    // For "x@(12)@" and position 1 the search starts at 3 and finds ")@" at 5; the number is the 5
    // - 1 - 2 = 2 characters from 3 on, and 6 is returned.
    for (size_t q = start + 2; q + 1 < length; ++q) {
        if (text[q] == ')' && text[q + 1] == '@') {
            index = markerIndex(text + start + 2, q - start - 2);
            return static_cast<int>(q + 1);
        }
    }
    return -1;
}

std::string ParamListParser::calculateNewRbfStrByOldRbfStr(std::string templateText) {
    if (m_params.empty()) return templateText;
    const char* text = templateText.data();
    const size_t length = templateText.size();
    std::string filled;
    filled.reserve(length);
    // A marker closes at the first ")@" after its "@(". That position is found
    // once and reused by every later "@(" before it, so a template full of
    // unclosed openers is still walked in linear time.
    size_t close = 0;
    bool closeKnown = false;
    for (size_t p = 0; p < length;) {
        if (markerStartsAt(text, length, p)) {
            // A known position is searched for again only when it lies before this opener's
            // content. npos is final: with no ")@" from here on, none can follow a later opener
            // either.
            if (!closeKnown || (close != std::string::npos && close < p + 2)) {
                close = templateText.find(")@", p + 2);
                closeKnown = true;
            }
            if (close != std::string::npos) {
                // The value goes straight to the output and is not scanned again, so a marker
                // inside a parameter's text stays as it is.
                filled += convertParamToRbfString(markerIndex(text + p + 2, close - p - 2));
                // The closing '@' is consumed and cannot open another marker: in "@(0)@(1)@" the
                // walk resumes at 5, and "(1)@" is copied as plain text.
                p = close + 2;
                continue;
            }
        }
        filled += text[p];
        ++p;
    }
    return filled;
}
