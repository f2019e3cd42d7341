#pragma once
// A picture for a person to look at: one frame of every bird sheet on disk,
// one row per bird and one column per animation, labelled.

#include <string>

namespace ASSETGEN {

// Reads the sheets from assetsDir (the Assets folder) and writes a PNG to outPath.
// False with a reason in error when a sheet cannot be read or the file written.
bool WriteBirdContactSheet(const std::string& assetsDir, const std::string& outPath, std::string& error);

}  // namespace ASSETGEN
