#pragma once
// Static Java calls from native code. Every call looks up its class and method by name, converts
// the arguments, releases its local references before returning, and never lets a Java exception
// escape: a missing class or method, or an exception thrown by Java, is logged with the prefix
// "JNI: " and the call returns the default result (false, 0 or "").
#include <jni.h>

#include <array>
#include <string>
#include <string_view>

namespace jni {

/// Stores the VM every later call uses (JNI_OnLoad does this when the library is loaded).
/// Passing a different VM drops the cached class references of the previous one.
void setJavaVM(JavaVM* vm);
JavaVM* javaVM();

/// The JNI environment of the calling thread, attaching the thread to the VM if needed (it is
/// detached again when the thread ends). Null when no VM is set or attaching fails.
JNIEnv* env();

/// Java string from UTF-8 (through UTF-16, so characters outside the BMP survive). A local reference.
jstring toJava(JNIEnv* env, std::string_view utf8);
/// UTF-8 copy of a Java string; "" for null.
std::string fromJava(JNIEnv* env, jstring s);

/// One argument of a static call: int as jint, bool as jboolean, strings as java.lang.String.
class Arg {
public:
    enum class Kind { Int, Bool, Str };
    Arg(int v) : kind_(Kind::Int), int_(v) {}
    Arg(bool v) : kind_(Kind::Bool), bool_(v) {}
    Arg(const char* v) : kind_(Kind::Str), str_(v ? v : "") {}
    Arg(std::string_view v) : kind_(Kind::Str), str_(v) {}
    Arg(const std::string& v) : kind_(Kind::Str), str_(v) {}
    Kind kind() const { return kind_; }
    int intValue() const { return int_; }
    bool boolValue() const { return bool_; }
    std::string_view strValue() const { return str_; }

private:
    Kind kind_;
    int int_ = 0;
    bool bool_ = false;
    std::string_view str_;  // points into the caller's argument, alive for the call
};

namespace detail {
enum class Ret { Void, Bool, Int, String };
struct Result {
    bool b = false;
    int i = 0;
    std::string s;
};
Result callStatic(Ret ret, const char* className, const char* method, const char* signature,
                  const Arg* args, size_t count);
}  // namespace detail

/// Calls a static Java method. className is a JNI class name ("com/example/Foo"), signature a JNI
/// method descriptor that must match the arguments given ("(Ljava/lang/String;I)V").
template <class... A>
void callStaticVoid(const char* className, const char* method, const char* signature, const A&... a) {
    const std::array<Arg, sizeof...(A)> args{Arg(a)...};
    detail::callStatic(detail::Ret::Void, className, method, signature, args.data(), args.size());
}
template <class... A>
bool callStaticBool(const char* className, const char* method, const char* signature, const A&... a) {
    const std::array<Arg, sizeof...(A)> args{Arg(a)...};
    return detail::callStatic(detail::Ret::Bool, className, method, signature, args.data(), args.size()).b;
}
template <class... A>
int callStaticInt(const char* className, const char* method, const char* signature, const A&... a) {
    const std::array<Arg, sizeof...(A)> args{Arg(a)...};
    return detail::callStatic(detail::Ret::Int, className, method, signature, args.data(), args.size()).i;
}
template <class... A>
std::string callStaticString(const char* className, const char* method, const char* signature,
                             const A&... a) {
    const std::array<Arg, sizeof...(A)> args{Arg(a)...};
    return detail::callStatic(detail::Ret::String, className, method, signature, args.data(), args.size()).s;
}

}  // namespace jni
