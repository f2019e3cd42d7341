#pragma once
// The JSON names a header needs for its signatures, without RapidJSON: a header
// that only passes JSON values and writers by reference or pointer includes
// this one, and the source files that read or write them include Json.h. So a
// component or entity header costs its includers nothing of RapidJSON.
//
// RapidJSON's own rapidjson/fwd.h cannot serve: it pulls in rapidjson.h, which
// would slip past Json.h's assertion hook. The declarations below are the ones
// that file makes (without default arguments, which RapidJSON's headers give);
// the compiler checks them against RapidJSON wherever Json.h is included too.
#include <array>
#include <cstddef>

namespace rapidjson {
template <typename CharType>
struct UTF8;
class CrtAllocator;
template <typename BaseAllocator>
class MemoryPoolAllocator;
template <typename Encoding, typename Allocator>
class GenericValue;
template <typename Encoding, typename Allocator, typename StackAllocator>
class GenericDocument;

typedef GenericValue<UTF8<char>, MemoryPoolAllocator<CrtAllocator> > Value;
typedef GenericDocument<UTF8<char>, MemoryPoolAllocator<CrtAllocator>, CrtAllocator> Document;
}  // namespace rapidjson

namespace ENGINE {

class JsonWriter;

namespace Json {

using Value = rapidjson::Value;
// A rapidjson::Document that also keeps why the last Parse failed (Json.h).
class Document;

// One member of a record's JSON object (defined in Json.h), and a record's
// table of them.
template <class T>
struct Field;
template <class T, std::size_t N>
using FieldTable = std::array<Field<T>, N>;

}  // namespace Json
}  // namespace ENGINE
