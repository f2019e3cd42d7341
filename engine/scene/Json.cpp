#include "engine/scene/Json.h"

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "engine/core/EngineLog.h"

namespace ENGINE {
namespace Json {

bool Parse(Document& document, std::string_view text)
{
    // Iterative, so a deeply nested file cannot exhaust the stack; a violated
    // RapidJSON assumption counts as a parse failure.
    try {
        document.Parse<rapidjson::kParseFullPrecisionFlag | rapidjson::kParseIterativeFlag>(
            text.data() ? text.data() : "", text.size());
    } catch (const JsonAssertion& e) {
        ConsoleLog(std::string("Json::Parse: ") + e.what());
        document.SetNull();
        return false;
    }
    return !document.HasParseError();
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

// RapidJSON keeps the double flag exactly for numbers written with a fraction
// or an exponent (and for integer literals too long for 64 bits).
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
