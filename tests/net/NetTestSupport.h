/*
 * Gives the protocol tests a common starting point and ways to see what a device did. SetUp resets
 * the bridge, the room and the fake service and routes log lines into a buffer; a test then puts
 * the room in a state, often with becomeMaster, feeds it input, and reads the results through
 * takeLogs or logged and takeSends. Reading empties the record, so each result can be read once.
 * SetUp may run repeatedly within a test, but it keeps the lines already captured.
 */
#pragma once
// Shared set-up of the protocol tests: a fresh session, the recording service, captured logs.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "game/CustomVar.h"
#include "game/NearbyVar.h"
#include "engine/Log.h"
#include "tests/net/FakeNearby.h"

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        NearbyVar::bridge.reset();
        CustomVar::room.reset();
        fake::reset();
        eng::setLogQuiet(true);
        eng::setLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex_);
            logs_.push_back(line);
        });
    }
    void TearDown() override {
        // The sink holds `this`, so it has to go before the fixture is destroyed.
        eng::setLogSink(nullptr);
        eng::setLogQuiet(false);
    }

    /// Lines logged since the last call.
    std::vector<std::string> takeLogs() {
        std::lock_guard<std::mutex> lock(logMutex_);
        std::vector<std::string> out;
        out.swap(logs_);
        return out;
    }
    // Takes all buffered lines, matching or not; a second call for another line of the same step
    // finds nothing.
    bool logged(const std::string& part) {
        for (const std::string& line : takeLogs()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    /// A room master holding seat 0 with the given clients in seats 1 and up.
    static void becomeMaster(const std::vector<std::string>& clients) {
        // Writes the seats directly, without messages. {"A", "B"} gives NameA in seat 1, NameB in
        // seat 2 and a count of 3. At most three clients fit.
        CustomVar::w_isServer = true;
        CustomVar::w_idxPlayer = 0;
        CustomVar::w_playerID[0] = "SERVER";
        CustomVar::w_playerName[0] = "Master";
        CustomVar::w_jmlBermain = 1;
        for (const std::string& c : clients) {
            CustomVar::w_playerID[CustomVar::w_jmlBermain] = c;
            CustomVar::w_playerName[CustomVar::w_jmlBermain] = "Name" + c;
            CustomVar::w_jmlBermain += 1;
        }
        NearbyVar::state = NearbyVar::STATE_CREATED_ROOM;
    }

private:
    std::mutex logMutex_;
    std::vector<std::string> logs_;
};

inline std::string describe(const std::vector<fake::Call>& calls) {
    std::string out;
    for (const fake::Call& c : calls) out += c.name + "(" + c.a + (c.b.empty() ? "" : ", " + c.b) + ") ";
    return out;
}

/// The messages sent since the last take(), without the queries.
inline std::vector<fake::Call> takeSends() {
    std::vector<fake::Call> out;
    for (fake::Call& c : fake::take()) {
        if (c.name == "sendMessage" || c.name == "sendMessageWithTarget" || c.name == "relayMessage") {
            out.push_back(std::move(c));
        }
    }
    return out;
}
