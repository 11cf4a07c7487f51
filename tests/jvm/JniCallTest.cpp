// The JNI plumbing: failures give defaults and a log line, never an abort; local references are
// released; other threads attach on their own.
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "game/jni/jvm/JniCall.h"
#include "tests/jvm/JvmFixture.h"
#include "tests/jvm/Recorder.h"
#include "tests/platform/LogCapture.h"

namespace {

using jvmtest::JvmTest;
constexpr const char* kWrapper = "com/lumostudio/wrapper/VuzoduzaWrapper";

// The log capture is a member, so it exists before SetUp runs. The base class starts the VM first,
// and then the recorder is reset so that calls and results of an earlier test don't show up in
// this one.
class JniCall : public JvmTest {
protected:
    void SetUp() override {
        JvmTest::SetUp();
        jvmtest::resetRecorder();
    }
    testutil::LogCapture log_;
};

TEST_F(JniCall, FailuresReturnDefaultsAndLog) {
    struct Case {
        const char* name;
        // True if the call gave the default of its return type, which lets one table hold bool,
        // string and int calls.
        std::function<bool()> returnsDefault;
        const char* logged;
    };
    const Case cases[] = {
        {"missing class", [] { return !jni::callStaticBool("tabula/test/Missing", "x", "()Z"); },
         "JNI: class not found: tabula/test/Missing"},
        {"missing method", [] { return jni::callStaticString(kWrapper, "nope", "()Ljava/lang/String;").empty(); },
         "JNI: method not found: com/lumostudio/wrapper/VuzoduzaWrapper.nope()Ljava/lang/String;"},
        {"wrong descriptor", [] { return jni::callStaticInt(kWrapper, "getUUID", "()I") == 0; },
         "JNI: method not found: com/lumostudio/wrapper/VuzoduzaWrapper.getUUID()I"},
        {"Java throws", [] { return jni::callStaticInt(jvmtest::kRecorder, "fail", "(Ljava/lang/String;)I", "boom") == 0; },
         "JNI: exception in tabula/test/Recorder.fail: java.lang.IllegalStateException: boom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        EXPECT_TRUE(c.returnsDefault());
        const auto lines = log_.starting("JNI:");
        // ASSERT, because the next line reads the first element.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], c.logged);
        // Nothing is left pending: the next call goes through.
        jvmtest::setResult(std::string(kWrapper) + ".getCountry", "PT");
        // With an exception still pending most JNI functions may not be called, so getting "PT"
        // here shows that the failure above was cleaned up.
        EXPECT_EQ(jni::callStaticString(kWrapper, "getCountry", "()Ljava/lang/String;"), "PT");
    }
}

TEST_F(JniCall, CallsReleaseTheirLocalReferences) {
    // The detector itself: a reference kept by native code keeps its string alive.
    JNIEnv* e = jvmtest::env();
    jclass cls = e->FindClass(kWrapper);
    jmethodID mid = e->GetStaticMethodID(cls, "getUUID", "()Ljava/lang/String;");
    // The returned string is a local reference held by this frame, which is why one tracked string
    // must still be alive on the next line.
    jobject kept = e->CallStaticObjectMethod(cls, mid);
    EXPECT_EQ(jvmtest::liveTracked(), 1);
    e->DeleteLocalRef(kept);
    e->DeleteLocalRef(cls);
    EXPECT_EQ(jvmtest::liveTracked(), 0);

    // Every argument and result string of these calls must be collectable afterwards.
    jvmtest::resetRecorder();
    jvmtest::setResult(std::string(kWrapper) + ".getStringFromURL", "body");
    // This thread doesn't return to Java between the calls, so local references would not be freed
    // on their own. One leaked per call would leave 10000 strings alive.
    constexpr int kCalls = 10000;
    for (int i = 0; i < kCalls; ++i) {
        // The argument ends in an emoji outside the BMP, so the conversion of such strings is
        // covered by the leak check too.
        if (jni::callStaticString(kWrapper, "getStringFromURL", "(Ljava/lang/String;)Ljava/lang/String;",
                                  "https://example.com/\xF0\x9F\x98\x80") != "body") {
            FAIL() << "call " << i;
        }
    }
    // Guards the check below: no strings left alive would prove little if the calls had not
    // reached Java.
    EXPECT_EQ(jvmtest::callCount(), kCalls);
    EXPECT_EQ(jvmtest::liveTracked(), 0);
}

TEST_F(JniCall, NativeThreadsAttachAndDetachThemselves) {
    jvmtest::setResult(std::string(kWrapper) + ".getCountry", "NZ");
    // Taken before the threads start, as the baseline for the comparison at the end.
    const int threadsBefore = jni::callStaticInt(jvmtest::kRecorder, "threadCount", "()I");
    constexpr int kThreads = 4, kCalls = 200;
    std::vector<int> right(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // A thread adds only to its own element, so the vector needs no lock, and it is read after
        // the joins.
        threads.emplace_back([&right, t] {
            for (int i = 0; i < kCalls; ++i)
                right[t] += jni::callStaticString(kWrapper, "getCountry", "()Ljava/lang/String;") == "NZ";
        });
    }
    for (auto& t : threads) t.join();
    // Four entries of 200: a single wrong answer on any thread makes its entry smaller.
    EXPECT_EQ(right, std::vector<int>(kThreads, kCalls));
    // A thread that ended is no longer attached to the VM.
    EXPECT_EQ(jni::callStaticInt(jvmtest::kRecorder, "threadCount", "()I"), threadsBefore);
}

// The VM pointer is shared by the whole process, so it has to be put back for the tests that
// follow. The checks in between are EXPECTs, which don't leave the function before that happens.
TEST_F(JniCall, WithoutAVmCallsGiveDefaults) {
    JavaVM* vm = jni::javaVM();
    jni::setJavaVM(nullptr);
    EXPECT_EQ(jni::callStaticString(kWrapper, "getCountry", "()Ljava/lang/String;"), "");
    EXPECT_FALSE(jni::callStaticBool(kWrapper, "hasInternetAccess", "()Z"));
    jni::setJavaVM(vm);
    // One line for each of the two calls.
    EXPECT_EQ(log_.starting("JNI: no Java VM").size(), 2u);
}

TEST(JniCallWithoutVm, ExportNamesFollowTheJniEscapes) {
    EXPECT_EQ(jvmtest::exportName("com/lumostudio/wrapper/VuzoduzaWrapper", "onBannerAdsLoaded"),
              "Java_com_lumostudio_wrapper_VuzoduzaWrapper_onBannerAdsLoaded");
    // A slash becomes "_" and a real underscore "_1", so "b_c" turns into "b_1c" and "m_1" into
    // "m_11": the escape "_1" followed by the name's own 1.
    EXPECT_EQ(jvmtest::exportName("a/b_c", "m_1"), "Java_a_b_1c_m_11");
}

}  // namespace
