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

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>
#include <variant>

#include "engine/ecs/Vector2D.h"
#include "engine/scene/JsonFwd.h"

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
namespace Json {

// A parsed document and, after a failed Parse, why it failed. The text reaches
// the document through our own number reader, so RapidJSON's parse result stays
// empty: these three hide it and say what Parse found.
class Document : public rapidjson::Document {
public:
    using rapidjson::Document::Document;

    bool HasParseError() const { return m_parseResult.IsError(); }
    rapidjson::ParseErrorCode GetParseError() const { return m_parseResult.Code(); }
    size_t GetErrorOffset() const { return m_parseResult.Offset(); }

private:
    friend bool Parse(Document& document, std::string_view text);
    rapidjson::ParseResult m_parseResult;
    // The parsed text, in which the document's strings lie: they live as long
    // as the document (moving a value into another document ties it to this one).
    std::vector<char> m_text;
};

// Parses the whole text (by its length: a NUL byte is not an end) into
// document. Every number is converted exactly by std::from_chars, so
// load-then-save gives the same bytes; a fraction or an exponent makes a
// double, an integer literal an integer (a double when longer than 64 bits). A
// number beyond the double range is an error, one below it reads as 0. A
// complete UTF-8 byte-order mark is skipped. False on a parse error; the
// document then holds the error.
bool Parse(Document& document, std::string_view text);
// "offset N: message" for the document's parse error.
std::string ParseErrorText(const Document& document);

// The first member of object named key; null when object is not an object or
// has no such member. The two variants also require the member's type.
const Value* Find(const Value& object, std::string_view key);
const Value* FindObject(const Value& object, std::string_view key);
const Value* FindArray(const Value& object, std::string_view key);

// A number written with a fraction or an exponent (2.0, 2e0), not 2.
bool IsDecimal(const Value& value);

// Typed takes: when value has the form the field's type requires, it goes into
// out and the result is true; otherwise out is left alone.
bool Take(const Value& value, float& out);        // decimals within float range
bool Take(const Value& value, int& out);          // integer literals within int
bool Take(const Value& value, bool& out);         // true / false
bool Take(const Value& value, std::string& out);  // strings
bool Take(const Value& value, Vector2D& out);     // [x, y, z]: three numbers of any form

// Find, then Take.
template <class T>
bool Read(const Value& object, std::string_view key, T& out)
{
    const Value* member = Find(object, key);
    return member && Take(*member, out);
}

// One member of a record's JSON object: its key and the field it is read into
// and written from. A record class keeps one table of them, in written order.
template <class T>
struct Field {
    std::string_view key;
    std::variant<float T::*, int T::*, bool T::*, std::string T::*, Vector2D T::*> member;
};

inline bool NameIs(const Value& name, std::string_view key)
{
    if (name.GetStringLength() != key.size()) return false;
    const char* text = name.GetString();
    for (size_t i = 0; i < key.size(); ++i)
        if (text[i] != key[i]) return false;
    return true;
}

// found[i] = the first member named keyOf(i), or null: what N calls of Find
// give, in one pass over the members. Members written in key order match at the
// first comparison.
template <size_t N, class KeyOf>
void FindFirst(const Value& object, KeyOf keyOf, std::array<const Value*, N>& found)
{
    found.fill(nullptr);
    if (!object.IsObject()) return;
    size_t next = 0;
    for (const auto& member : object.GetObject()) {
        size_t i = next;
        for (size_t tries = 0; tries < N; ++tries, i = (i + 1 == N ? 0 : i + 1)) {
            if (!found[i] && NameIs(member.name, keyOf(i))) {
                found[i] = &member.value;
                next = i + 1 == N ? 0 : i + 1;
                break;
            }
        }
    }
}

// Takes every field of the table that object holds, in table order, by the rule
// of the field's type; the rest keep their values.
template <class T, size_t N>
void ReadFields(const Value& object, T& record, const FieldTable<T, N>& fields)
{
    std::array<const Value*, N> found;
    FindFirst(
        object, [&](size_t i) { return fields[i].key; }, found);
    for (size_t i = 0; i < N; ++i)
        if (found[i]) std::visit([&](auto member) { Take(*found[i], record.*member); }, fields[i].member);
}

// The same for an object that may be missing (null): then nothing changes.
template <class T, size_t N>
void ReadFields(const Value* object, T& record, const FieldTable<T, N>& fields)
{
    if (object) ReadFields(*object, record, fields);
}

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

    // Every field of the table as key: value, in table order; strings up to
    // their first NUL character.
    template <class T, size_t N>
    JsonWriter& Fields(const T& record, const Json::FieldTable<T, N>& fields)
    {
        for (const auto& field : fields) {
            Key(field.key);
            std::visit([&](auto member) { Put(record.*member); }, field.member);
        }
        return *this;
    }

    bool Ok() const { return !m_failed && m_writer.IsComplete(); }
    bool Failed() const { return m_failed; }
    std::string_view Text() const { return {m_buffer.GetString(), m_buffer.GetSize()}; }

private:
    JsonWriter& Check(bool result);
    void Put(float value) { Float(value); }
    void Put(int value) { Int(value); }
    void Put(bool value) { Bool(value); }
    void Put(const std::string& value) { String(value.c_str()); }
    void Put(const Vector2D& value) { Vector(value); }

    rapidjson::StringBuffer m_buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> m_writer;
    bool m_failed = false;
};

}  // namespace ENGINE
