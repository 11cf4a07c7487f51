#pragma once
// A recording stand-in for the local-network service: every nearby:: call is appended to a
// list that the test reads; queries answer from settable values.
#include <string>
#include <utility>
#include <vector>

namespace fake {

struct Call {
    std::string name;  // the nearby:: function
    std::string a;     // its arguments, as text
    std::string b;
    bool operator==(const Call&) const = default;
};

struct Answers {
    bool wifi = true;
    bool server = false;
    bool roomStarted = false;
    bool discovering = false;
    bool connectedToRoom = false;
    int discoverTimeout = 0;
    std::vector<std::pair<std::string, std::string>> rooms;  // id, name
};

/// Calls since the last take(), in order; take() empties the list.
std::vector<Call> take();
/// The answers of the queries; set them from the test's thread only.
Answers& answers();
/// While on, the sends (sendMessage, sendMessageWithTarget, relayMessage) are only counted, not
/// recorded: a benchmark measures the sender, not the recording.
void countSendsOnly(bool on);
/// Sends counted since the last call.
int takeSendCount();
/// Clears the calls, restores the default answers and records sends again.
void reset();

}  // namespace fake
