#pragma once
// The one door to RapidJSON. Every file of the program includes RapidJSON only
// through this header, so a violated RapidJSON assumption throws
// ENGINE::JsonAssertion (a std::logic_error) instead of aborting the program.
//
// Reads: a member is taken only when it is present and of the expected JSON
// type; otherwise the field keeps its value. Vectors are arrays of three
// numbers, booleans true/false, integer fields integer literals, and scalar
// float fields numbers written with a fraction or an exponent ("MASS": 2 is
// not taken, 2.0 and 2e0 are).
// Writes: pretty-printed with four blanks, floats widened to double in the
// shortest form that reads back, always with a fraction part (1.0, 1.0e-7).
#if defined(RAPIDJSON_RAPIDJSON_H_) || defined(RAPIDJSON_ASSERT)
#error "Include RapidJSON only through engine/scene/Json.h"
#endif

#include <stdexcept>
#include <string>
#include <string_view>

namespace ENGINE {
class JsonAssertion : public std::logic_error {
public:
    using std::logic_error::logic_error;
};
}  // namespace ENGINE

#define RAPIDJSON_ASSERT(x) \
    ((x) ? static_cast<void>(0) : throw ::ENGINE::JsonAssertion("RapidJSON assertion failed: " #x))

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace ENGINE {

struct Vector2D;

namespace Json {

using Value = rapidjson::Value;
using Document = rapidjson::Document;

// Parses text into document with kParseFullPrecisionFlag (the default parser is
// not exact for every double, so load-then-save would not give the same bytes).
// False on a parse error; the document then holds the error.
bool Parse(Document& document, std::string_view text);
// "offset N: message" for the document's parse error.
std::string ParseErrorText(const Document& document);

// The member of object named key; null when object is not an object or has no
// such member. The two variants also require the member's type.
const Value* Find(const Value& object, std::string_view key);
const Value* FindObject(const Value& object, std::string_view key);
const Value* FindArray(const Value& object, std::string_view key);

// A number written with a fraction or an exponent (2.0, 2e0), not 2.
bool IsDecimal(const Value& value);

// Typed reads: when the member is present and of the expected type its value
// goes into out and the result is true; otherwise out is left alone.
bool ReadFloat(const Value& object, std::string_view key, float& out);      // decimals within float range
bool ReadInt(const Value& object, std::string_view key, int& out);          // integer literals within int
bool ReadBool(const Value& object, std::string_view key, bool& out);        // true / false
bool ReadString(const Value& object, std::string_view key, std::string& out);
bool ReadVector(const Value& object, std::string_view key, Vector2D& out);  // [x, y, z]: three numbers of any form

// Writes a finite d as the writer does into buffer (at least kNumberBufferSize
// chars, not terminated) and returns the length.
inline constexpr int kNumberBufferSize = 40;
int FormatDouble(double d, char* buffer);

}  // namespace Json

// Builds a JSON text in memory: RapidJSON's PrettyWriter with an indent of four
// blanks and our number form. Every call's result is kept: Ok() is false when
// any call failed or the top-level value is not finished, and then the text
// must not replace a file.
class JsonWriter {
public:
    JsonWriter();
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    JsonWriter& StartObject();
    JsonWriter& EndObject();
    JsonWriter& StartArray();
    JsonWriter& EndArray();
    JsonWriter& Key(std::string_view key);

    JsonWriter& Null();
    JsonWriter& Bool(bool value);
    JsonWriter& Int(int value);
    JsonWriter& String(std::string_view value);
    // Shortest form that reads back, always with a fraction part. A NaN or an
    // infinity is written as 0.0 with a log line, so the file stays valid JSON.
    JsonWriter& Double(double value);
    JsonWriter& Float(float value) { return Double(static_cast<double>(value)); }
    JsonWriter& Vector(const Vector2D& value);  // [X, Y, Z]
    // A parsed value, written again with the number form above.
    JsonWriter& Write(const Json::Value& value);

    bool Ok() const { return !m_failed && m_writer.IsComplete(); }
    bool Failed() const { return m_failed; }
    std::string_view Text() const { return {m_buffer.GetString(), m_buffer.GetSize()}; }

private:
    JsonWriter& Check(bool result);

    rapidjson::StringBuffer m_buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> m_writer;
    bool m_failed = false;
};

}  // namespace ENGINE
