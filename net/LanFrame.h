#pragma once
// TCP framing of the LAN service: one type byte, a 4-byte big-endian payload length, the
// payload. A reader reassembles frames across split and merged reads and refuses any frame
// whose declared length is over the limit, so a peer cannot make us buffer without end.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lan {

enum class FrameType : uint8_t {
    Hello = 'H',    // client -> master: "endpointId\nendpointName"
    Welcome = 'W',  // master -> client: the master's endpoint id; the client is in the room
    Refuse = 'R',   // master -> client: the room is started or full
    Message = 'M',  // a message text of the room protocol
    Keepalive = 'K',  // either way, once welcomed: nothing to say, but still here (empty payload)
};

constexpr size_t kFrameHeader = 5;
constexpr size_t kMaxFramePayload = 4096;

struct Frame {
    FrameType type;
    std::string payload;
};

/// Header and payload; the payload must be at most kMaxFramePayload bytes.
std::string encodeFrame(FrameType type, std::string_view payload);

class FrameReader {
public:
    /// Adds received bytes. Returns false once the stream is broken (oversized frame or unknown
    /// type); the connection must then be dropped.
    bool append(const char* data, size_t size);
    /// The next complete frame, in order; empty when more bytes are needed.
    std::optional<Frame> next();
    bool failed() const { return failed_; }
    /// Bytes of an incomplete frame are waiting.
    bool midFrame() const { return buffer_.size() > pos_; }

private:
    bool checkHeader();
    std::string buffer_;
    size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace lan
