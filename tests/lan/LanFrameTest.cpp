// TCP framing and room advertisements of the desktop service: data that arrives in any
// split, and data that is damaged or hostile; and the service's settings.
#include <gtest/gtest.h>

#include <cstdlib>

#include "net/LanDiscovery.h"
#include "net/LanFrame.h"
#include "net/LanService.h"

using namespace lan;

namespace {

// Drains the reader until next() has nothing more to give. That happens both when more bytes are
// needed and when the stream is broken, so callers tell the two apart with midFrame() and
// failed().
std::vector<Frame> readAll(FrameReader& r) {
    std::vector<Frame> out;
    while (auto f = r.next()) out.push_back(*f);
    return out;
}

// The sizes are compared first, so the index below stays in range for both lists.
bool same(const std::vector<Frame>& a, const std::vector<Frame>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].type != b[i].type || a[i].payload != b[i].payload) return false;
    }
    return true;
}

}  // namespace

// The list covers the edges of the format: empty payloads in the middle and at the end, and one
// payload of exactly kMaxFramePayload, which must still pass.
TEST(LanFrame, FramesSurviveAnySplitOfTheStream) {
    const std::vector<Frame> frames = {
        {FrameType::Hello, "ep-1\nhost"},
        {FrameType::Message, "10#1#Ann;"},
        {FrameType::Message, ""},
        {FrameType::Welcome, "ep-0"},
        {FrameType::Keepalive, ""},
        {FrameType::Message, std::string(kMaxFramePayload, 'x')},
        {FrameType::Refuse, ""},
    };
    std::string stream;
    for (const Frame& f : frames) stream += encodeFrame(f.type, f.payload);
    // Chunks of 1 to 3 bytes cut through the five-byte header itself, larger ones through
    // payloads, and stream.size() delivers everything in a single append.
    for (size_t chunk : {size_t{1}, size_t{2}, size_t{3}, size_t{5}, size_t{7}, size_t{4096}, stream.size()}) {
        FrameReader r;
        std::vector<Frame> got;
        for (size_t at = 0; at < stream.size(); at += chunk) {
            // The last chunk may be short, so its length is what remains: with 7-byte chunks and 3
            // bytes left, only 3 are passed.
            EXPECT_TRUE(r.append(stream.data() + at, std::min(chunk, stream.size() - at))) << "chunk " << chunk;
            // Reading after every append mixes complete and partial frames in the reader, which
            // must hold the unfinished tail until the next chunk.
            for (Frame& f : readAll(r)) got.push_back(std::move(f));
        }
        EXPECT_TRUE(same(got, frames)) << "chunk " << chunk;
        EXPECT_FALSE(r.midFrame()) << "chunk " << chunk;
    }
}

// One good frame, one damaged frame and another good one go in together. The first must still come
// out, and nothing after the damage may.
TEST(LanFrame, BrokenStreamsFailAfterTheGoodFrames) {
    const std::string good = encodeFrame(FrameType::Message, "501#4;");
    std::string oversized = encodeFrame(FrameType::Message, "");
    // Byte 0 of a frame is its type and bytes 1 to 4 are the payload length, high byte first.
    // Setting bytes 3 and 4 to 0x10 and 0x01 gives 0x1001, which is 4097.
    oversized[3] = 0x10;  // 4096 + 1 and more: over the limit
    oversized[4] = 0x01;
    std::string unknown = encodeFrame(FrameType::Message, "x");
    unknown[0] = 'Z';
    const struct {
        const char* name;
        std::string stream;
    } cases[] = {
        {"oversized length", good + oversized + good},
        {"unknown type", good + unknown + good},
        {"huge length", good + std::string("M\xff\xff\xff\xff", 5)},
    };
    for (const auto& c : cases) {
        FrameReader r;
        // The result of this append is left unchecked; what counts is what can be read afterwards
        // and the state of failed().
        r.append(c.stream.data(), c.stream.size());
        const std::vector<Frame> got = readAll(r);
        // A count of 1 shows that the reader does not search for the next good frame: once a
        // header is wrong, there is no dependable place where another one starts.
        ASSERT_EQ(got.size(), 1u) << c.name;
        EXPECT_EQ(got[0].payload, "501#4;") << c.name;
        EXPECT_TRUE(r.failed()) << c.name;
        EXPECT_FALSE(r.append(good.data(), good.size())) << c.name << ": stays broken";
    }
}

TEST(LanFrame, AnIncompleteFrameIsReportedAsMidFrame) {
    const std::string f = encodeFrame(FrameType::Message, "500#1;");
    FrameReader r;
    // The frame is 5 header bytes and 6 payload bytes. Leaving out 2 gives the reader 9 of 11, so
    // the length is known but the payload is not complete.
    r.append(f.data(), f.size() - 2);
    EXPECT_FALSE(r.next().has_value());
    EXPECT_TRUE(r.midFrame());
}

