#pragma once

// The exploration store: the explored chapters and the auto-exploration state.
// So far the login's share: made on first use, released before every
// login, and the first requests it sends. Main thread only.
class QD_ExplorerManager {
public:
    /// The store, made on first use.
    static QD_ExplorerManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    /// The exploration list: 10512 (no body), reply 10513.
    void cs_explore_list();

    /// The auto-exploration check: 10518 (no body), reply 10519.
    void cs_explore_auto_explore_check();

private:
    QD_ExplorerManager() = default;
};
