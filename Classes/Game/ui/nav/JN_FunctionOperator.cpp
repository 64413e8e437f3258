/*
 * Holds the type-to-interface map and its reference counting: store takes one reference per entry,
 * and safeRelease or the destructor gives it back. Lookups lend the pointer without adding a
 * reference.
 */
#include "ui/nav/JN_FunctionOperator.h"

#include "ui/nav/CCFunctionInterface.h"

JN_FunctionOperator::~JN_FunctionOperator()
{
    for (auto& [type, function] : m_functions)
        if (function) function->release();
}

bool JN_FunctionOperator::queryFunctionByType(int type, NSGameFunction::CCFunctionInterface** out) const
{
    auto it = m_functions.find(type);
    if (it == m_functions.end() || !it->second) return false;
    if (out) *out = it->second;
    return true;
}

void JN_FunctionOperator::safeRelease(int type)
{
    auto it = m_functions.find(type);
    if (it == m_functions.end()) return;
    NSGameFunction::CCFunctionInterface* function = it->second;
    // The entry goes before the release, so code run by the interface's destructor no longer finds
    // it.
    m_functions.erase(it);
    if (function) function->release();
}

void JN_FunctionOperator::store(int type, NSGameFunction::CCFunctionInterface* function)
{
    // Retained first, so storing the interface that already stands under this type does not
    // destroy it.
    if (function) function->retain();
    safeRelease(type);
    m_functions[type] = function;
}
