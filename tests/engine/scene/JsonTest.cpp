/*
 * Checks the engine's JSON layer in both directions: text parsed into a document and read into
 * typed values, and values written out as indented text. The two halves depend on one convention,
 * that a decimal always carries a fraction or exponent and an integer never does, since the typed
 * reads tell float from int by that form. Several tests therefore go full circle, through number
 * formatting, whole documents or field tables. The others pin down what is refused, with which
 * error and offset, and what a refused read leaves untouched.
 */
#include "engine/scene/Json.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/EngineLog.h"
#include "engine/ecs/Vector2D.h"
#include "support/JsonSupport.h"

using namespace ENGINE;
using testsupport::ParseJson;

namespace {

// FormatDouble returns the length it wrote, and the string is built from that length instead of
// relying on a terminating NUL.
std::string Format(double d)
{
    char buffer[Json::kNumberBufferSize];
    return std::string(buffer, static_cast<size_t>(Json::FormatDouble(d, buffer)));
}

}  // namespace

// The text holds the fewest digits that still give back the same double, so a widened 0.1f needs
// 0.10000000149011612. Plain notation covers 0.000001 up to 1e20; 1e-7 and 1e21 switch to an
// exponent. A whole number gets \".0\", because without it the text would read back as an integer.
TEST(Json, NumbersAreShortestWithAFractionAndReadBackExactly)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {1.0, "1.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-2.5, "-2.5"},
        {123.0, "123.0"},
        {static_cast<double>(0.1f), "0.10000000149011612"},
        {static_cast<double>(0.99f), "0.9900000095367432"},
        {0.000001, "0.000001"},
        {1e-7, "1.0e-7"},  // RapidJSON alone writes 1e-7
        {1.5e-7, "1.5e-7"},
        {1e20, "100000000000000000000.0"},
        {1e21, "1.0e21"},
        {-1e21, "-1.0e21"},
        {1.25e22, "1.25e22"},
        {5e-324, "5.0e-324"},
        {DBL_MAX, "1.7976931348623157e308"},
        {static_cast<double>(FLT_MAX), "3.4028234663852886e38"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Format(c.value), c.text) << c.value;
        // Full-precision parse of the text gives the same double, read as a decimal.
        const std::string json = std::string("[") + c.text + "]";
        const Json::Document doc = ParseJson(json);
        ASSERT_TRUE(doc[0].IsDouble()) << c.text;
        const double back = doc[0].GetDouble();
        // -0.0 == 0.0 is true, so only the sign bit shows whether a negative zero survived.
        EXPECT_EQ(std::signbit(back), std::signbit(c.value)) << c.text;
        EXPECT_EQ(back, c.value) << c.text;
    }
}

