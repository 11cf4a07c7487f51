/*
 * Runs one JVM inside the test process and binds Java native methods to functions that the process
 * exports. The first call that needs the JVM creates it and hands it to jni::setJavaVM, after
 * which env() can ask jni::env() for the environment. Binding builds the JNI symbol name of each
 * method, looks up its address and registers the whole table with the class. Failures are reported
 * on stderr and returned as null or false.
 */
#include "tests/jvm/JvmFixture.h"

#include <dlfcn.h>

#include <cstdio>
#include <vector>

#include "game/jni/jvm/JniCall.h"

// The JVM reports its own allocations as leaks and handles SIGSEGV itself; this default holds
// however the test is started (ctest also sets it).
#if defined(__SANITIZE_ADDRESS__)
#define TABULA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested because a preprocessor without __has_feature could not parse the call in a
// shared condition.
#define TABULA_ASAN 1
#endif
#endif
#ifdef TABULA_ASAN
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "detect_leaks=0:handle_segv=0";
}
#endif

namespace jvmtest {
namespace {

JavaVM* createVm() {
    // The option keeps a pointer into this string, so it must live until JNI_CreateJavaVM has
    // returned.
    std::string cp = std::string("-Djava.class.path=") + classPath();
    std::vector<JavaVMOption> options;
    options.push_back({const_cast<char*>(cp.c_str()), nullptr});
    options.push_back({const_cast<char*>("-Xmx128m"), nullptr});
    options.push_back({const_cast<char*>("-XX:+UseSerialGC"), nullptr});
    options.push_back({const_cast<char*>("-XX:-UsePerfData"), nullptr});  // no /tmp/hsperfdata_<user> left behind
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    // An option the JVM does not know makes creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* jvm = nullptr;
    JNIEnv* e = nullptr;
    if (JNI_CreateJavaVM(&jvm, reinterpret_cast<void**>(&e), &args) != JNI_OK) {
        std::fprintf(stderr, "jvmtest: JNI_CreateJavaVM failed (class path %s)\n", classPath());
        return nullptr;
    }
    jni::setJavaVM(jvm);
    return jvm;
}

}  // namespace

JavaVM* vm() {
    // Creation is tried once; after a failure, later calls return the stored null without another
    // attempt.
    static JavaVM* const jvm = createVm();
    return jvm;
}

JNIEnv* env() { return vm() ? jni::env() : nullptr; }

// For example "a/b_c" and "run" give Java_a_b_1c_run: the slash becomes an underscore, and a real
// underscore is escaped to stay distinct.
std::string exportName(const char* className, const char* method) {
    // The JNI escapes for the characters ASCII names can hold.
    auto append = [](std::string& out, const char* text) {
        for (const char* p = text; *p; ++p) {
            switch (*p) {
                case '/': out += '_'; break;
                case '_': out += "_1"; break;
                case ';': out += "_2"; break;
                case '[': out += "_3"; break;
                default: out += *p; break;
            }
        }
    };
    std::string name = "Java_";
    append(name, className);
    name += '_';
    append(name, method);
    return name;
}

bool bindExportedNatives(const char* className,
                         std::initializer_list<std::pair<const char*, const char*>> methods) {
    JNIEnv* e = env();
    if (!e) return false;
    std::vector<JNINativeMethod> table;
    for (const auto& [method, descriptor] : methods) {
        const std::string symbol = exportName(className, method);
        void* fn = dlsym(RTLD_DEFAULT, symbol.c_str());
        // Nothing has been registered yet, so one missing symbol leaves the class unchanged.
        if (!fn) {
            std::fprintf(stderr, "jvmtest: %s is not exported\n", symbol.c_str());
            return false;
        }
        table.push_back({const_cast<char*>(method), const_cast<char*>(descriptor), fn});
    }
    jclass cls = e->FindClass(className);
    if (!cls) {
        // FindClass leaves an exception pending, which must be cleared before further JNI calls.
        e->ExceptionClear();
        std::fprintf(stderr, "jvmtest: class %s not found\n", className);
        return false;
    }
    const bool ok = e->RegisterNatives(cls, table.data(), static_cast<jint>(table.size())) == JNI_OK;
    if (!ok) {
        e->ExceptionDescribe();
        e->ExceptionClear();
    }
    e->DeleteLocalRef(cls);
    return ok;
}

}  // namespace jvmtest
