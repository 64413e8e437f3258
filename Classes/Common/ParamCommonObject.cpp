/*
 * Maps type codes to the cells that know each type's size and text form, and forwards requests to
 * them. The constructor fills the map and no later method changes it; both public calls go through
 * cellFor and take a null result to mean an unknown type.
 */
#include "Common/ParamCommonObject.h"

ParamCommonObject* ParamCommonObject::getInstance() {
    static ParamCommonObject instance;
    return &instance;
}

ParamCommonObject::ParamCommonObject() {
    m_cells[kmParamTypeInt8] = std::make_unique<ParamInt8>();
    m_cells[kmParamTypeInt16] = std::make_unique<ParamInt16>();
    m_cells[kmParamTypeInt32] = std::make_unique<ParamInt32>();
    m_cells[kmParamTypeInt64] = std::make_unique<ParamInt64>();
    m_cells[kmParamTypeBool] = std::make_unique<ParamBool>();
    m_cells[kmParamTypeString] = std::make_unique<ParamString>();
}

ParamTypeCellParser* ParamCommonObject::cellFor(int type) {
    // find() is used because operator[] would add an empty entry for an unknown code.
    const auto found = m_cells.find(type);
    return found == m_cells.end() ? nullptr : found->second.get();
}

uint32_t ParamCommonObject::getParamSize(int type, SerBuffer* buffer) {
    ParamTypeCellParser* cell = cellFor(type);
    return cell ? cell->getSize(buffer) : 0;
}

std::string ParamCommonObject::convertParamToRbfString(int type, const void* data, int size) {
    ParamTypeCellParser* cell = cellFor(type);
    return cell ? cell->convertToRbfString(data, size) : std::string();
}
