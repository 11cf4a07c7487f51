#pragma once
// One embedded JavaVM per test process, with the test's Java classes on its class path, handed to
// jni::setJavaVM so the code under test calls into it. Tests derive from JvmTest.
#include <jni.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

namespace jvmtest {

/// The class path the VM starts with; defined per test executable by tabula_jvm_test().
const char* classPath();

/// Creates the VM on first use (later calls return the same one); null, with a message on
/// stderr, if it cannot be created.
JavaVM* vm();
/// The calling thread's environment (attached if needed); null without a VM.
JNIEnv* env();

/// Binds native methods of a Java class to the functions this executable exports under their
/// standard JNI names ("Java_<class>_<method>"), the way the JVM would find them in the app's
/// library. Each entry is (method, descriptor). False, with a message, if any is missing.
bool bindExportedNatives(const char* className,
                         std::initializer_list<std::pair<const char*, const char*>> methods);

/// The standard JNI name of a native method (class "a/b/C", method "m" gives "Java_a_b_C_m").
std::string exportName(const char* className, const char* method);

class JvmTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(vm(), nullptr) << "no embedded JVM"; }
};

}  // namespace jvmtest
