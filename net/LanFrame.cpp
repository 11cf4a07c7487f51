/*
 * Packs payloads into length-prefixed frames and cuts a received byte stream back into them.
 * FrameReader keeps its unread bytes from pos_ on: append adds to them, next copies one whole
 * frame out, and both test the header at pos_ once its five bytes are in. A failure is final: the
 * reader then takes and returns nothing more.
 */
#include "net/LanFrame.h"

namespace lan {
namespace {

// A new FrameType must be added here too, or readers break the stream on it.
bool knownType(uint8_t t) {
    switch (static_cast<FrameType>(t)) {
        case FrameType::Hello:
        case FrameType::Welcome:
        case FrameType::Refuse:
        case FrameType::Message:
        case FrameType::Keepalive:
            return true;
    }
    return false;
}

// Needs four bytes from at on. The cast through uint8_t keeps a signed char from spreading its
// sign into the higher bits: 0, 0, 1, 44 gives 256 + 44 = 300.
uint32_t readLength(const std::string& b, size_t at) {
    return (static_cast<uint32_t>(static_cast<uint8_t>(b[at])) << 24) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3]));
}

}  // namespace

std::string encodeFrame(FrameType type, std::string_view payload) {
    const uint32_t n = static_cast<uint32_t>(payload.size());
    std::string out;
    out.reserve(kFrameHeader + payload.size());
    out.push_back(static_cast<char>(type));
    out.push_back(static_cast<char>((n >> 24) & 0xff));
    out.push_back(static_cast<char>((n >> 16) & 0xff));
    out.push_back(static_cast<char>((n >> 8) & 0xff));
    out.push_back(static_cast<char>(n & 0xff));
    out.append(payload);
    return out;
}

bool FrameReader::append(const char* data, size_t size) {
    if (failed_) return false;
    // Drop what was consumed before growing, so the buffer holds at most about one frame.
    if (pos_ > 0) {
        buffer_.erase(0, pos_);
        pos_ = 0;
    }
    buffer_.append(data, size);
    return checkHeader();
}

bool FrameReader::checkHeader() {
    if (buffer_.size() - pos_ < kFrameHeader) return true;
    if (!knownType(static_cast<uint8_t>(buffer_[pos_])) || readLength(buffer_, pos_ + 1) > kMaxFramePayload) {
        failed_ = true;
        buffer_.clear();
        pos_ = 0;
    }
    return !failed_;
}

std::optional<Frame> FrameReader::next() {
    if (failed_ || !checkHeader() || buffer_.size() - pos_ < kFrameHeader) return std::nullopt;
    const size_t length = readLength(buffer_, pos_ + 1);
    if (buffer_.size() - pos_ < kFrameHeader + length) return std::nullopt;
    Frame frame{static_cast<FrameType>(buffer_[pos_]), buffer_.substr(pos_ + kFrameHeader, length)};
    pos_ += kFrameHeader + length;
    // Judges the following header at once, so failed() may turn true while this good frame is
    // still returned; callers test it after draining.
    checkHeader();
    return frame;
}

}  // namespace lan
