#pragma once
// What the fuzz harnesses share. Each harness process works in a fresh asset
// tree of its own (a temporary folder made the working directory, with the
// per-user folders inside it), builds the engine over it once, and after every
// input puts the world back as it found it, so one input cannot hand its state
// to the next.
#include <cstddef>
#include <cstdint>
#include <string>

namespace ENGINE {
class CoreEngine;
}

namespace fuzzsupport {

// The tree, made on first use: Assets with its Scene, Prefab, Config,
// Editor/Tags and Script folders, a copy of the shaders and the font, and one
// small image and one small script that inputs may name:
// "Assets\Arts\Fuzz.png" and "Fuzz.lua".
const std::string& TreeRoot();

// The engine over the tree (the file index reads the working directory when it
// is built). With graphics, a hidden window's GL context (offscreen: no display
// needed) is current and the GraphicManager is initialised, so textures load
// and frames draw as in the game. The Lua API is registered either way.
ENGINE::CoreEngine* StartEngine(bool graphics);

// Writes bytes to a file of the tree (an engine path, either separator).
void WriteTreeFile(const std::string& enginePath, const std::uint8_t* data, std::size_t size);

// Engine frames as the game runs them (input, scripts once per fixed step,
// physics, drawing, audio), each owing exactly one step.
void RunFrames(int count);

// After an input: every entity free again, without components or scripts; the
// Lua garbage collected (so a freed object is freed now, not in a later input);
// the scene manager playing its current scene; the engine log empty.
void ResetWorld();

}  // namespace fuzzsupport