// A float wants a fraction or exponent and a value in float range, and an int wants neither: \"2\"
// is int only, \"2.0\" and \"2e0\" are float only. Vectors are looser and take whole numbers as
// well, need at least three numeric elements and ignore a fourth.
TEST(Json, TypedReadsTakeAMemberOnlyWhenItHasTheExpectedForm)
{
    enum Kind { Float, Int, Bool, Vector, String };
    struct Case {
        Kind kind;
        const char* value;  // JSON text of the member "K"
        bool taken;
        // For a refused member this is the target's starting value, since a failed read must leave
        // the target alone.
        float expected;  // X for vectors; 1 = true for bools
    };
    const Case cases[] = {
        {Float, "2", false, 0},
        {Float, "2.0", true, 2},
        {Float, "2e0", true, 2},
        {Float, "-0.5", true, -0.5f},
        {Float, "\"2.0\"", false, 0},
        {Float, "true", false, 0},
        {Float, "1e39", false, 0},  // beyond float range
        {Float, "null", false, 0},
        {Int, "2", true, 2},
        {Int, "-3", true, -3},
        {Int, "2.0", false, 0},
        {Int, "2e0", false, 0},
        {Int, "3000000000", false, 0},
        {Bool, "true", true, 1},
        {Bool, "false", true, 0},
        {Bool, "1", false, 0},
        {Bool, "\"true\"", false, 0},
        {Vector, "[2, 2, 0]", true, 2},
        {Vector, "[2.5, 2.0, 0.0]", true, 2.5f},
        {Vector, "[1, 2]", false, 0},
        {Vector, "[1, 2, 3, 4]", true, 1},
        {Vector, "[1, 2, \"3\"]", false, 0},
        {Vector, "5", false, 0},
        {Vector, "{}", false, 0},
        {String, "\"abc\"", true, 0},
        {String, "5", false, 0},
    };
    for (const Case& c : cases) {
        const std::string json = std::string("{\"K\": ") + c.value + "}";
        const Json::Document doc = ParseJson(json);
        SCOPED_TRACE(json);
        switch (c.kind) {
        case Float: {
            float f = 0.0f;
            EXPECT_EQ(Json::Read(doc, "K", f), c.taken);
            EXPECT_EQ(f, c.expected);
            break;
        }
        case Int: {
            int i = 0;
            EXPECT_EQ(Json::Read(doc, "K", i), c.taken);
            EXPECT_EQ(i, static_cast<int>(c.expected));
            break;
        }
        case Bool: {
            bool b = false;
            EXPECT_EQ(Json::Read(doc, "K", b), c.taken);
            EXPECT_EQ(b, c.expected != 0);
            break;
        }
        case Vector: {
            Vector2D v(0.0f, 0.0f, 0.0f);
            EXPECT_EQ(Json::Read(doc, "K", v), c.taken);
            EXPECT_EQ(v.X, c.expected);
            break;
        }
        case String: {
            std::string s = "kept";
            EXPECT_EQ(Json::Read(doc, "K", s), c.taken);
            // The starting text shows that a refused read does not clear the string.
            EXPECT_EQ(s, c.taken ? "abc" : "kept");
            break;
        }
        }
    }
    // No member, and a document that is not an object at all.
    float f = 7.0f;
    // A missing key and a root that is no object both answer false and raise no assertion, so
    // callers need not check the root first.
    EXPECT_FALSE(Json::Read(ParseJson("{}"), "K", f));
    EXPECT_FALSE(Json::Read(ParseJson("[1.0]"), "K", f));
    EXPECT_EQ(f, 7.0f);
}

// Members come out in the order of the calls, so \"B\" stays ahead of \"A\". An empty array stays
// on one line. Float widens its value to double before formatting, which is why 0.99f shows
// sixteen digits.
TEST(Json, WriterIndentsFourBlanksAndKeepsKeyOrder)
{
    JsonWriter w;
    w.StartObject();
    w.Key("B").Float(0.99f);
    w.Key("A").StartArray().Int(2).Bool(true).Null().EndArray();
    w.Key("E").StartArray().EndArray();
    w.Key("S").String("x\"y");
    w.EndObject();
    ASSERT_TRUE(w.Ok());
    EXPECT_EQ(w.Text(),
              "{\n"
              "    \"B\": 0.9900000095367432,\n"
              "    \"A\": [\n"
              "        2,\n"
              "        true,\n"
              "        null\n"
              "    ],\n"
              "    \"E\": [],\n"
              "    \"S\": \"x\\\"y\"\n"
              "}");
}

// JSON has no notation for NaN or infinity, so 0.0 is written in their place to keep the text
// parseable. Negative infinity loses its sign as well. Each replacement adds one log line.
TEST(Json, NonFiniteNumbersAreWrittenAsZeroWithALogLine)
{
    EngineLog.clear();
    JsonWriter w;
    w.StartObject();
    w.Key("N").Double(std::numeric_limits<double>::quiet_NaN());
    w.Key("I").Float(-std::numeric_limits<float>::infinity());
    w.EndObject();
    ASSERT_TRUE(w.Ok());
    EXPECT_EQ(w.Text(), "{\n    \"N\": 0.0,\n    \"I\": 0.0\n}");
    ASSERT_EQ(EngineLog.size(), 2u);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the message free.
    EXPECT_EQ(EngineLog[0].rfind("JsonWriter::Double", 0), 0u);
}

// Ok is true only when one complete root value has been written: not before the first call, and
// not while an object is still open.
TEST(Json, UnfinishedTextIsNotOk)
{
    JsonWriter w;
    EXPECT_FALSE(w.Ok());  // nothing written yet
    w.StartObject().Key("A").Int(1);
    EXPECT_FALSE(w.Ok());
    w.EndObject();
    EXPECT_TRUE(w.Ok());
}

