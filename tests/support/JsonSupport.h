#pragma once
// Parsing and writing helpers for tests that read and write JSON objects.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/scene/Json.h"

namespace testsupport {

// Parses text the way the engine does; a parse error fails the test.
inline ENGINE::Json::Document ParseJson(std::string_view text)
{
    ENGINE::Json::Document document;
    EXPECT_TRUE(ENGINE::Json::Parse(document, text)) << ENGINE::Json::ParseErrorText(document) << "\n" << text;
    return document;
}

}  // namespace testsupport
