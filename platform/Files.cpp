#include "platform/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <limits>

#include "platform/Paths.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

bool WriteAll(int fd, std::string_view text)
{
    // A write may take only part of the text: if 4096 of 10000 bytes go out, the next turn starts
    // at byte 4096.
    while (!text.empty()) {
        const ssize_t written = ::write(fd, text.data(), text.size());
        if (written < 0) {
            // A signal that arrived before anything was written is no failure, so the same bytes
            // are tried again.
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

// Whether a path (absolute, normalised) lies below the tree's root.
bool InsideTree(const fs::path& path, const fs::path& tree)
{
    const fs::path relative = path.lexically_relative(tree);
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

// ".<name>.tmp-<pid>-<n>": the temporary files CreateTemporary makes. The pid of
// a name that has this form, else 0.
pid_t TemporaryOwner(const std::string& name)
{
    if (name.size() < 2 || name[0] != '.') return 0;
    const size_t mark = name.rfind(".tmp-");
    if (mark == std::string::npos || mark < 2) return 0;
    const size_t dash = name.find('-', mark + 5);
    if (dash == std::string::npos) return 0;
    const std::string pid = name.substr(mark + 5, dash - mark - 5);
    const std::string count = name.substr(dash + 1);
    const auto digits = [](const std::string& part) {
        return !part.empty() && part.size() <= 10 && part.find_first_not_of("0123456789") == std::string::npos;
    };
    if (!digits(pid) || !digits(count)) return 0;
    const long value = std::stol(pid);
    return value > 0 && value <= std::numeric_limits<pid_t>::max() ? pid_t(value) : 0;
}

// A save killed between making its temporary file and renaming it leaves the
// file behind for good; the next write into the folder removes such files
// whose process is gone (a live one may be writing). Only regular files of
// that exact form, never a link or a file of another name.
void RemoveStaleTemporaries(const fs::path& folder)
{
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t owner = TemporaryOwner(name);
        if (owner == 0 || !it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        if (owner != ::getpid() && (::kill(owner, 0) == 0 || errno != ESRCH)) continue;
        ::unlink(it->path().c_str());
    }
}

}  // namespace

bool ReadTextFile(std::string_view enginePath, std::string& out)
{
    // Only a regular file: a folder makes a stream read throw, and opening a
    // named pipe for reading would wait for a writer (hence O_NONBLOCK, which
    // regular files ignore).
    const std::string osPath = ToOsPath(enginePath);
    const int fd = ::open(osPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    std::string text;
    if (info.st_size > 0) text.reserve(static_cast<size_t>(info.st_size));
    char buffer[1 << 16];
    bool ok = true;
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
    }
    ::close(fd);
    if (ok) out = std::move(text);
    return ok;
}

bool WriteTextFile(std::string_view enginePath, std::string_view text)
{
    fs::path target = ToOsPath(enginePath);
    std::error_code ec;
    // The asset tree is where the game's saves go; a link planted in it must not
    // turn a save into a write anywhere the user can write. A link to a file of
    // the tree is followed (the file it names is replaced); any other link is
    // replaced itself, and a folder that leads out of the tree is refused.
    const fs::path tree = fs::weakly_canonical(fs::path(WorkingDirectory()) / "Assets", ec);
    const bool inTree = InsideTree(fs::absolute(target, ec).lexically_normal(), tree);
    if (fs::is_symlink(target, ec)) {
        const fs::path resolved = fs::canonical(target, ec);
        if (!ec && InsideTree(resolved, tree)) target = resolved;
    }
    if (target.filename().empty() || fs::is_directory(target, ec)) return false;
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (inTree) {
        const fs::path realFolder = fs::canonical(folder, ec);
        if (ec || !(realFolder == tree || InsideTree(realFolder, tree))) return false;
    }
    RemoveStaleTemporaries(folder);

    struct stat old {};
    const bool existed = ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode);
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
    SyncFolder(folder);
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
    // symlink_status looks at the link itself, so a link whose target is gone still counts.
    return fs::exists(fs::symlink_status(ToOsPath(enginePath), ec));
}

}  // namespace platform