TEST(LanDiscovery, AdvertisementsRoundTripAndForeignDatagramsAreIgnored) {
    // The name holds a blank, a # and a semicolon, which must come back unchanged.
    const RoomAd ad{"0123abcd-42-1", 40123, "Red Den #1;"};
    const std::optional<RoomAd> back = decodeRoomAd(encodeRoomAd(ad));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->roomId, ad.roomId);
    EXPECT_EQ(back->tcpPort, ad.tcpPort);
    EXPECT_EQ(back->name, ad.name);
    // The encoder cuts a long name to kMaxRoomName, while the decoder refuses a longer one, as the
    // last bad case below shows. The two limits have to agree, or a room with a long name would
    // never be found.
    EXPECT_EQ(decodeRoomAd(encodeRoomAd({"id", 1, std::string(500, 'n')}))->name.size(), kMaxRoomName);

    // The port must be a whole number from 1 to 65535: 0 and 70000 fall outside, and "12a" fails
    // although it begins with digits.
    const struct {
        const char* name;
        std::string datagram;
    } bad[] = {
        {"empty", ""},
        {"another program", "HELLO\nid\n1\nname"},
        {"missing port", "TABULA-ROOM/1\nid\n"},
        {"port zero", "TABULA-ROOM/1\nid\n0\nname"},
        {"port too big", "TABULA-ROOM/1\nid\n70000\nname"},
        {"port not a number", "TABULA-ROOM/1\nid\n12a\nname"},
        {"id with a space", "TABULA-ROOM/1\nbad id\n1234\nname"},
        {"empty id", "TABULA-ROOM/1\n\n1234\nname"},
        {"name too long", "TABULA-ROOM/1\nid\n1234\n" + std::string(kMaxRoomName + 1, 'n')},
    };
    for (const auto& c : bad) EXPECT_FALSE(decodeRoomAd(c.datagram).has_value()) << c.name;
}

// Ids travel as one line of an advertisement or a hello, so a newline inside one would shift the
// fields after it. The length is tested on both sides of its limit: kMaxEndpointId characters
// pass, one more does not.
TEST(LanDiscovery, EndpointIds) {
    const struct {
        std::string id;
        bool ok;
    } cases[] = {
        {"a1b2-123-4", true}, {"x", true}, {"A.b_c-9", true}, {"", false}, {"has space", false},
        {"semi;colon", false}, {"new\nline", false}, {std::string(kMaxEndpointId, 'a'), true},
        {std::string(kMaxEndpointId + 1, 'a'), false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidEndpointId(c.id), c.ok) << c.id;
}

// A null entry means that the variable is unset. Values that can't be used fall back: "99999" and
// "12x" leave the default port, and "not an address" leaves the address that the local setting
// picks. Local play is also expected when only the broadcast address is a loopback one, as in the
// third row.
TEST(LanConfig, SettingsComeFromTheEnvironment) {
    const struct {
        const char* local;
        const char* broadcast;
        const char* port;
        std::string address;
        uint16_t expectedPort;
        bool localPlay;
    } cases[] = {
        {nullptr, nullptr, nullptr, "255.255.255.255", lan::LanConfig{}.discoveryPort, false},
        {"1", nullptr, nullptr, "127.255.255.255", lan::LanConfig{}.discoveryPort, true},
        {nullptr, "127.255.255.255", "40001", "127.255.255.255", 40001, true},
        {nullptr, "192.168.1.255", nullptr, "192.168.1.255", lan::LanConfig{}.discoveryPort, false},
        {"1", "not an address", "99999", "127.255.255.255", lan::LanConfig{}.discoveryPort, true},
        {"0", nullptr, "12x", "255.255.255.255", lan::LanConfig{}.discoveryPort, false},
    };
    auto set = [](const char* name, const char* value) {
        if (value) {
            setenv(name, value, 1);
        } else {
            // Without this branch a value from an earlier row would still be set when a later row
            // expects it to be missing.
            unsetenv(name);
        }
    };
    for (const auto& c : cases) {
        set("TABULA_LAN_LOCAL", c.local);
        set("TABULA_LAN_BROADCAST", c.broadcast);
        set("TABULA_LAN_PORT", c.port);
        const lan::LanConfig config = lan::lanConfigFromEnvironment();
        const std::string name = std::string(c.local ? c.local : "-") + " " + (c.broadcast ? c.broadcast : "-") +
                                 " " + (c.port ? c.port : "-");
        EXPECT_EQ(config.discoveryAddress, c.address) << name;
        EXPECT_EQ(config.discoveryPort, c.expectedPort) << name;
        EXPECT_EQ(config.localPlay, c.localPlay) << name;
    }
    // The environment belongs to the whole process, so the variables are removed before other
    // tests run.
    for (const char* name : {"TABULA_LAN_LOCAL", "TABULA_LAN_BROADCAST", "TABULA_LAN_PORT"}) unsetenv(name);
}
