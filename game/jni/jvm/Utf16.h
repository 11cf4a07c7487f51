#pragma once
// UTF-8 <-> UTF-16 for the JNI boundary. Java's "modified UTF-8" (NewStringUTF and friends) writes
// characters outside the BMP as two 3-byte surrogates, so strings cross as UTF-16 instead.
#include <string>
#include <string_view>

namespace jni {

/// Standard UTF-8 to UTF-16; malformed or overlong bytes and encoded surrogates become U+FFFD.
std::u16string utf8ToUtf16(std::string_view utf8);
/// UTF-16 to standard UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace jni
