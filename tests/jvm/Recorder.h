#pragma once
// Native side of tabula.test.Recorder: what reached the Java stand-ins, and the results they give.
#include <string>

#include "game/jni/jvm/JniCall.h"

namespace jvmtest {

constexpr const char* kRecorder = "tabula/test/Recorder";

/// Calls recorded since the last take, one per line: "class.method descriptor|arg|...".
inline std::string takeCalls() { return jni::callStaticString(kRecorder, "take", "()Ljava/lang/String;"); }
inline int callCount() { return jni::callStaticInt(kRecorder, "count", "()I"); }
inline void resetRecorder() { jni::callStaticVoid(kRecorder, "reset", "()V"); }
/// The result "class.method" gives from now on ("true", "42", any text); ASCII only.
inline void setResult(const std::string& key, const std::string& value) {
    jni::callStaticVoid(kRecorder, "setResult", "(Ljava/lang/String;Ljava/lang/String;)V", key, value);
}
/// A string result built in Java from hex code points ("48 1F600").
inline void setResultCodePoints(const std::string& key, const std::string& hex) {
    jni::callStaticVoid(kRecorder, "setResultCodePoints", "(Ljava/lang/String;Ljava/lang/String;)V", key, hex);
}
/// Hex code points of the last string argument Java received.
inline std::string lastStringCodePoints() {
    return jni::callStaticString(kRecorder, "lastStringCodePoints", "()Ljava/lang/String;");
}
/// Recent string arguments and results still reachable after garbage collection.
inline int liveTracked() { return jni::callStaticInt(kRecorder, "liveTracked", "()I"); }

}  // namespace jvmtest
