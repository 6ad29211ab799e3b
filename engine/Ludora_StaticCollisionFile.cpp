/*
 * Turns the text form of a layer's static collision into calls on a sink. ReadStaticCollisionFile
 * loads the whole file into memory and hands the text to ParseStaticCollision, which walks it once
 * from front to back with a single TokenReader, segments first and circles after. The reader's
 * position is the state that all the reading steps share, so they must run in the order of the
 * format. A read that fails ends the parse silently and the sink keeps what it already received,
 * so a true result tells that the file was read, not that every record in it was.
 */
#include "engine/Ludora_StaticCollisionFile.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/Core_File.h"

namespace Ludora {
namespace {

// Reads tokens the way a standard text stream's extractions do.
class TokenReader {
public:
    explicit TokenReader(std::string_view text) : m_text(text) {}

    // The word's text is not kept, so any header is accepted.
    bool Word() {
        SkipBlanks();
        if (AtEnd()) return false;
        while (!AtEnd() && !IsBlank(m_text[m_pos])) ++m_pos;
        return true;
    }
    // One separator character: any non-blank character, a digit included.
    bool Separator() {
        SkipBlanks();
        if (AtEnd()) return false;
        ++m_pos;
        return true;
    }
    bool Integer(int32_t& value) {
        std::string digits;
        if (!ScanInteger(digits)) return false;
        // strtoll reports overflow only through errno and never clears it, so an old ERANGE would
        // otherwise reject a good number.
        errno = 0;
        const long long parsed = std::strtoll(digits.c_str(), nullptr, 10);
        if (errno == ERANGE || parsed < std::numeric_limits<int32_t>::min() ||
            parsed > std::numeric_limits<int32_t>::max())
            return false;
        value = static_cast<int32_t>(parsed);
        return true;
    }
    // An unsigned extraction also takes a leading minus and wraps the value, as streams do.
    bool Unsigned(uint32_t& value) {
        std::string digits;
        if (!ScanInteger(digits)) return false;
        const bool negative = digits[0] == '-';
        // The sign is taken off so that the range check sees the magnitude alone: "-1" gives 1 and
        // then wraps to 4294967295, while "-4294967296" fails.
        const std::string magnitude = digits.substr(digits[0] == '-' || digits[0] == '+' ? 1 : 0);
        errno = 0;
        const unsigned long long parsed = std::strtoull(magnitude.c_str(), nullptr, 10);
        if (errno == ERANGE || parsed > std::numeric_limits<uint32_t>::max()) return false;
        value = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(parsed)) : static_cast<uint32_t>(parsed);
        return true;
    }
    // Optional sign, digits, optional fraction, optional exponent; at least one mantissa digit. A value
    // beyond the float range fails, as a float extraction does.
    bool Float(float& value) {
        SkipBlanks();
        const size_t start = m_pos;
        // p scans ahead and m_pos follows only on success, so a failed read consumes nothing but
        // leading blanks.
        size_t p = m_pos;
        if (p < m_text.size() && (m_text[p] == '+' || m_text[p] == '-')) ++p;
        size_t mantissaDigits = 0;
        while (p < m_text.size() && IsDigit(m_text[p])) ++p, ++mantissaDigits;
        if (p < m_text.size() && m_text[p] == '.') {
            ++p;
            while (p < m_text.size() && IsDigit(m_text[p])) ++p, ++mantissaDigits;
        }
        if (mantissaDigits == 0) return false;
        if (p < m_text.size() && (m_text[p] == 'e' || m_text[p] == 'E')) {
            // The exponent is taken only when a digit follows it. In "1.5e,2" the number is 1.5
            // and the e is left for the next read, which as a separator would consume it.
            size_t q = p + 1;
            if (q < m_text.size() && (m_text[q] == '+' || m_text[q] == '-')) ++q;
            if (q < m_text.size() && IsDigit(m_text[q])) {
                while (q < m_text.size() && IsDigit(m_text[q])) ++q;
                p = q;
            }
        }
        const std::string number(m_text.substr(start, p - start));
        const double parsed = std::strtod(number.c_str(), nullptr);
        // Two tests, because 1e400 becomes infinity in strtod while 1e39 is a finite double that
        // is still beyond FLT_MAX.
        if (!std::isfinite(parsed) || std::fabs(parsed) > static_cast<double>(FLT_MAX)) return false;
        m_pos = p;
        value = static_cast<float>(parsed);
        return true;
    }

private:
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    bool AtEnd() const { return m_pos >= m_text.size(); }
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(m_text[m_pos])) ++m_pos;
    }
    bool ScanInteger(std::string& out) {
        SkipBlanks();
        size_t p = m_pos;
        if (p < m_text.size() && (m_text[p] == '+' || m_text[p] == '-')) ++p;
        const size_t digitsStart = p;
        while (p < m_text.size() && IsDigit(m_text[p])) ++p;
        if (p == digitsStart) return false;
        // More digits than any 32-bit value needs would only overflow.
        if (p - digitsStart > 20) return false;
        // The sign stays in the text: strtoll reads it itself, and Unsigned strips it.
        out.assign(m_text.substr(m_pos, p - m_pos));
        m_pos = p;
        return true;
    }

    // A view, not a copy: the text must outlive the reader.
    std::string_view m_text;
    size_t m_pos = 0;
};

