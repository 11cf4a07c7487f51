// The desktop LAN service with several instances in one process, on loopback only: rooms are
// created, found and joined, messages follow the delivery rules, and departures and hostile
// peers are reported once and cost nothing else.
#include <gtest/gtest.h>

#include <poll.h>

#include <memory>

#include "net/LanSocket.h"
#include "tests/lan/LanTestSupport.h"

using namespace lantest;
using lan::FrameType;
using Ms = std::chrono::milliseconds;

namespace {

// The service is given a reference to the recorder. Members are destroyed in reverse order, so
// with events declared first the recorder outlives the service that reports to it.
struct Device {
    Recorder events;
    std::unique_ptr<lan::LanService> service;
    const std::string& id() const { return service->endpointId(); }
};

// Four services in one process, with device 0 as the room's master and the others as clients. The
// helpers wait for each step to be reported before they return, because the service's results
// arrive as events. An ASSERT that fails inside a helper ends only that helper, and the test body
// goes on.
class LanServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One configuration for all four devices: they must share the discovery port to hear each
        // other's advertisements.
        config_ = loopbackConfig();
        for (auto& d : devices_) d.service = std::make_unique<lan::LanService>(config_, d.events);
    }
    void TearDown() override {
        // All services end here while all four recorders still exist.
        for (auto& d : devices_) d.service.reset();
    }

    Device& master() { return devices_[0]; }
    Device& device(int i) { return devices_[static_cast<size_t>(i)]; }

    void createRoom(const std::string& name) {
        master().service->createRoom(name);
        ASSERT_TRUE(master().events.waitFor("room 1"));
    }
    /// Searches until the master's room shows up.
    void discover(Device& d) {
        // The start of the search is reported first; the room itself appears only after an
        // advertisement arrives, so the list is polled. The match is by endpoint id, since a
        // room's name need not be unique.
        d.service->startRoomDiscovery();
        ASSERT_TRUE(d.events.waitFor("discovery 1"));
        ASSERT_TRUE(eventually([&] {
            for (int i = 0; i < d.service->getRoomCount(); ++i) {
                if (d.service->getRoomIdByIndex(i) == master().id()) return true;
            }
            return false;
        }));
    }
    void join(Device& d) {
        discover(d);
        d.service->joinRoom(master().id(), "Den");
        // Both ends are waited for. The client's event alone would not show that the master has
        // already reported the new peer, and the next step may act on either side.
        ASSERT_TRUE(d.events.waitFor("connecting 1"));
        ASSERT_TRUE(master().events.waitFor("accept " + d.id()));
        EXPECT_TRUE(d.service->isConnectedToRoom());
    }
    /// A client's first message, which also gives it its seat on the master.
    void say(Device& from, const std::string& text) {
        // Returning only after the master has the text makes seats predictable: devices that call
        // this one after another are seated in that order.
        from.service->sendMessage(text);
        ASSERT_TRUE(master().events.waitFor("msg " + from.id() + " " + text));
    }

    lan::LanConfig config_;
    Device devices_[4];
};

TEST_F(LanServiceTest, RoomsAreFoundByNameAndEachDeviceHasItsOwnId) {
    createRoom("Red Den");
    EXPECT_TRUE(master().service->isServer());
    EXPECT_NE(master().service->roomPort(), 0);
    discover(device(1));
    EXPECT_EQ(device(1).service->getRoomNameByIndex(0), "Red Den");
    EXPECT_TRUE(device(1).service->isDiscoveringRoom());
    // An index past the end of the list gives an empty id.
    EXPECT_EQ(device(1).service->getRoomIdByIndex(5), "");
    device(1).service->stopRoomDiscovery();
    // Stopping is a request that takes effect a little later, so the state is polled instead of
    // read once.
    EXPECT_TRUE(eventually([&] { return !device(1).service->isDiscoveringRoom(); }));
    EXPECT_EQ(device(1).service->getRoomCount(), 1) << "stopping keeps the list";
    for (int i = 0; i < 4; ++i) {
        for (int j = i + 1; j < 4; ++j) EXPECT_NE(device(i).id(), device(j).id());
    }
    EXPECT_TRUE(master().service->isConnectedToWifi()) << "loopback counts in local play";
}

