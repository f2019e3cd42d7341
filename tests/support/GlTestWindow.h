#pragma once
// A hidden SDL window with a GL 3.3 core context for the GL tests (run under
// Xvfb with Mesa), and pixel read-back in screen terms (y from the top).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace testsupport {

using Rgba = std::array<std::uint8_t, 4>;

class GlTestWindow {
public:
    // The process-wide window, made on first use with the context current and
    // the GL entry points loaded. Its size is fixed for the run.
    static GlTestWindow& Get();

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The pixel at (x, y) of the framebuffer bound for reading, y counted from
    // the top edge of a height-pixel-high buffer (the window by default).
    static Rgba ReadPixel(int x, int y, int height);
    Rgba ReadPixel(int x, int y) const { return ReadPixel(x, y, m_height); }

    // Clears GL errors left over and returns the first one (GL_NO_ERROR if none).
    static unsigned TakeGlError();

    GlTestWindow(const GlTestWindow&) = delete;
    GlTestWindow& operator=(const GlTestWindow&) = delete;

private:
    GlTestWindow(int width, int height);
    ~GlTestWindow();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    int m_width;
    int m_height;
};

// Colours the tests draw with and read back.
inline constexpr Rgba kRed{255, 0, 0, 255};
inline constexpr Rgba kGreen{0, 255, 0, 255};
inline constexpr Rgba kBlue{0, 0, 255, 255};
inline constexpr Rgba kWhite{255, 255, 255, 255};
inline constexpr Rgba kBlack{0, 0, 0, 255};

// Whether two colours agree within tol on red, green and blue (filtering and
// blending round differently between drivers; the window may have no alpha).
bool Near(const Rgba& a, const Rgba& b, int tol = 3);

// A folder in the system's temporary folder (tests write nothing into the
// source tree), removed again with everything in it. Its engine path is
// relative to the working directory, where Assets/ is, like the engine's own.
class GlScratchDir {
public:
    explicit GlScratchDir(const std::string& label);
    ~GlScratchDir();
    GlScratchDir(const GlScratchDir&) = delete;
    GlScratchDir& operator=(const GlScratchDir&) = delete;

    // The folder as an engine path with '\' separators ("..\..\tmp\x-123").
    const std::string& EnginePath() const { return m_enginePath; }
    // The folder as the OS names it (absolute).
    const std::string& OsPath() const { return m_osPath; }

private:
    std::string m_enginePath;
    std::string m_osPath;
};

// Image files for the texture tests: rows top first, 3 or 4 bytes per pixel.
bool WritePng(const std::string& osPath, int width, int height, int channels, const std::vector<std::uint8_t>& pixels);
bool WriteJpg(const std::string& osPath, int width, int height, const std::vector<std::uint8_t>& rgb);
// Writes bytes as they are (a broken image, a shader source).
bool WriteFile(const std::string& osPath, const std::string& bytes);

}  // namespace testsupport
