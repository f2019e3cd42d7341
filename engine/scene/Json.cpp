#include "engine/scene/Json.h"

#include <algorithm>
#include <vector>
#include <charconv>
#include <cstdint>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/core/EngineLog.h"

namespace ENGINE {
namespace Json {

namespace {

// The order of magnitude of a number token's value: it lies in
// [10^(k-1), 10^k). Only asked about tokens that are out of the double range,
// whose mantissa has a nonzero digit.
long long DecimalOrder(const char* text, const char* end)
{
    if (*text == '-') ++text;
    long long digits = 0;        // digits seen so far, the point left out
    long long beforePoint = -1;  // digits before the point, once it is seen
    long long firstNonZero = -1;
    const char* p = text;
    for (; p < end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') {
            beforePoint = digits;
            continue;
        }
        if (firstNonZero < 0 && *p != '0') firstNonZero = digits;
        ++digits;
    }
    if (firstNonZero < 0) return -1'000'000'000;  // zero is never out of range
    if (beforePoint < 0) beforePoint = digits;
    long long exponent = 0;
    if (p < end) {
        ++p;
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        // An exponent too long for 64 bits is still far beyond either limit.
        if (std::from_chars(p, end, exponent).ec != std::errc()) exponent = 1'000'000'000;
        if (negative) exponent = -exponent;
    }
    return beforePoint - firstNonZero + exponent;
}

// Stands between RapidJSON's reader and the document. The reader hands every
// number as its text (kParseNumbersAsStringsFlag), because its own conversion
// misreads some ("0e56" came out as a huge number); std::from_chars converts
// the text exactly, and the document gets the event that the token's form
// calls for, so the typed reads keep telling integers from decimals. The reader
// works in place on a copy of the text that the document keeps, so its strings
// point into that copy instead of being copied once more.
class NumberReader {
public:
    explicit NumberReader(rapidjson::Document& document) : m_document(document) {}

    bool Null() { return m_document.Null(); }
    bool Bool(bool b) { return m_document.Bool(b); }
    bool Int(int i) { return m_document.Int(i); }
    bool Uint(unsigned u) { return m_document.Uint(u); }
    bool Int64(int64_t i) { return m_document.Int64(i); }
    bool Uint64(uint64_t u) { return m_document.Uint64(u); }
    bool Double(double d) { return m_document.Double(d); }
    bool String(const char* s, rapidjson::SizeType length, bool) { return m_document.String(s, length, false); }
    bool StartObject() { return Deeper() && m_document.StartObject(); }
    bool Key(const char* s, rapidjson::SizeType length, bool) { return m_document.Key(s, length, false); }
    bool EndObject(rapidjson::SizeType members)
    {
        --m_depth;
        return m_document.EndObject(members);
    }
    bool StartArray() { return Deeper() && m_document.StartArray(); }
    bool EndArray(rapidjson::SizeType elements)
    {
        --m_depth;
        return m_document.EndArray(elements);
    }

    bool RawNumber(const char* text, rapidjson::SizeType length, bool)
    {
        const char* const end = text + length;
        const bool decimal = std::find_if(text, end, [](char c) { return c == '.' || c == 'e' || c == 'E'; }) != end;
        if (!decimal) {
            // Integer literals by range, as RapidJSON types them; longer than 64
            // bits they fall through to a double.
            if (*text == '-') {
                int64_t i = 0;
                const auto [ptr, ec] = std::from_chars(text, end, i);
                if (ec == std::errc() && ptr == end) return i >= INT32_MIN ? Int(static_cast<int>(i)) : Int64(i);
            } else {
                uint64_t u = 0;
                const auto [ptr, ec] = std::from_chars(text, end, u);
                if (ec == std::errc() && ptr == end)
                    return u <= UINT32_MAX ? Uint(static_cast<unsigned>(u)) : Uint64(u);
            }
        }
        double d = 0.0;
        const auto [ptr, ec] = std::from_chars(text, end, d);
        if (ptr != end) return false;
        if (ec == std::errc::result_out_of_range) {
            if (DecimalOrder(text, end) > 0) {
                m_tooBig = true;
                return false;
            }
            d = *text == '-' ? -0.0 : 0.0;  // below the smallest double: 0, keeping the sign
        } else if (ec != std::errc()) {
            return false;
        }
        return Double(d);
    }

    // Whether the reader stopped because a number was beyond the double range.
    bool TooBig() const { return m_tooBig; }

    // The reader recurses once per level of nesting: deeper than this, the
    // text is refused before the stack could run out. The engine's files nest
    // a handful of levels.
    static constexpr int kMaxDepth = 256;

private:
    bool Deeper() { return ++m_depth <= kMaxDepth; }

