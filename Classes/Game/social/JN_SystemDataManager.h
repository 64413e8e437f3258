#pragma once

// The system-mail templates.
// For now only its lifetime: the feature registry destroys it when it is
// destroyed itself. Main thread only.
class JN_SystemDataManager {
public:
    /// The singleton, made on first use.
    static JN_SystemDataManager* getInstance();
    /// True while it exists.
    static bool hasInstance();
    /// Destroys it; the next getInstance() makes a fresh one.
    static void destroyInstance();

private:
    JN_SystemDataManager() = default;
};
