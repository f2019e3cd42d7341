#include "platform/Files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Paths.h"

namespace platform {

bool ReadTextFile(std::string_view enginePath, std::string& out)
{
    std::ifstream in(ToOsPath(enginePath), std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteTextFile(std::string_view enginePath, std::string_view text)
{
    std::ofstream out(ToOsPath(enginePath), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(text.data(), std::streamsize(text.size()));
    out.flush();
    return bool(out);
}

bool IsRegularFile(std::string_view enginePath)
{
    std::error_code ec;
    return std::filesystem::is_regular_file(ToOsPath(enginePath), ec);
}

}  // namespace platform