    rapidjson::Document& m_document;
    bool m_tooBig = false;
    int m_depth = 0;
};

bool IsJsonBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

bool Parse(Document& document, std::string_view text)
{
    // A whole byte-order mark is skipped; offsets still count from the text's start.
    const size_t skipped = text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    const std::string_view body = text.substr(skipped);
    // Parsing in place spares the reader a copy of every number and string; the
    // copy ends in a NUL, which the stream takes for the end. It becomes the
    // document's once parsed (a vector's move keeps its storage where it is).
    std::vector<char> scratch;
    scratch.reserve(body.size() + 1);
    scratch.assign(body.begin(), body.end());
    scratch.push_back('\0');
    rapidjson::InsituStringStream stream(scratch.data());
    rapidjson::ParseResult result;
    // The recursive reader is the faster one; the depth limit keeps a deeply
    // nested file from exhausting the stack. The reader stops after the root value; the rest is checked here against the text's
    // length, because a NUL byte inside the text would look like its end.
    auto generate = [&](rapidjson::Document& target) {
        constexpr unsigned kFlags =
            rapidjson::kParseInsituFlag | rapidjson::kParseNumbersAsStringsFlag | rapidjson::kParseStopWhenDoneFlag;
        NumberReader numbers(target);
        rapidjson::Reader reader;
        result = reader.Parse<kFlags>(stream, numbers);
        if (result.IsError() && numbers.TooBig()) result.Set(rapidjson::kParseErrorNumberTooBig, result.Offset());
        if (!result.IsError()) {
            size_t at = stream.Tell();
            while (at < body.size() && IsJsonBlank(body[at])) ++at;
            if (at < body.size()) result.Set(rapidjson::kParseErrorDocumentRootNotSingular, at);
        }
        return !result.IsError();
    };
    try {
        document.Populate(generate);
    } catch (const JsonAssertion& e) {
        // A violated RapidJSON assumption counts as a parse failure.
        ConsoleLog(std::string("Json::Parse: ") + e.what());
        result.Set(rapidjson::kParseErrorTermination, stream.Tell());
    }
    if (result.IsError()) {
        document.SetNull();
        result.Set(result.Code(), result.Offset() + skipped);
    }
    document.m_text = std::move(scratch);
    document.m_parseResult = result;
    return !result.IsError();
}

std::string ParseErrorText(const Document& document)
{
    return "offset " + std::to_string(document.GetErrorOffset()) + ": " +
           rapidjson::GetParseError_En(document.GetParseError());
}

const Value* Find(const Value& object, std::string_view key)
{
    if (!object.IsObject()) return nullptr;
    for (const auto& member : object.GetObject())
        if (NameIs(member.name, key)) return &member.value;
    return nullptr;
}

const Value* FindObject(const Value& object, std::string_view key)
{
    const Value* member = Find(object, key);
    return member && member->IsObject() ? member : nullptr;
}

const Value* FindArray(const Value& object, std::string_view key)
{
    const Value* member = Find(object, key);
    return member && member->IsArray() ? member : nullptr;
}

// Parse gives the double flag exactly to numbers written with a fraction or an
// exponent (and to integer literals too long for 64 bits).
bool IsDecimal(const Value& value) { return value.IsDouble(); }

namespace {

// A JSON number as a float, refused when it lies outside the float range (the
// conversion would be undefined there).
bool NumberToFloat(const Value& value, float& out)
{
    const double d = value.GetDouble();
    if (!(std::fabs(d) <= static_cast<double>(FLT_MAX))) return false;
    out = static_cast<float>(d);
    return true;
}

}  // namespace

bool Take(const Value& value, float& out) { return IsDecimal(value) && NumberToFloat(value, out); }

bool Take(const Value& value, int& out)
{
    if (!value.IsInt()) return false;
    out = value.GetInt();
    return true;
}

bool Take(const Value& value, bool& out)
{
    if (!value.IsBool()) return false;
    out = value.GetBool();
    return true;
}

bool Take(const Value& value, std::string& out)
{
    if (!value.IsString()) return false;
    out.assign(value.GetString(), value.GetStringLength());
    return true;
}

bool Take(const Value& value, Vector2D& out)
{
    // Elements 0, 1 and 2 become X, Y and Z; further elements are ignored.
    if (!value.IsArray() || value.Size() < 3) return false;
    float xyz[3];
    for (rapidjson::SizeType i = 0; i < 3; ++i)
        if (!value[i].IsNumber() || !NumberToFloat(value[i], xyz[i])) return false;
    out = Vector2D(xyz[0], xyz[1], xyz[2]);
    return true;
}

namespace {

char* WriteExponent(int k, char* out)
{
    if (k < 0) {
        *out++ = '-';
        k = -k;
    }
    char digits[4];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + k % 10);
        k /= 10;
    } while (k > 0);
    while (n > 0) *out++ = digits[--n];
    return out;
}

}  // namespace

