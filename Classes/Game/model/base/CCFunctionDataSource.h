#pragma once

namespace engine {
class CCNode;
}
class SocketResponse;
struct SerBuffer;

namespace NSGameFunction {

// What a feature's interface object and its windows both answer: the loading
// scene asking for the first requests, a registered reply arriving, and the
// reply's body once its header has been read.
class CCFunctionDataSource {
public:
    /// The loading scene is building the game state: send the first requests.
    virtual void onLoadingScene() = 0;
    /// A reply registered by this object arrived (`response` is a SocketResponse).
    virtual void onServerMsgRecv(engine::CCNode* sender, void* response) = 0;
    /// A reply with its header read: `buffer` stands at the first byte of the body.
    virtual void onMsgDeliver(int messageId, SerBuffer* buffer) {}

protected:
    ~CCFunctionDataSource() = default;
};

/// Sets the response's read position to 0, skips the u16 length and the u8
/// flag and reads the u16 message id; the buffer then stands at the body.
/// False (nothing delivered) for a null response or a frame shorter than its header.
bool readReplyHeader(SocketResponse* response, int& messageId, SerBuffer*& buffer);

}  // namespace NSGameFunction
