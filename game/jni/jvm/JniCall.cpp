#include "game/jni/jvm/JniCall.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"
#include "game/jni/jvm/Utf16.h"

namespace jni {
namespace {

constexpr jint kVersion = JNI_VERSION_1_6;

std::atomic<JavaVM*> gVm{nullptr};

// Global references of the classes found so far. On Android a thread attached from native code
// only sees the system class loader, so a class found once from a Java-started thread is kept.
std::mutex gClassMutex;
std::unordered_map<std::string, jclass> gClasses;

// Detaches a thread that env() attached, when the thread ends.
struct AttachGuard {
    JavaVM* vm = nullptr;
    ~AttachGuard() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachGuard tAttached;

// Logs and clears a pending exception; returns true if there was one.
bool clearException(JNIEnv* e, const char* className, const char* method) {
    if (!e->ExceptionCheck()) return false;
    jthrowable thrown = e->ExceptionOccurred();
    e->ExceptionClear();
    std::string what = "?";
    if (thrown) {
        jclass throwable = e->FindClass("java/lang/Throwable");
        jmethodID toString = throwable ? e->GetMethodID(throwable, "toString", "()Ljava/lang/String;") : nullptr;
        if (toString) {
            auto text = static_cast<jstring>(e->CallObjectMethod(thrown, toString));
            if (!e->ExceptionCheck()) what = fromJava(e, text);
        }
        e->ExceptionClear();
    }
    eng::log("JNI: exception in %s.%s: %s", className, method, what.c_str());
    return true;
}

jclass findClass(JNIEnv* e, const char* className) {
    {
        std::lock_guard lock(gClassMutex);
        auto it = gClasses.find(className);
        if (it != gClasses.end()) return it->second;
    }
    jclass local = e->FindClass(className);
    if (!local) {
        e->ExceptionClear();
        return nullptr;
    }
    auto global = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
    if (!global) return nullptr;
    std::lock_guard lock(gClassMutex);
    auto [it, inserted] = gClasses.emplace(className, global);
    if (!inserted) e->DeleteGlobalRef(global);  // another thread was first
    return it->second;
}

}  // namespace

void setJavaVM(JavaVM* vm) {
    JavaVM* old = gVm.exchange(vm);
    if (old == vm) return;
    // The old VM's references are meaningless in a new one; they are dropped, not deleted.
    std::lock_guard lock(gClassMutex);
    gClasses.clear();
}

JavaVM* javaVM() { return gVm.load(); }

JNIEnv* env() {
    JavaVM* vm = gVm.load();
    if (!vm) return nullptr;
    void* e = nullptr;
    const jint got = vm->GetEnv(&e, kVersion);
    if (got == JNI_OK) return static_cast<JNIEnv*>(e);
    if (got != JNI_EDETACHED) return nullptr;
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) != JNI_OK) return nullptr;
    tAttached.vm = vm;
    return attached;
}

jstring toJava(JNIEnv* e, std::string_view utf8) {
    const std::u16string u = utf8ToUtf16(utf8);
    static_assert(sizeof(char16_t) == sizeof(jchar));
    return e->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
}

std::string fromJava(JNIEnv* e, jstring s) {
    if (!s) return {};
    const jsize len = e->GetStringLength(s);
    const jchar* chars = e->GetStringChars(s, nullptr);
    if (!chars) {
        e->ExceptionClear();
        return {};
    }
    std::string out = utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(chars), len));
    e->ReleaseStringChars(s, chars);
    return out;
}

namespace detail {

Result callStatic(Ret ret, const char* className, const char* method, const char* signature,
                  const Arg* args, size_t count) {
    Result result;
    JNIEnv* e = env();
    if (!e) {
        eng::log("JNI: no Java VM for %s.%s", className, method);
        return result;
    }
    // One local frame per call: the strings made here and any reference Java hands back are
    // released together, however many calls a caller makes without returning to Java.
    if (e->PushLocalFrame(static_cast<jint>(count) + 8) != 0) {
        clearException(e, className, method);
        return result;
    }
    jclass cls = findClass(e, className);
    jmethodID mid = cls ? e->GetStaticMethodID(cls, method, signature) : nullptr;
    if (!cls) {
        eng::log("JNI: class not found: %s", className);
    } else if (!mid) {
        e->ExceptionClear();
        eng::log("JNI: method not found: %s.%s%s", className, method, signature);
    } else {
        std::vector<jvalue> values(count);
        bool argsOk = true;
        for (size_t i = 0; i < count; ++i) {
            switch (args[i].kind()) {
                case Arg::Kind::Int: values[i].i = args[i].intValue(); break;
                case Arg::Kind::Bool: values[i].z = args[i].boolValue() ? JNI_TRUE : JNI_FALSE; break;
                case Arg::Kind::Str:
                    values[i].l = toJava(e, args[i].strValue());
                    if (!values[i].l) argsOk = false;
                    break;
            }
        }
        if (!argsOk) {
            if (!clearException(e, className, method)) eng::log("JNI: cannot pass arguments to %s.%s", className, method);
        } else {
            switch (ret) {
                case Ret::Void: e->CallStaticVoidMethodA(cls, mid, values.data()); break;
                case Ret::Bool: result.b = e->CallStaticBooleanMethodA(cls, mid, values.data()) == JNI_TRUE; break;
                case Ret::Int: result.i = e->CallStaticIntMethodA(cls, mid, values.data()); break;
                case Ret::String: {
                    auto s = static_cast<jstring>(e->CallStaticObjectMethodA(cls, mid, values.data()));
                    if (!e->ExceptionCheck()) result.s = fromJava(e, s);
                    break;
                }
            }
            if (clearException(e, className, method)) result = Result{};
        }
    }
    e->PopLocalFrame(nullptr);
    return result;
}

}  // namespace detail
}  // namespace jni

// The one JNI_OnLoad of the library: the VM is stored before any Java code calls in.
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    jni::setJavaVM(vm);
    return JNI_VERSION_1_6;
}