TEST_F(LanServiceTest, MessagesFollowTheDeliveryRules) {
    createRoom("Den");
    join(device(1));
    join(device(2));
    say(device(1), "10#1#Bob;");
    say(device(2), "10#1#Cat;");

    // Many texts from one sender arrive in the order sent.
    for (int k = 0; k < 100; ++k) device(1).service->sendMessage("777#" + std::to_string(k) + ";");
    // The wait is for the last text only. The size and the loop below then prove that none of the
    // 100 was lost, doubled or out of order.
    ASSERT_TRUE(master().events.waitFor("msg " + device(1).id() + " 777#99;"));
    const std::vector<std::string> got = master().events.starting("msg " + device(1).id() + " 777#");
    ASSERT_EQ(got.size(), 100u);
    for (int k = 0; k < 100; ++k) EXPECT_EQ(got[static_cast<size_t>(k)], "msg " + device(1).id() + " 777#" + std::to_string(k) + ";");

    // Received texts are recorded as "msg", the sender's id and the text, so this prefix picks out
    // what came from the master.
    const std::string from = "msg " + master().id() + " ";
    master().service->sendMessageWithTarget("200#3;", device(1).id());
    // The id means opposite things in these two calls: sendMessageWithTarget delivers to that
    // device alone, relayMessage to everyone but that device. So device 1 gets 200#3; and device 2
    // gets 500#1;.
    master().service->relayMessage("500#1;", device(1).id());
    master().service->sendMessage("30#1;");  // to all; also marks the end of what came before
    for (int d : {1, 2}) ASSERT_TRUE(device(d).events.waitFor(from + "30#1;")) << d;
    // Comparing the complete lists also proves absence: 30#1; was sent last, so a text delivered
    // to the wrong device would already stand before it.
    EXPECT_EQ(device(1).events.starting(from), (std::vector<std::string>{from + "200#3;", from + "30#1;"}));
    EXPECT_EQ(device(2).events.starting(from), (std::vector<std::string>{from + "500#1;", from + "30#1;"}));
    EXPECT_TRUE(master().events.starting("dc").empty());
}

// Before the start, the seats above a departed one move down. Seats 1, 2, 3 belong to devices 1,
// 2, 3. When device 1 goes, device 2 moves to seat 1 and device 3 to seat 2, so their later
// departures are reported as "dc 2" for device 3 and "dc 1" for device 2.
TEST_F(LanServiceTest, DeparturesBeforeTheStartCloseTheGap) {
    createRoom("Den");
    for (int d : {1, 2, 3}) join(device(d));
    for (int d : {1, 2, 3}) say(device(d), "10#1#P" + std::to_string(d) + ";");
    device(1).service->resetWifiState();  // seat 1 leaves
    // Each departure has to be reported before the next begins, otherwise the order in which the
    // seats close up would be open.
    ASSERT_TRUE(master().events.waitFor("dc 1"));
    device(3).service->resetWifiState();  // was seat 3, now seat 2
    ASSERT_TRUE(master().events.waitFor("dc 2"));
    device(2).service->resetWifiState();  // was seat 2, now seat 1
    // One "dc 1" is already recorded from the first departure, so the wait must ask for two.
    ASSERT_TRUE(master().events.waitFor("dc 1", 2));
    master().service->sendMessage("marker;");
    EXPECT_EQ(master().events.starting("dc"), (std::vector<std::string>{"dc 1", "dc 2", "dc 1"}));
    for (int d : {1, 2, 3}) EXPECT_TRUE(device(d).events.starting("dc").empty()) << "a client leaving on its own hears nothing";
}

