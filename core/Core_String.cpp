/*
 * Builds, cuts and edits strings byte by byte. The plus operators pass views to one concatenation
 * helper, and the number conversions share one printf-based helper. The editing methods work in
 * place and return the string for chaining, while Substring and GetFileName return new strings.
 * Ranges that do not fit leave the string unchanged or give an empty one.
 */
#include "core/Core_String.h"

#include <cstdio>

namespace Core {

namespace {
String Concatenate(std::string_view left, std::string_view right) {
    String result;
    result.reserve(left.size() + right.size());
    result.append(left.data(), left.size());
    result.append(right.data(), right.size());
    return result;
}

template <class T>
String Format(const char* format, T value) {
    // Up to 511 characters fit here with their terminator. From 512 on, the first call still
    // reports the full length, so the string is sized to it and the value formatted again; size()
    // + 1 lets the terminator land on the string's own.
    char buffer[512];
    int length = std::snprintf(buffer, sizeof buffer, format, value);
    if (length < 0) return String();
    if (static_cast<std::size_t>(length) < sizeof buffer) return String(buffer, static_cast<std::size_t>(length));
    String result(static_cast<std::size_t>(length), '\0');
    std::snprintf(result.data(), result.size() + 1, format, value);
    return result;
}
}  // namespace

bool String::EndsWith(std::string_view suffix) const {
    // The size test must come first, as the subtraction would wrap for a longer suffix. An empty
    // suffix matches.
    return size() >= suffix.size() && View().substr(size() - suffix.size()) == suffix;
}

String& String::Replace(char from, char to) {
    if (from == to) return *this;
    for (char& c : *this)
        if (c == from) c = to;
    return *this;
}

String& String::ToUpper() {
    for (char& c : *this)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return *this;
}

String& String::Erase(unsigned from, int count) {
    if (empty() || count <= 0 || from >= size()) return *this;
    // A range running past the end is refused whole, not shortened: on "abcdef", from 4 and count
    // 3 reach 7 > 6, so nothing is erased.
    if (static_cast<std::size_t>(from) + static_cast<std::size_t>(count) > size()) return *this;
    erase(from, static_cast<std::size_t>(count));
    return *this;
}

String String::Substring(unsigned from) const {
    if (from >= size()) return String();
    return String(View().substr(from));
}

String String::Substring(unsigned from, unsigned count) const {
    if (empty() || count == 0 || from >= size()) return String();
    // No shortening here either: "abcdef" with from 4 and count 3 gives an empty string, with
    // count 2 it gives "ef".
    if (static_cast<std::size_t>(from) + count > size()) return String();
    return String(View().substr(from, count));
}

std::u16string String::ToWide() const {
    std::u16string wide;
    wide.reserve(size());
    // Going through signed char extends the sign: 0x41 becomes 0x0041, but 0xE9 is -23 and becomes
    // 0xFFE9.
    for (char c : *this) wide.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c))));
    return wide;
}

String operator+(const String& left, const String& right) { return Concatenate(left.View(), right.View()); }
// A null pointer counts as empty text, since a string_view cannot be built from null.
String operator+(const String& left, const char* right) { return Concatenate(left.View(), right ? right : ""); }
String operator+(const char* left, const String& right) { return Concatenate(left ? left : "", right.View()); }
String operator+(const String& left, char right) { return Concatenate(left.View(), std::string_view(&right, 1)); }
String operator+(char left, const String& right) { return Concatenate(std::string_view(&left, 1), right.View()); }
String operator+(const String& left, const std::string& right) { return Concatenate(left.View(), right); }
String operator+(const std::string& left, const String& right) { return Concatenate(left, right.View()); }

String ToString(bool value) { return value ? String("true") : String("false"); }
String ToString(int value) { return Format("%i", value); }
String ToString(unsigned value) { return Format("%u", value); }
String ToString(float value) { return Format("%f", static_cast<double>(value)); }
String ToString(double value) { return Format("%.16lf", value); }

String GetFileName(const String& path) {
    // Only backslashes separate; a path that ends in one gives an empty name.
    std::size_t slash = path.rfind('\\');
    if (slash == String::npos) return path;
    return String(path.View().substr(slash + 1));
}

}  // namespace Core