// The text must already be in the writer's own form, with four-blank indents and shortest
// decimals, or it would not come back equal. 18446744073709551615 is the largest unsigned 64-bit
// value; passing it through a double would turn it into 18446744073709551616.
TEST(Json, ParsedDocumentsAreWrittenBackByteForByte)
{
    const std::string text =
        "{\n"
        "    \"SCENE_NAME\": \"Forest\",\n"
        "    \"N\": [\n"
        "        1,\n"
        "        -2,\n"
        "        18446744073709551615,\n"
        "        0.10000000149011612,\n"
        "        1.0e-7,\n"
        "        1.0e21\n"
        "    ],\n"
        "    \"O\": {\n"
        "        \"T\": true,\n"
        "        \"Z\": null\n"
        "    }\n"
        "}";
    const Json::Document doc = ParseJson(text);
    JsonWriter w;
    w.Write(doc);
    ASSERT_TRUE(w.Ok());
    EXPECT_EQ(w.Text(), text);
}

// Reading a value as the wrong type raises an exception that callers can catch, either as
// JsonAssertion or through std::logic_error.
TEST(Json, ViolatedRapidJsonAssumptionsThrowInsteadOfAborting)
{
    const Json::Document doc = ParseJson("{\"A\": 5}");
    EXPECT_THROW((void)doc["A"].GetString(), JsonAssertion);
    EXPECT_THROW((void)doc["A"].Size(), JsonAssertion);
    EXPECT_THROW((void)doc.GetArray(), std::logic_error);
}

// The form follows from the token. A fraction or exponent always gives Double; a whole number
// takes the 32-bit form if it fits, then the 64-bit one, and Double beyond that. Unsigned forms
// serve tokens without a minus, signed forms those with one, so \"-0\" is an Int and loses its
// sign while \"-0.0e56\" keeps it.
TEST(Json, EveryNumberTokenIsReadAsItsExactValueAndForm)
{
    enum Form { Int, Uint, Int64, Uint64, Double };
    struct Case {
        const char* token;
        Form form;
        double value;  // for the integer forms, the value as a double
    };
    const Case cases[] = {
        // RapidJSON's own conversion read these zeros as huge numbers.
        {"0e56", Double, 0.0},
        {"-0.0e56", Double, -0.0},
        {"0.0e300", Double, 0.0},
        {"0E-5", Double, 0.0},
        {"0", Uint, 0.0},
        {"-0", Int, 0.0},
        {"7", Uint, 7.0},
        {"-3", Int, -3.0},
        {"2147483647", Uint, 2147483647.0},
        {"4294967295", Uint, 4294967295.0},
        {"4294967296", Uint64, 4294967296.0},
        {"-2147483648", Int, -2147483648.0},
        {"-2147483649", Int64, -2147483649.0},
        {"18446744073709551615", Uint64, 18446744073709551615.0},
        {"18446744073709551616", Double, 18446744073709551616.0},  // beyond 64 bits
        {"-9223372036854775809", Double, -9223372036854775809.0},
        {"2.0", Double, 2.0},
        {"2e0", Double, 2.0},
        {"1E+2", Double, 100.0},
        {"0.1", Double, 0.1},
        {"0.10000000149011612", Double, static_cast<double>(0.1f)},
        {"2.2250738585072011e-308", Double, 2.2250738585072011e-308},
        {"4.9406564584124654e-324", Double, 4.9406564584124654e-324},
        {"1.7976931348623157e308", Double, DBL_MAX},
        {"1e-400", Double, 0.0},  // below the smallest double: 0, as before
        {"-1e-400", Double, -0.0},
        {"0.0000000000000000000000000000000000000000001e-300", Double, 0.0},
        {"123456789012345678901234567890e-10", Double, 12345678901234567890.123456789},
    };
    for (const Case& c : cases) {
        const std::string json = std::string("[") + c.token + "]";
        SCOPED_TRACE(json);
        const Json::Document doc = ParseJson(json);
        ASSERT_TRUE(doc.IsArray() && doc.Size() == 1u);
        const Json::Value& v = doc[0];
        switch (c.form) {
        case Int:
            ASSERT_TRUE(v.IsInt() && !v.IsDouble());
            EXPECT_EQ(v.GetInt(), static_cast<int>(c.value));
            break;
        case Uint:
            ASSERT_TRUE(v.IsUint() && !v.IsDouble());
            EXPECT_EQ(v.GetUint(), static_cast<unsigned>(c.value));
            break;
        case Int64:
            // Excluding IsInt proves that the value really needs more than 32 bits.
            ASSERT_TRUE(v.IsInt64() && !v.IsInt() && !v.IsDouble());
            EXPECT_EQ(v.GetInt64(), static_cast<int64_t>(c.value));
            break;
        case Uint64:
            ASSERT_TRUE(v.IsUint64() && !v.IsUint() && !v.IsDouble());
            // Compared as doubles because 18446744073709551615 has no exact double: the literal in
            // the table and the parsed value both round to 2^64. Casting the table value back to
            // 64 bits would overflow.
            EXPECT_EQ(static_cast<double>(v.GetUint64()), c.value);
            break;
        case Double:
            ASSERT_TRUE(v.IsDouble());
            EXPECT_EQ(v.GetDouble(), c.value);
            EXPECT_EQ(std::signbit(v.GetDouble()), std::signbit(c.value));
            break;
        }
    }
    // The typed reads keep telling integers from decimals.
    int i = 5;
    float f = 5.0f;
    // A zero with an exponent is still a decimal, so the float read takes it and the int read
    // refuses it. The refused \"3\" leaves f at 0.0, and i keeps its 5.
    EXPECT_TRUE(Json::Read(ParseJson(R"({"K": 0e56})"), "K", f));
    EXPECT_EQ(f, 0.0f);
    EXPECT_FALSE(Json::Read(ParseJson(R"({"K": 0e56})"), "K", i));
    EXPECT_FALSE(Json::Read(ParseJson(R"({"K": 3})"), "K", f));
    EXPECT_EQ(i, 5);
}