TEST_F(LanServiceTest, SeatsStayOnceTheRoomIsStartedAndLateJoinersAreRefused) {
    createRoom("Den");
    join(device(1));
    join(device(2));
    // With the room already in its list, device 3 can be turned away only by the join itself, not
    // for want of finding the room.
    discover(device(3));  // finds the room before it starts
    say(device(1), "10#1#Bob;");
    say(device(2), "10#1#Cat;");
    master().service->setRoomStarted(true);
    // The join must not overtake the change of state, or device 3 could still be let in.
    EXPECT_TRUE(eventually([&] { return master().service->isRoomStarted(); }));
    device(3).service->joinRoom(master().id(), "Den");
    ASSERT_TRUE(device(3).events.waitFor("connecting 0"));
    EXPECT_FALSE(device(3).service->isConnectedToRoom());

    device(1).service->resetWifiState();
    ASSERT_TRUE(master().events.waitFor("dc 1"));
    device(2).service->resetWifiState();
    // Seat 2 keeps its number although seat 1 is empty. Before the start the same departure would
    // have been reported as "dc 1".
    ASSERT_TRUE(master().events.waitFor("dc 2"));
}

TEST_F(LanServiceTest, ClientsHearOnceWhenTheMasterGoes) {
    createRoom("Den");
    join(device(1));
    join(device(2));
    // The master's whole service is destroyed, so the clients learn of it only through their
    // connections. They report seat 0, the master's.
    master().service.reset();
    for (int d : {1, 2}) {
        ASSERT_TRUE(device(d).events.waitFor("dc 0")) << d;
        EXPECT_FALSE(device(d).service->isConnectedToRoom());
    }
    device(1).service->sendMessage("100#1;");  // nowhere to go, and no second report
    device(2).service->resetWifiState();
    EXPECT_TRUE(eventually([&] { return !device(2).service->isConnectedToRoom(); }));
    // Counted at the very end, so that a second report caused by the send or the reset above would
    // show.
    for (int d : {1, 2}) EXPECT_EQ(device(d).events.count("dc 0"), 1) << d;
}

TEST_F(LanServiceTest, JoiningAnUnknownRoomFails) {
    device(1).service->joinRoom("no-such-room", "Den");
    EXPECT_TRUE(device(1).events.waitFor("connecting 0"));
}

