#pragma once

#include "ui/nav/CCFunctionInterface.h"

class QD_LayerWindow;

// What every thin feature interface does when it builds its entrance: the
// entrance keeps only the interface class it belongs to (the binding check),
// is initialised, and is released with a null answer when either step fails,
// so the host shows no entrance; on success it is autoreleased. Entrances of
// the hover family then learn their function type through setType; the
// command and entrance-button families ask their data source for it.

/// An entrance of the family `Base` that keeps only an `Interface` as its
/// data source; binding it to another feature's interface fails.
template <typename Base, typename Interface>
class JN_BoundEntry : public Base {
public:
    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override
    {
        if (!dynamic_cast<Interface*>(source)) return false;
        return Base::setDataSource(source);
    }
};

namespace jn_entry {

/// A new `Entry` bound to `function` and initialised, autoreleased; null
/// (and nothing left behind) when the binding or the init fails.
template <typename Entry>
Entry* bind(NSGameFunction::CCFunctionInterface* function)
{
    auto* entry = new Entry();
    if (!entry->setDataSource(function) || !entry->init()) {
        entry->release();
        return nullptr;
    }
    entry->autorelease();
    return entry;
}

/// bind, then the function's type (hover family).
template <typename Entry>
Entry* bindWithType(NSGameFunction::CCFunctionInterface* function)
{
    Entry* entry = bind<Entry>(function);
    if (entry) entry->setType(function->getFunctionType());
    return entry;
}

}  // namespace jn_entry
