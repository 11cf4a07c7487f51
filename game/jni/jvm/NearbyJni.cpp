// The local-network service as static calls into "com/lumostudio/wrapper/VuzoduzaNearby", and
// the nine native methods that the Java service calls back. The exports only hand their
// arguments to the listener the game installed.
#include <jni.h>

#include "game/jni/Nearby.h"
#include "game/jni/jvm/JniCall.h"

namespace {
// Slash form, as JNI looks classes up. The exports at the end spell the same class with
// underscores, so a rename on the Java side has to reach both places.
constexpr const char* kNearby = "com/lumostudio/wrapper/VuzoduzaNearby";
// Descriptors for one or two strings and no result. The call templates do not compare them with
// the arguments, so a mismatch compiles and only shows at run time.
constexpr const char* kString1 = "(Ljava/lang/String;)V";
constexpr const char* kString2 = "(Ljava/lang/String;Ljava/lang/String;)V";
}  // namespace

namespace nearby {

// Returns nothing about success: a missing class or a Java exception ends as a log line, and the
// caller carries on.
void connect() { jni::callStaticVoid(kNearby, "connectGoogleApiClient", "()V"); }
void disconnect() { jni::callStaticVoid(kNearby, "disconnectGoogleApiClient", "()V"); }
// False also stands for a call that failed, as in the other bool queries here.
bool isConnectedToWifi() { return jni::callStaticBool(kNearby, "isConnectedToWifi", "()Z"); }
void resetWifiState() { jni::callStaticVoid(kNearby, "resetWifiState", "()V"); }
int getDiscoverTimeout() { return jni::callStaticInt(kNearby, "getDiscoverTimeout", "()I"); }
void setDiscoverTimeout(int timeout) { jni::callStaticVoid(kNearby, "setDiscoverTimeout", "(I)V", timeout); }
void resetServerState() { jni::callStaticVoid(kNearby, "resetServerState", "()V"); }
// The name is only viewed until callStatic has made a Java string of it, so it need not outlive
// this call.
void createRoom(const std::string& name) { jni::callStaticVoid(kNearby, "createRoom", kString1, name); }
bool isServer() { return jni::callStaticBool(kNearby, "isServer", "()Z"); }
bool isRoomStarted() { return jni::callStaticBool(kNearby, "isRoomStarted", "()Z"); }
// The parameter has to stay a bool: an int would fill the jint member of the jvalue while Java
// reads a boolean for Z.
void setRoomStarted(bool started) { jni::callStaticVoid(kNearby, "setRoomStarted", "(Z)V", started); }
void startRoomDiscovery() { jni::callStaticVoid(kNearby, "startRoomDiscovery", "()V"); }
bool isDiscoveringRoom() { return jni::callStaticBool(kNearby, "isDiscoveringRoom", "()Z"); }
void stopRoomDiscovery() { jni::callStaticVoid(kNearby, "stopRoomDiscovery", "()V"); }
// A failed call gives 0, so a loop over the rooms simply does nothing.
int getRoomCount() { return jni::callStaticInt(kNearby, "getRoomCount", "()I"); }
// The index is passed on unchecked. If Java throws for it, the exception is logged and the result
// is "".
std::string getRoomIdByIndex(int index) {
    return jni::callStaticString(kNearby, "getRoomIdByIndex", "(I)Ljava/lang/String;", index);
}
std::string getRoomNameByIndex(int index) {
    return jni::callStaticString(kNearby, "getRoomNameByIndex", "(I)Ljava/lang/String;", index);
}
void resetClientState() { jni::callStaticVoid(kNearby, "resetClientState", "()V"); }
// Id first, then name. Both are strings, so swapping them would still fit the descriptor and go
// unnoticed.
void joinRoom(const std::string& roomId, const std::string& roomName) {
    jni::callStaticVoid(kNearby, "joinRoom", kString2, roomId, roomName);
}
bool isConnectedToRoom() { return jni::callStaticBool(kNearby, "isConnectedToRoom", "()Z"); }
void sendMessage(const std::string& message) { jni::callStaticVoid(kNearby, "sendMessage", kString1, message); }
void sendMessageWithTarget(const std::string& message, const std::string& target) {
    jni::callStaticVoid(kNearby, "sendMessageWithTarget", kString2, message, target);
}
// Same descriptor as sendMessageWithTarget, but the second string is the origin, not the target.
void relayMessage(const std::string& message, const std::string& origin) {
    jni::callStaticVoid(kNearby, "relayMessage", kString2, message, origin);
}

}  // namespace nearby

extern "C" {

// The JVM finds this function by its name, built from package, class and method, and extern "C"
// keeps that name unmangled. It runs on whatever thread Java calls from.
JNIEXPORT void JNICALL Java_com_lumostudio_wrapper_VuzoduzaNearby_onServiceStarted(JNIEnv*, jclass) {
    nearby::events().onServiceStarted();
}

JNIEXPORT void JNICALL Java_com_lumostudio_wrapper_VuzoduzaNearby_onServiceFailed(JNIEnv*, jclass, jint code) {
    nearby::events().onServiceFailed(static_cast<int>(code));
}

JNIEXPORT void JNICALL Java_com_lumostudio_wrapper_VuzoduzaNearby_onStartRoomResult(JNIEnv*, jclass, jboolean ok) {
    nearby::events().onStartRoomResult(ok == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_lumostudio_wrapper_VuzoduzaNearby_onStartDiscoveryResult(JNIEnv*, jclass,
                                                                                         jboolean ok) {
    nearby::events().onStartDiscoveryResult(ok == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_lumostudio_wrapper_VuzoduzaNearby_onConnectingResult(JNIEnv*, jclass, jboolean ok) {
    nearby::events().onConnectingResult(ok == JNI_TRUE);
}

JNIEXPORT void JNICALL Java_com_lumostudio_wrapper_VuzoduzaNearby_onAcceptingClient(JNIEnv* env, jclass, jstring id,
                                                                                    jstring name) {
    // The jstrings are local references that end with this call, so the listener gets UTF-8
    // copies. A null arrives as "".
    nearby::events().onAcceptingClient(jni::fromJava(env, id), jni::fromJava(env, name));
}

JNIEXPORT void JNICALL Java_com_lumostudio_wrapper_VuzoduzaNearby_onMessageReceived(JNIEnv* env, jclass,
                                                                                    jstring sender, jstring text) {
    nearby::events().onMessageReceived(jni::fromJava(env, sender), jni::fromJava(env, text));
}

// The seat goes on as Java sent it, with no range check here.
JNIEXPORT void JNICALL Java_com_lumostudio_wrapper_VuzoduzaNearby_onDisconnected(JNIEnv*, jclass, jint seat) {
    nearby::events().onDisconnected(static_cast<int>(seat));
}

JNIEXPORT void JNICALL Java_com_lumostudio_wrapper_VuzoduzaNearby_nativeLog(JNIEnv* env, jclass, jstring line) {
    nearby::events().nativeLog(jni::fromJava(env, line));
}

}  // extern "C"