// Hand-made streams against the master: framing is reassembled, broken or oversized streams
// and bad names cost only that peer, reported once.
TEST_F(LanServiceTest, HostilePeersAreDroppedAlone) {
    createRoom("Den");
    join(device(1));
    say(device(1), "10#1#Bob;");
    const uint16_t port = master().service->roomPort();

    {  // a name the master uses for itself
        RawPeer p(port);
        // A hello carries the peer's id on its first line and a second field after the newline.
        // Here the id is the reserved one.
        p.sendFrame(FrameType::Hello, "SERVER\nx");
        const auto f = p.readFrame();
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->type, FrameType::Refuse);
        EXPECT_TRUE(p.waitClosed());
    }
    {  // another device's id
        RawPeer p(port);
        p.sendFrame(FrameType::Hello, device(1).id() + "\nx");
        const auto f = p.readFrame();
        ASSERT_TRUE(f.has_value());
        EXPECT_EQ(f->type, FrameType::Refuse);
    }
    {  // a message before the hello
        RawPeer p(port);
        p.sendFrame(FrameType::Message, "30#1;");
        // Only the closing is required here; a peer that never introduced itself is not expected
        // to get a Refuse frame.
        EXPECT_TRUE(p.waitClosed());
    }
    {  // split and merged writes are reassembled; a frame over the limit drops the peer
        RawPeer p(port);
        p.sendFrame(FrameType::Hello, "raw-1\nraw");
        const auto welcome = p.readFrame();
        ASSERT_TRUE(welcome.has_value());
        EXPECT_EQ(welcome->type, FrameType::Welcome);
        EXPECT_EQ(welcome->payload, master().id());
        const std::string one = lan::encodeFrame(FrameType::Message, "10#1#Raw;");
        // Sent byte by byte, the header too can reach the master in pieces.
        for (char c : one) p.sendBytes(std::string(1, c));
        // Two frames in one write: the master must take both from a single read.
        p.sendBytes(lan::encodeFrame(FrameType::Message, "100#1;") + lan::encodeFrame(FrameType::Message, "101#1;"));
        ASSERT_TRUE(master().events.waitFor("msg raw-1 101#1;"));
        EXPECT_EQ(master().events.starting("msg raw-1"),
                  (std::vector<std::string>{"msg raw-1 10#1#Raw;", "msg raw-1 100#1;", "msg raw-1 101#1;"}));
        // One byte more than kMaxFramePayload, the smallest payload the limit has to stop.
        std::string big = lan::encodeFrame(FrameType::Message, std::string(lan::kMaxFramePayload + 1, 'x'));
        p.sendBytes(big);
        EXPECT_TRUE(p.waitClosed());
        // Device 1 spoke first and holds seat 1, so raw-1 had seat 2.
        ASSERT_TRUE(master().events.waitFor("dc 2"));
    }
    {  // a connection that breaks mid-frame: the whole frames before it still count
        RawPeer p(port);
        p.sendFrame(FrameType::Hello, "raw-2\nraw");
        ASSERT_TRUE(p.readFrame().has_value());
        const std::string f = lan::encodeFrame(FrameType::Message, "10#1#Half;");
        // The second copy stops after 6 bytes, which is the header and one byte of payload.
        p.sendBytes(f + f.substr(0, 6));
        ASSERT_TRUE(master().events.waitFor("msg raw-2 10#1#Half;"));
        p.close();
        // The room has not started, so raw-1's seat was free again and raw-2 took it. Its loss is
        // therefore the second "dc 2".
        ASSERT_TRUE(master().events.waitFor("dc 2", 2));
    }
    device(1).service->sendMessage("still here;");
    ASSERT_TRUE(master().events.waitFor("msg " + device(1).id() + " still here;"));
    // Just two departures in all: the peers refused at the hello or dropped before it never had a
    // seat, so they leave no report.
    EXPECT_EQ(master().events.starting("dc"), (std::vector<std::string>{"dc 2", "dc 2"}));
}

// A room master played by hand: it advertises one room, lets the service join it and welcomes it.
std::unique_ptr<RawPeer> joinRawMaster(lan::LanService& service, Recorder& events, const lan::LanConfig& config) {
    // The listener comes first because the advertisement has to carry its port. If a step after
    // this fails, the result is null, which the caller checks.
    int listenFd = lan::openTcpListener("127.0.0.1");
    int adFd = lan::openAdvertiser();
    const std::string ad = lan::encodeRoomAd({"raw-master", lan::localPort(listenFd), "Raw Den"});
    service.startRoomDiscovery();
    // The advertisement is sent again on each round of polling, since a datagram that goes out
    // before the service listens is simply lost.
    const bool found = eventually([&] {
        lan::sendDatagram(adFd, config.discoveryAddress, config.discoveryPort, ad);
        return service.getRoomCount() > 0;
    });
    std::unique_ptr<RawPeer> peer;
    if (found) {
        service.joinRoom("raw-master", "Raw Den");
        pollfd p{listenFd, POLLIN, 0};
        std::string from;
        // The poll limits the wait to 10 seconds, so a service that never connects gives -1 here
        // instead of a blocked accept.
        const int fd = poll(&p, 1, 10000) == 1 ? lan::acceptTcp(listenFd, from) : -1;
        if (fd >= 0) {
            peer = std::make_unique<RawPeer>(RawPeer::adopt(fd));
            const auto hello = peer->readFrame();
            // The service reports "connecting 1" only once it is welcomed, so this reply must go
            // out before the wait below.
            if (hello && hello->type == FrameType::Hello) peer->sendFrame(FrameType::Welcome, "raw-master");
            if (!events.waitFor("connecting 1")) peer.reset();
        }
    }
    // Closing the listener does not affect the accepted connection, which has its own descriptor
    // in the peer.
    lan::closeSocket(listenFd);
    lan::closeSocket(adFd);
    return peer;
}

