#pragma once
// The local-network service, one free function per static Java method of
// "com/lumostudio/wrapper/VuzoduzaNearby". Two builds implement them: jvm (real JNI calls) and
// desktop (our own LAN service). Results arrive later through the Listener the game installs.
// All of them may be called from the frame thread while the service runs on its own.
#include <string>

#include "net/LanListener.h"

namespace nearby {

/// The service's nine callbacks (the Java class's native methods), as the game receives them;
/// the desktop LAN service reports through the same interface. Called on whatever thread the
/// service uses.
using Listener = lan::LanListener;

/// Installs the receiver of the callbacks; it must outlive the service. Null uninstalls.
void setListener(Listener* listener);
/// What the builds call back: forwards to the installed listener, or logs and drops the callback
/// when there is none.
Listener& events();

void connect();     // connectGoogleApiClient: answered by onServiceStarted / onServiceFailed
void disconnect();  // disconnectGoogleApiClient
bool isConnectedToWifi();
void resetWifiState();  // drops every room, search and connection of this device
int getDiscoverTimeout();
void setDiscoverTimeout(int timeout);
void resetServerState();
void createRoom(const std::string& name);  // answered by onStartRoomResult
bool isServer();
bool isRoomStarted();
void setRoomStarted(bool started);  // a started room refuses further joiners
void startRoomDiscovery();          // answered by onStartDiscoveryResult
bool isDiscoveringRoom();
void stopRoomDiscovery();
int getRoomCount();  // rooms found so far; the list only grows while a search runs
std::string getRoomIdByIndex(int index);
std::string getRoomNameByIndex(int index);
void resetClientState();
void joinRoom(const std::string& roomId, const std::string& roomName);  // answered by onConnectingResult
bool isConnectedToRoom();
/// Client: to the room master. Room master: to every connected client.
void sendMessage(const std::string& message);
/// To the one device named.
void sendMessageWithTarget(const std::string& message, const std::string& target);
/// Room master: to every connected client except the origin.
void relayMessage(const std::string& message, const std::string& origin);

}  // namespace nearby
