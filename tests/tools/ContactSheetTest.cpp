/*
 * Writes the contact sheet from the source tree's Assets folder to a PNG and checks from its
 * header that it is plausibly large.
 */
#include "tests/tools/ContactSheet.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <iostream>

namespace fs = std::filesystem;

TEST(ContactSheet, WritesOneFrameOfEveryBirdSheetForAPersonToLookAt)
{
    // Next to the test program, in the build folder.
    std::error_code ec;
    // Only systems with /proc have this link; elsewhere ec is set and the temp directory is used
    // instead.
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec || dir.empty()) dir = fs::temp_directory_path();
    const fs::path out = dir / "bird_contact_sheet.png";
    std::string error;
    ASSERT_TRUE(ASSETGEN::WriteBirdContactSheet((fs::path(MG_SOURCE_DIR) / "Assets").string(), out.string(), error))
        << error;
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info(out.string().c_str(), &w, &h, &n));
    EXPECT_GT(w, 1000);
    EXPECT_GT(h, 7 * 128);
    std::cout << "bird contact sheet: " << out.string() << "\n";
}
