#pragma once

// The base of the SDK's screens: what the key window shows as its root. The
// key window makes screens by their registered class name and drops its root
// (and with it the whole screen stack) when it has slid out.

#include <string>

class PelkViewController {
public:
    virtual ~PelkViewController() = default;
    /// The registered class name ("PelkLoginViewController").
    virtual std::string className() const = 0;
    /// Whether it is wrapped in a navigation controller.
    bool isNavigated() const { return m_navigated; }
    void setNavigated(bool navigated) { m_navigated = navigated; }

private:
    bool m_navigated = false;
};
