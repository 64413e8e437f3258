#pragma once

// The chat store: the mute list and the recent messages of the channels.
// So far the login's share: made on first use, released before every login,
// and the requests the loading barrier has it send. Main thread only.
class QD_ChatDataManager {
public:
    /// The store, made on first use.
    static QD_ChatDataManager* getInstance();
    /// Releases the store; the next getInstance() makes a new one.
    static void destroyInstance();

    /// The mute list (12606, no body, reply 12607), then the recent messages
    /// of channels 1 and 3 (12608 with the channel as u8, reply 12609).
    void onLoadingScene();

private:
    QD_ChatDataManager() = default;
};