// The shortest digits come from std::to_chars; they are laid out the way
// RapidJSON's writer lays out its own (fixed for decimal exponents from -6 to
// 21, else d.ddde-k), except that a one-digit mantissa keeps its fraction
// ("1.0e-7", where RapidJSON writes "1e-7").
int FormatDouble(double d, char* buffer)
{
    char sci[32];
    const auto res = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
    const char* p = sci;
    char* out = buffer;
    if (*p == '-') {
        *out++ = '-';
        ++p;
    }
    char digits[20];
    int n = 0;
    for (; p < res.ptr && *p != 'e'; ++p)
        if (*p != '.') digits[n++] = *p;
    int exponent = 0;
    if (p < res.ptr) std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exponent);

    const int k = exponent - (n - 1);  // value = digits x 10^k
    const int kk = n + k;              // position of the decimal point
    if (k >= 0 && kk <= 21) {
        std::memcpy(out, digits, n);
        out += n;
        for (int i = 0; i < k; ++i) *out++ = '0';
        *out++ = '.';
        *out++ = '0';
    } else if (kk > 0 && kk <= 21) {
        std::memcpy(out, digits, kk);
        out += kk;
        *out++ = '.';
        std::memcpy(out, digits + kk, n - kk);
        out += n - kk;
    } else if (kk > -6 && kk <= 0) {
        *out++ = '0';
        *out++ = '.';
        for (int i = 0; i < -kk; ++i) *out++ = '0';
        std::memcpy(out, digits, n);
        out += n;
    } else {
        *out++ = digits[0];
        *out++ = '.';
        if (n == 1) {
            *out++ = '0';
        } else {
            std::memcpy(out, digits + 1, n - 1);
            out += n - 1;
        }
        *out++ = 'e';
        out = WriteExponent(kk - 1, out);
    }
    return static_cast<int>(out - buffer);
}

}  // namespace Json

JsonWriter::JsonWriter() : m_writer(m_buffer) { m_writer.SetIndent(' ', 4); }

JsonWriter& JsonWriter::Check(bool result)
{
    if (!result) m_failed = true;
    return *this;
}

JsonWriter& JsonWriter::StartObject() { return Check(m_writer.StartObject()); }
JsonWriter& JsonWriter::EndObject() { return Check(m_writer.EndObject()); }
JsonWriter& JsonWriter::StartArray() { return Check(m_writer.StartArray()); }
JsonWriter& JsonWriter::EndArray() { return Check(m_writer.EndArray()); }

JsonWriter& JsonWriter::Key(std::string_view key)
{
    return Check(m_writer.Key(key.data() ? key.data() : "", static_cast<rapidjson::SizeType>(key.size())));
}

JsonWriter& JsonWriter::Null() { return Check(m_writer.Null()); }
JsonWriter& JsonWriter::Bool(bool value) { return Check(m_writer.Bool(value)); }
JsonWriter& JsonWriter::Int(int value) { return Check(m_writer.Int(value)); }

JsonWriter& JsonWriter::String(std::string_view value)
{
    return Check(m_writer.String(value.data() ? value.data() : "", static_cast<rapidjson::SizeType>(value.size())));
}

JsonWriter& JsonWriter::Double(double value)
{
    if (!std::isfinite(value)) {
        ConsoleLog("JsonWriter::Double: a number that is not finite was written as 0.0.");
        value = 0.0;
    }
    char text[Json::kNumberBufferSize];
    const int length = Json::FormatDouble(value, text);
    return Check(m_writer.RawValue(text, static_cast<size_t>(length), rapidjson::kNumberType));
}

JsonWriter& JsonWriter::Vector(const Vector2D& value)
{
    StartArray();
    Float(value.X);
    Float(value.Y);
    Float(value.Z);
    return EndArray();
}

JsonWriter& JsonWriter::Write(const Json::Value& value)
{
    switch (value.GetType()) {
    case rapidjson::kNullType: return Null();
    case rapidjson::kFalseType:
    case rapidjson::kTrueType: return Bool(value.GetBool());
    case rapidjson::kStringType: return String({value.GetString(), value.GetStringLength()});
    case rapidjson::kNumberType:
        if (value.IsDouble()) return Double(value.GetDouble());
        if (value.IsInt64()) return Check(m_writer.Int64(value.GetInt64()));
        return Check(m_writer.Uint64(value.GetUint64()));
    case rapidjson::kArrayType:
        StartArray();
        for (const auto& element : value.GetArray()) Write(element);
        return EndArray();
    case rapidjson::kObjectType:
        StartObject();
        for (const auto& member : value.GetObject()) {
            Key({member.name.GetString(), member.name.GetStringLength()});
            Write(member.value);
        }
        return EndObject();
    }
    return *this;
}

}  // namespace ENGINE
