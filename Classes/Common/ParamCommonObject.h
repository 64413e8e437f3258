#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Common/ParamTypeCellParser.h"

struct SerBuffer;

/// The registry of parameter cells, one per type code. One instance for the
/// process, made on first use and destroyed at exit; read-only after that.
class ParamCommonObject {
public:
    static ParamCommonObject* getInstance();

    /// The cell's `getSize`, or 0 for a type without a cell.
    uint32_t getParamSize(int type, SerBuffer* buffer);
    /// The cell's text form, or the empty text for a type without a cell.
    std::string convertParamToRbfString(int type, const void* data, int size);

private:
    ParamCommonObject();
    ParamTypeCellParser* cellFor(int type);

    std::map<int, std::unique_ptr<ParamTypeCellParser>> m_cells;
};
