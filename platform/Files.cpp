#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

bool WriteAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        text.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced does not undo it.
void SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new, empty file next to target that no one else has opened.
int CreateTemporary(const fs::path& target, fs::path& temporary)
{
    static unsigned counter = 0;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Appended, not "." + std::string: GCC 12 takes that for an overlapping copy (-Wrestrict).
        std::string name = ".";
        name += target.filename().string();
        name += ".tmp-";
        name += std::to_string(::getpid());
        name += '-';
        name += std::to_string(counter++);
        temporary = folder / name;
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool ReadTextFile(std::string_view enginePath, std::string& out)
{
    std::ifstream in(ToOsPath(enginePath), std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteTextFile(std::string_view enginePath, std::string_view text)
{
    fs::path target = ToOsPath(enginePath);
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        target = fs::canonical(target, ec);
        if (ec) return false;
    }
    if (target.filename().empty() || fs::is_directory(target, ec)) return false;

    struct stat old {};
    const bool existed = ::stat(target.c_str(), &old) == 0;
    fs::path temporary;
    const int fd = CreateTemporary(target, temporary);
    if (fd < 0) return false;

    bool ok = WriteAll(fd, text);
    if (ok && existed) ::fchmod(fd, old.st_mode & 07777);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(target.has_parent_path() ? target.parent_path() : fs::path("."));
    return true;
}

bool IsRegularFile(std::string_view enginePath)
{
    std::error_code ec;
    return fs::is_regular_file(ToOsPath(enginePath), ec);
}

bool IsDirectory(std::string_view enginePath)
{
    std::error_code ec;
    return fs::is_directory(ToOsPath(enginePath), ec);
}

bool Exists(std::string_view enginePath)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(ToOsPath(enginePath), ec));
}

}  // namespace platform
