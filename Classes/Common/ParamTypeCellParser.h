#pragma once

#include <cstdint>
#include <string>

struct SerBuffer;

/// Type codes of a message parameter. A first wire byte above 240 is the whole
/// code; otherwise the code takes two bytes (first * 256 + second).
enum kmParamType : int {
    kmParamTypeInt8 = 241,
    kmParamTypeInt16 = 242,
    kmParamTypeInt32 = 243,
    kmParamTypeInt64 = 244,
    kmParamTypeBool = 245,
    kmParamTypeString = 246,
};

/// How one parameter type is sized on the wire and turned into text. The cells
/// hold no data; one instance of each lives in `ParamCommonObject`.
class ParamTypeCellParser {
public:
    /// Number of value bytes that follow in `buffer`. A string cell reads (and
    /// so consumes) its u16 length here; 0 when that length cannot be read.
    virtual uint32_t getSize(SerBuffer* buffer) = 0;
    /// Text form of `size` raw (big-endian) value bytes; empty when `size` is
    /// too small for the type.
    virtual std::string convertToRbfString(const void* data, int size) = 0;
    virtual ~ParamTypeCellParser() = default;
};

/// One signed byte, written with "%d".
class ParamInt8 : public ParamTypeCellParser {
public:
    uint32_t getSize(SerBuffer* buffer) override;
    std::string convertToRbfString(const void* data, int size) override;
};

/// A u16, written unsigned (0 to 65535).
class ParamInt16 : public ParamTypeCellParser {
public:
    uint32_t getSize(SerBuffer* buffer) override;
    std::string convertToRbfString(const void* data, int size) override;
};

/// A signed 32-bit value.
class ParamInt32 : public ParamTypeCellParser {
public:
    uint32_t getSize(SerBuffer* buffer) override;
    std::string convertToRbfString(const void* data, int size) override;
};

/// A signed 64-bit value.
class ParamInt64 : public ParamTypeCellParser {
public:
    uint32_t getSize(SerBuffer* buffer) override;
    std::string convertToRbfString(const void* data, int size) override;
};

/// One byte: "true" when non-zero, else "false".
class ParamBool : public ParamTypeCellParser {
public:
    uint32_t getSize(SerBuffer* buffer) override;
    std::string convertToRbfString(const void* data, int size) override;
};

/// u16 length then the bytes; the text stops at the first zero byte.
class ParamString : public ParamTypeCellParser {
public:
    uint32_t getSize(SerBuffer* buffer) override;
    std::string convertToRbfString(const void* data, int size) override;
};