// Reads `count` numbers separated by single separators into out; false at the first failure.
bool ReadFloats(TokenReader& reader, float* out, int count) {
    for (int i = 0; i < count; ++i) {
        // The separator is required even between numbers set apart by blanks: in "10 20" it takes
        // the 2, and the second number reads as 0.
        if (i > 0 && !reader.Separator()) return false;
        if (!reader.Float(out[i])) return false;
    }
    return true;
}

// The last two fields of a record: separator z separator id.
bool ReadZAndId(TokenReader& reader, uint8_t& z, uint32_t& id) {
    float zValue = 0.0f;
    if (!reader.Separator() || !reader.Float(zValue) || !reader.Separator() || !reader.Unsigned(id)) return false;
    // z is stored as a number with an optional fraction, so 2.9 gives 2.
    z = StaticCollisionZByte(zValue);
    return true;
}

}  // namespace

uint8_t StaticCollisionZByte(double z) {
    // NaN would pass through the clamp below unchanged, and converting it to an integer is
    // undefined.
    if (std::isnan(z)) return 0;
    const double low = static_cast<double>(std::numeric_limits<int32_t>::min());
    const double high = static_cast<double>(std::numeric_limits<int32_t>::max());
    const double clamped = z < low ? low : (z > high ? high : z);
    const int32_t truncated = static_cast<int32_t>(clamped);
    // Going through uint32_t makes the mask work on the two's complement bits: -2.5 truncates to
    // -2, which is 0xFFFFFFFE, and gives 254.
    return static_cast<uint8_t>(static_cast<uint32_t>(truncated) & 0xFFu);
}

void ParseStaticCollision(std::string_view text, StaticCollisionSink& sink) {
    TokenReader reader(text);
    int32_t count = 0;
    // A count is never used to reserve anything: the loops end at the first record that is not there.
    if (!reader.Word() || !reader.Integer(count)) return;
    // A zero or negative count runs no iteration and parsing goes on with the circle header.
    for (int32_t k = 0; k < count; ++k) {
        float v[4];
        uint8_t z = 0;
        uint32_t id = 0;
        // The sink is called only after the whole record is read. A broken segment also ends the
        // parse before the circles, since the position no longer lines up with a record.
        if (!ReadFloats(reader, v, 4) || !ReadZAndId(reader, z, id)) return;
        sink.AddSegment(Math::Point2D(v[0], v[1]), Math::Point2D(v[2], v[3]), z, id);
    }
    if (!reader.Word() || !reader.Integer(count)) return;
    for (int32_t k = 0; k < count; ++k) {
        float v[3];
        uint8_t z = 0;
        uint32_t id = 0;
        if (!ReadFloats(reader, v, 3) || !ReadZAndId(reader, z, id)) return;
        sink.AddCircle(Math::Point2D(v[0], v[1]), v[2], z, id);
    }
}

bool ReadStaticCollisionFile(const Core::String& path, StaticCollisionSink& sink) {
    Core::DiskFile file(path, Core::DiskFile::kRead);
    if (!file.IsOpen()) return false;
    const int64_t size = file.Remaining();
    // The limit bounds the allocation below and keeps the narrowing to int32_t exact; a negative
    // size must not reach the conversion to size_t.
    if (size < 0 || size > kMaximumStaticCollisionFileBytes) return false;
    std::string text(static_cast<size_t>(size), '\0');
    // An empty file skips the read, parses to no records and still returns true.
    if (size > 0 && !file.Read(text.data(), static_cast<int32_t>(size))) return false;
    ParseStaticCollision(text, sink);
    return true;
}

}  // namespace Ludora
