#pragma once

// The task configuration.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class JN_TaskConfigure {
public:
    /// The store, made on first use.
    static JN_TaskConfigure* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destoryInstance();

private:
    JN_TaskConfigure() = default;
};