// Offsets count bytes from the start of the text. A syntax error points at the byte that could not
// be accepted, so {\"A\": } gives 6 for the closing brace, while a number beyond the double range
// points at its first character. Rows with a NUL use the s suffix, since a plain literal would be
// cut off there when converted to a string.
TEST(Json, MalformedDocumentsAreRefusedWithAnErrorAndOffset)
{
    using namespace std::string_literals;
    struct Case {
        std::string text;
        rapidjson::ParseErrorCode error;
        size_t offset;
    };
    const Case cases[] = {
        {"", rapidjson::kParseErrorDocumentEmpty, 0},
        {"   ", rapidjson::kParseErrorDocumentEmpty, 3},
        {"{\"A\": }", rapidjson::kParseErrorValueInvalid, 6},
        {"{\"A\": [1, 2", rapidjson::kParseErrorArrayMissCommaOrSquareBracket, 11},
        {"123\0junk"s, rapidjson::kParseErrorDocumentRootNotSingular, 3},  // a NUL is not the end
        {"{}\0"s, rapidjson::kParseErrorDocumentRootNotSingular, 2},
        {"\0{}"s, rapidjson::kParseErrorDocumentEmpty, 0},
        {"{\"A\": \"x\0y\"}"s, rapidjson::kParseErrorStringMissQuotationMark, 8},
        {"\xEF\xBB{}", rapidjson::kParseErrorValueInvalid, 0},  // a cut byte-order mark
        {"\xBB\xBF{}", rapidjson::kParseErrorValueInvalid, 0},
        {"{} {}", rapidjson::kParseErrorDocumentRootNotSingular, 3},
        {"[1e309]", rapidjson::kParseErrorNumberTooBig, 1},  // beyond the double range
        {"[-1e309]", rapidjson::kParseErrorNumberTooBig, 1},
        {"[1.8e308]", rapidjson::kParseErrorNumberTooBig, 1},
        {"[01]", rapidjson::kParseErrorArrayMissCommaOrSquareBracket, 2},
        {"[1.]", rapidjson::kParseErrorNumberMissFraction, 3},
        {"[NaN]", rapidjson::kParseErrorValueInvalid, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        Json::Document doc;
        // Gives the document content beforehand, so that IsNull below shows a failed parse throws
        // the old value away.
        doc.SetObject();
        EXPECT_FALSE(Json::Parse(doc, c.text));
        EXPECT_TRUE(doc.HasParseError());
        EXPECT_EQ(doc.GetParseError(), c.error) << Json::ParseErrorText(doc);
        EXPECT_EQ(doc.GetErrorOffset(), c.offset) << Json::ParseErrorText(doc);
        EXPECT_TRUE(doc.IsNull());
    }
    // A whole byte-order mark is fine; an error after it counts it in the offset.
    Json::Document doc;
    EXPECT_TRUE(Json::Parse(doc, "\xEF\xBB\xBF{\"A\": 1}"));
    EXPECT_FALSE(doc.HasParseError());
    EXPECT_EQ(doc["A"].GetInt(), 1);
    EXPECT_FALSE(Json::Parse(doc, "\xEF\xBB\xBF{\"A\": }"));
    // Three bytes of byte-order mark plus the 6 of the same error without it.
    EXPECT_EQ(doc.GetErrorOffset(), 9u);
    // Only the given length is read, whatever follows it in memory.
    const std::string longer = "[1]]]";
    // The view covers only \"[1]\". Reading on to the next bracket would fail with a second root.
    EXPECT_TRUE(Json::Parse(doc, std::string_view(longer).substr(0, 3)));
    EXPECT_TRUE(Json::Parse(doc, " \t\r\n[2] \n"));
}

TEST(Json, ParseErrorsAreReportedWithTheirOffset)
{
    Json::Document doc;
    EXPECT_FALSE(Json::Parse(doc, "{\"A\": }"));
    // Callers get the position at the front of the message; the wording after it is not pinned
    // down.
    EXPECT_EQ(Json::ParseErrorText(doc).rfind("offset 6: ", 0), 0u) << Json::ParseErrorText(doc);
    EXPECT_FALSE(Json::Parse(doc, ""));
    // A document that has just failed can be parsed into again, and the old error does not stick.
    EXPECT_TRUE(Json::Parse(doc, "{}"));
}

namespace {

// The defaults differ from the values in the test texts, so a field that was not read can be told
// from one that was.
struct Record {
    float size = 1.0f;
    int count = 0;
    bool on = false;
    std::string name = "none";
    Vector2D where;
};

// Ties each key to a member pointer. The one table serves both ReadFields and the writer, so its
// order is the order of the written members, and the pointer's type decides which typed read
// applies.
const Json::FieldTable<Record, 5> kRecordFields = {{
    {"SIZE", &Record::size},
    {"COUNT", &Record::count},
    {"ON", &Record::on},
    {"NAME", &Record::name},
    {"WHERE", &Record::where},
}};

}  // namespace

// Members may come in any order, and unknown keys are skipped. With a repeated key the first
// occurrence alone decides: {\"COUNT\": \"x\", \"COUNT\": 2} leaves count at 0, because the
// mistyped first one is refused and the second is not tried. A root that is no object leaves the
// record at its defaults.
TEST(Json, FieldTablesReadLikeOneLookupPerKeyInAnyMemberOrder)
{
    struct Case {
        const char* text;
        float size;
        int count;
        const char* name;
    };
    const Case cases[] = {
        {R"({"SIZE": 2.0, "COUNT": 3, "NAME": "a"})", 2.0f, 3, "a"},
        {R"({"NAME": "a", "OTHER": 1, "COUNT": 3, "SIZE": 2.0})", 2.0f, 3, "a"},
        {R"({"SIZE": 2, "COUNT": 3.0, "NAME": 4})", 1.0f, 0, "none"},  // each of the wrong form
        {R"({"COUNT": 1, "COUNT": 2})", 1.0f, 1, "none"},              // the first of two counts
        {R"({"COUNT": "x", "COUNT": 2})", 1.0f, 0, "none"},            // even when it is mistyped
        {R"({"size": 2.0, "SIZE ": 3.0})", 1.0f, 0, "none"},           // names compare exactly
        {R"([])", 1.0f, 0, "none"},
    };
    for (const Case& c : cases) {
        Record r;
        Json::ReadFields(ParseJson(c.text), r, kRecordFields);
        EXPECT_EQ(r.size, c.size) << c.text;
        EXPECT_EQ(r.count, c.count) << c.text;
        EXPECT_EQ(r.name, c.name) << c.text;
        // The same as one Find per key.
        Record one;
        // Reads the same text with a separate lookup for each key, so the table reader cannot
        // drift from Json::Read on duplicates or wrong types.
        const Json::Document doc = ParseJson(c.text);
        Json::Read(doc, "SIZE", one.size);
        Json::Read(doc, "COUNT", one.count);
        Json::Read(doc, "NAME", one.name);
        EXPECT_EQ(one.size, r.size) << c.text;
        EXPECT_EQ(one.count, r.count) << c.text;
        EXPECT_EQ(one.name, r.name) << c.text;
    }
}

// Count is written without a fraction and the floats with one, so each passes the strict typed
// read on the way back. The vector goes out as three decimals.
TEST(Json, FieldTablesWriteInTableOrderAndReadBack)
{
    Record r;
    r.size = 0.5f;
    r.count = -2;
    r.on = true;
    // The explicit length 5 keeps the NUL inside the string. What follows it is lost on writing,
    // so the name reads back as \"ab\".
    r.name = std::string("ab\0cd", 5);  // strings are written up to the first NUL
    r.where = Vector2D(1, 2, 3);
    JsonWriter w;
    w.StartObject().Fields(r, kRecordFields).EndObject();
    ASSERT_TRUE(w.Ok());
    EXPECT_EQ(w.Text(),
              "{\n    \"SIZE\": 0.5,\n    \"COUNT\": -2,\n    \"ON\": true,\n    \"NAME\": \"ab\",\n"
              "    \"WHERE\": [\n        1.0,\n        2.0,\n        3.0\n    ]\n}");
    Record back;
    Json::ReadFields(ParseJson(w.Text()), back, kRecordFields);
    EXPECT_EQ(back.size, 0.5f);
    EXPECT_EQ(back.count, -2);
    EXPECT_TRUE(back.on);
    EXPECT_EQ(back.name, "ab");
    EXPECT_EQ(back.where.Z, 3.0f);
}

// Nesting depth is limited, so input cannot drive a recursive parse through the call stack. The
// limit applies to balanced text too: 5000 closed levels are refused, while the 102 levels of the
// accepted text (100 arrays, an object and an inner array) must pass.
TEST(Json, DeeplyNestedTextIsAParseErrorNotACrash)
{
    const std::string deep(200000, '[');
    Json::Document document;
    EXPECT_FALSE(Json::Parse(document, deep));
    // Closed, too: nesting beyond what any file of the engine needs is refused.
    EXPECT_FALSE(Json::Parse(document, std::string(5000, '[') + std::string(5000, ']')));
    EXPECT_FALSE(Json::Parse(document, std::string(300, '{') + "}"));
    const std::string fine = std::string(100, '[') + "{\"a\": [1.5]}" + std::string(100, ']');
    ASSERT_TRUE(Json::Parse(document, fine));
    const Json::Value* inner = &document;
    // Each step enters the only element of an array. After 100 steps the pointer stands on the
    // object inside.
    for (int level = 0; level < 100; ++level) inner = &(*inner)[0];
    EXPECT_EQ((*inner)["a"][0].GetDouble(), 1.5);
}

// The document must hold its own copies of strings, because callers may drop or reuse the text
// after parsing.
TEST(Json, ParsedStringsStayReadableAfterTheTextIsGone)
{
    Json::Document document;
    {
        std::string text = R"({"SCENE_NAME": "Forest4P", "ENTITY": [{"NAME": "a long name that is not inline"}]})";
        ASSERT_TRUE(Json::Parse(document, text));
        // Overwrites the characters at unchanged length before the string is destroyed, so a
        // pointer into the old text would show 'x' rather than happen to read the right bytes.
        text.assign(text.size(), 'x');
    }
    EXPECT_STREQ(document["SCENE_NAME"].GetString(), "Forest4P");
    // RapidJSON keeps short strings inside the value and longer ones in allocated memory, so one
    // of each kind is checked.
    EXPECT_STREQ(document["ENTITY"][0]["NAME"].GetString(), "a long name that is not inline");
    // Moving the document must carry the string storage along with the values.
    Json::Document moved(std::move(document));
    EXPECT_STREQ(moved["SCENE_NAME"].GetString(), "Forest4P");
}
