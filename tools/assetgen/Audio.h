#pragma once
// The synthesiser: every sound of the manifest from oscillators, noise and a
// small sequencer, written as WAV and encoded to MP3 with Debian's lame.

#include "tools/assetgen/Manifest.h"

#include <string>
#include <vector>

namespace ASSETGEN {

struct AudioClip {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1
    float Seconds() const { return float(samples.size()) / float(rate * channels); }
};

AudioClip Synthesize(const SoundEntry& e);
bool WriteWav(const std::string& path, const AudioClip& clip);
// Runs lame on a WAV file; false (with a message on stderr) when it fails.
bool EncodeMp3(const std::string& wavPath, const std::string& mp3Path, const AudioClip& clip);

}  // namespace ASSETGEN
