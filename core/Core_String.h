#pragma once
// Core::String: the engine's text type, a narrow byte string whose storage comes from the small-object
// pool. Names, file names, messages and every stored string are Core::String.

#include <string>
#include <string_view>

#include "core/Core_Memory.h"

namespace Core {

using StringBase = std::basic_string<char, std::char_traits<char>, Allocator<char>>;

class String : public StringBase {
public:
    using StringBase::StringBase;
    String() = default;
    String(const StringBase& text) : StringBase(text) {}
    String(StringBase&& text) noexcept : StringBase(std::move(text)) {}
    String(const std::string& text) : StringBase(text.data(), text.size()) {}
    String(std::string_view text) : StringBase(text.data(), text.size()) {}

    std::string ToStd() const { return std::string(data(), size()); }
    std::string_view View() const { return std::string_view(data(), size()); }

    bool EndsWith(std::string_view suffix) const;
    // Every byte equal to `from` becomes `to`, in place.
    String& Replace(char from, char to);
    // Upper-cases a to z only (the "C" locale); other bytes stay.
    String& ToUpper();
    // Removes `count` bytes at `from` only when the whole range lies inside the string.
    String& Erase(unsigned from, int count);
    String Substring(unsigned from) const;
    String Substring(unsigned from, unsigned count) const;
    // Each byte becomes one 16-bit unit equal to the byte taken as signed; no code-page conversion.
    std::u16string ToWide() const;
};

// One allocation: the result is reserved for both lengths before the text is copied.
String operator+(const String& left, const String& right);
String operator+(const String& left, const char* right);
String operator+(const char* left, const String& right);
String operator+(const String& left, char right);
String operator+(char left, const String& right);
String operator+(const String& left, const std::string& right);
String operator+(const std::string& left, const String& right);

String ToString(bool value);
String ToString(int value);
String ToString(unsigned value);
String ToString(float value);
String ToString(double value);

// Everything after the last backslash; the whole path when it holds none.
String GetFileName(const String& path);

}  // namespace Core

template <>
struct std::hash<Core::String> {
    std::size_t operator()(const Core::String& s) const noexcept { return std::hash<std::string_view>()(s.View()); }
};