// Keepalives both ways: a peer that says nothing at all for the silence limit has gone, whether
// it is a client (the master reports its seat) or the master (the client reports the room gone);
// one that sends nothing but keepalives stays, and hears the service's own.
TEST_F(LanServiceTest, APeerSilentForTheLimitIsGoneAndKeepalivesAloneKeepItIn) {
    const struct {
        const char* name;
        bool peerIsMaster;
        bool keepsAlive;
    } cases[] = {
        {"silent client", false, false},
        {"client sending only keepalives", false, true},
        {"silent master", true, false},
        {"master sending only keepalives", true, true},
    };
    // Short times keep the test quick, and five keepalive intervals fit into one silence limit, so
    // a single late keepalive does not end a connection.
    lan::LanConfig config = config_;
    config.keepaliveIntervalMs = 100;
    config.silenceLimitMs = 500;
    for (const auto& c : cases) {
        // A new recorder and service for each case, so the counts start from zero.
        Recorder events;
        lan::LanService service(config, events);
        std::unique_ptr<RawPeer> peer;
        std::string gone;
        if (c.peerIsMaster) {
            peer = joinRawMaster(service, events, config);
            gone = "dc 0";
        } else {
            service.createRoom("Den");
            ASSERT_TRUE(events.waitFor("room 1")) << c.name;
            peer = std::make_unique<RawPeer>(service.roomPort());
            ASSERT_TRUE(peer->join("raw-1")) << c.name;
            // The first message gives the peer its seat, and the report expected below names that
            // seat.
            peer->sendFrame(FrameType::Message, "10#1#Raw;");
            ASSERT_TRUE(events.waitFor("msg raw-1 10#1#Raw;")) << c.name;
            gone = "dc 1";
        }
        ASSERT_TRUE(peer) << c.name;
        // The peer has no thread of its own: its keepalives go out from inside readFrame, so the
        // loop below has to keep calling it.
        if (c.keepsAlive) peer->keepAliveEvery(Ms(100));
        const auto quietFrom = std::chrono::steady_clock::now();
        const auto listen = Ms(3 * config.silenceLimitMs);
        // A silent peer waits until it is reported gone, with kTimeout as the upper bound. One
        // that sends keepalives is watched for 1500 ms, three times the limit, and must not be
        // reported in that time.
        while (std::chrono::steady_clock::now() - quietFrom < (c.keepsAlive ? listen : Ms(kTimeout)) &&
               events.count(gone) == 0) {
            // The frame itself is not needed, because readFrame counts the keepalives it meets.
            // The short timeout lets the loop notice the report soon after it comes.
            peer->readFrame(Ms(20));
        }
        const auto quiet = std::chrono::duration_cast<Ms>(std::chrono::steady_clock::now() - quietFrom);
        EXPECT_EQ(events.count(gone), c.keepsAlive ? 0 : 1) << c.name;
        if (!c.keepsAlive) {
            EXPECT_GE(quiet.count(), config.silenceLimitMs) << c.name << ": not before the limit";
        }
        // Even the silent peer is connected for about 500 ms at one keepalive per 100 ms, so
        // asking for 3 leaves room for delays.
        EXPECT_GE(peer->keepalivesHeard(), 3) << c.name << ": the service keeps its side alive";
    }
}

TEST_F(LanServiceTest, AFullRoomRefusesAFourthClient) {
    createRoom("Den");
    // The master and three clients fill the four seats. None of the clients has sent a message
    // yet, so joining alone is enough to count.
    for (int d : {1, 2, 3}) join(device(d));
    RawPeer p(master().service->roomPort());
    p.sendFrame(FrameType::Hello, "late-1\nx");
    const auto f = p.readFrame();
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->type, FrameType::Refuse);
}

}  // namespace
