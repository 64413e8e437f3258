#pragma once

#include <string>

#include "ui/frame/CCFunctionWnd.h"

namespace NSGameFunction {
class CCFunctionInterface;
}

// The main window of a feature whose screens are not built yet: a full-window
// panel showing the feature's name from the function configuration. It
// accepts any data source.
class JN_FunctionPlaceholderWnd : public NSGameFunction::CCFunctionWnd {
public:
    /// The window of `function`; null when it cannot be built.
    static JN_FunctionPlaceholderWnd* create(NSGameFunction::CCFunctionInterface* function);

    bool setDataSource(NSGameFunction::CCFunctionDataSource* source) override;
    const std::string& getFeatureName() const { return m_name; }

private:
    bool initWithName(const std::string& name);

    NSGameFunction::CCFunctionDataSource* m_pDataSource = nullptr;  // held by the base (holdDataSource)
    std::string m_name;
};
