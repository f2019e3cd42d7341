/*
 * Synthesises sounds as float samples and stores them as WAV and MP3. Synthesize picks a recipe by
 * the entry's synth kind: effects build a mono buffer from oscillators, filters, noise and
 * envelopes and scale it to a set peak, while Tune mixes notes and drums into stereo. Oscillators,
 * filters, noise and reverbs carry state between samples, so they must be stepped in time order.
 * Sounds meant to repeat are folded or wrapped so the end runs into the start. WriteWav has to run
 * before EncodeMp3, which hands the finished WAV to the lame program.
 */
#include "tools/assetgen/Audio.h"

#include "tools/assetgen/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include <spawn.h>
#include <sys/wait.h>

// posix_spawnp takes the child's environment as an argument, and POSIX leaves it to the program to
// declare this variable.
extern char** environ;

namespace ASSETGEN {
namespace {

const int kRate = 44100;
const float kTau = 6.28318530718f;

using Buffer = std::vector<float>;

// Truncates to whole samples and turns a negative time into 0, so Samples(0.25f) is 11025 and
// Samples(-1.0f) is 0, not a huge size_t.
size_t Samples(float seconds) { return size_t(std::max(0.0f, seconds) * float(kRate)); }

// ---------------------------------------------------------------- building blocks

struct Osc {
    // Position within the current cycle, from 0 to just under 1. Only the position is kept, so the
    // pitch may change on every sample without a jump in the wave.
    double phase = 0;
    // freq in Hz; returns the next sample of the wave
    float Sine(float f) { return float(std::sin(Step(f) * double(kTau))); }
    float Saw(float f) { return float(Step(f) * 2.0 - 1.0); }
    float Square(float f, float duty = 0.5f) { return Step(f) < duty ? 1.0f : -1.0f; }
    float Tri(float f)
    {
        const double p = Step(f);
        return float(p < 0.5 ? p * 4.0 - 1.0 : 3.0 - p * 4.0);
    }
    // Returns the phase before moving it on, so the first sample is taken at phase 0. At 441 Hz
    // each call adds 0.01, a cycle of 100 samples. Every wave method steps once, so calling two of
    // them on one Osc per sample would double its pitch.
    double Step(float f)
    {
        const double p = phase;
        phase += double(f) / kRate;
        phase -= std::floor(phase);
        return p;
    }
};

// Chamberlin state-variable filter: low, band and high outputs.
struct Svf {
    // Filter memory between samples. Low, Band and High each advance it by one sample, so a sound
    // that needs two bands at once uses two Svf objects.
    float low = 0, band = 0;
    float Band(float in, float f, float q)
    {
        Run(in, f, q);
        return band;
    }
    float Low(float in, float f, float q = 0.7f)
    {
        Run(in, f, q);
        return low;
    }
    float High(float in, float f, float q = 0.7f) { return Run(in, f, q); }
    float Run(float in, float f, float q)
    {
        // The cutoff is capped at 0.22 of the rate, 9702 Hz, which keeps k below about 1.28. The
        // update order matters: low uses the band of the previous sample, high uses the new low,
        // and band uses the new high.
        const float k = 2.0f * std::sin(kPi * std::min(f, kRate * 0.22f) / float(kRate));
        // A higher q means less damping and a sharper peak at f. The floor of 0.3 limits damp to
        // about 3.3 and rules out division by zero.
        const float damp = 1.0f / std::max(q, 0.3f);
        low += k * band;
        const float high = in - low - damp * band;
        band += k * high;
        return high;
    }
};

// A fixed seed gives the same samples on every render. The sequence is used up in call order, so
// adding or dropping one Next call changes all the noise after it.
struct Noise {
    Rng rng;
    explicit Noise(uint64_t seed) : rng(seed) {}
    float Next() { return rng.Uniform(-1.0f, 1.0f); }
};

// Linear rise to 1 over attack, then an exponential decay that is down to about 0.37 after one
// decay time. Times before 0 give silence, so callers pass t - start to delay a hit.
float Env(float t, float attack, float decay)
{
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// Attack, hold at 1, then release to 0 at length.
float Gate(float t, float length, float attack, float release)
{
    if (t < 0 || t > length) return 0;
    float g = 1;
    if (t < attack) g = t / attack;
    // Taking the smaller slope lets attack and release overlap in a short note. With length 0.06
    // and release 0.02, t = 0.05 gives 0.5.
    if (t > length - release) g = std::min(g, (length - t) / release);
    return g;
}

// The recipes run this last, because mixing, filtering and reverb leave the level hard to predict.
// A silent or empty buffer is left alone, which avoids dividing by 0.
void Normalise(Buffer& b, float peak)
{
    float m = 0;
    for (float s : b) m = std::max(m, std::fabs(s));
    if (m < 1e-9f) return;
    const float k = peak / m;
    for (float& s : b) s *= k;
}

// Both fades are cut to the buffer's length, so a short or empty buffer is not indexed out of
// range. A fade of at least one sample brings the outermost sample to exactly 0, which avoids a
// click.
void FadeEdges(Buffer& b, float in, float out)
{
    const size_t ni = std::min(Samples(in), b.size()), no = std::min(Samples(out), b.size());
    for (size_t i = 0; i < ni; ++i) b[i] *= float(i) / float(ni);
    for (size_t i = 0; i < no; ++i) b[b.size() - 1 - i] *= float(i) / float(no);
}

// Folds a render of length + tail into a seamless loop of length: the tail is
// cross-faded into the start.
Buffer MakeLoop(const Buffer& render, size_t length)
{
    Buffer out(render.begin(), render.begin() + long(std::min(length, render.size())));
    // A render no longer than length has no tail and is copied without a cross-fade.
    const size_t tail = render.size() > length ? render.size() - length : 0;
    for (size_t i = 0; i < tail && i < out.size(); ++i) {
        const float t = float(i) / float(tail);
        // render[length] directly follows the last sample of the loop, so starting on the tail
        // makes the seam continuous. The squares of the two gains add up to 1, which holds the
        // loudness of noise steady: at t = 0.25 they are 0.5 and about 0.87.
        out[i] = out[i] * std::sqrt(t) + render[length + i] * std::sqrt(1.0f - t);
    }
    return out;
}

// A small Schroeder reverb for space in tunes and chimes.
struct Reverb {
    // Each buffer is a ring whose length is its delay, with its position in combPos. The combs run
    // side by side and are summed; the alls then run in series to blur the separate echoes.
    std::vector<Buffer> combs;
    std::vector<size_t> combPos;
    std::vector<Buffer> alls;
    std::vector<size_t> allPos;
    float feedback;
    // variant lengthens the delays a little, so reverbs with different variants echo at different
    // times. fb must stay below 1, or the combs grow without end.
    explicit Reverb(int variant, float fb = 0.78f) : feedback(fb)
    {
        const int cd[4] = {1557, 1617, 1491, 1422};
        const int ad[2] = {225, 556};
        for (int i = 0; i < 4; ++i) {
            combs.emplace_back(size_t(cd[i] + variant * 23), 0.0f);
            combPos.push_back(0);
        }
        for (int i = 0; i < 2; ++i) {
            alls.emplace_back(size_t(ad[i] + variant * 7), 0.0f);
            allPos.push_back(0);
        }
    }
    float Run(float in)
    {
        float sum = 0;
        for (size_t i = 0; i < combs.size(); ++i) {
            float& cell = combs[i][combPos[i]];
            // The old sample is read before it is overwritten, so in variant 0 the first echo
            // comes after 1422 samples, about 32 ms. Each further trip round a comb is scaled by
            // feedback: 1, 0.78, 0.61.
            const float y = cell;
            cell = in + y * feedback;
            combPos[i] = (combPos[i] + 1) % combs[i].size();
            sum += y;
        }
        float y = sum * 0.25f;
        for (size_t i = 0; i < alls.size(); ++i) {
            float& cell = alls[i][allPos[i]];
            const float buf = cell;
            cell = y + buf * 0.5f;
            y = buf - y * 0.5f;
            allPos[i] = (allPos[i] + 1) % alls[i].size();
        }
        return y;
    }
};

void AddReverb(Buffer& b, float wet, int variant)
{
    Reverb r(variant);
    // With wet 0.3 the dry sound keeps 0.85 of its level. The buffer is not lengthened, so reverb
    // still ringing at the end is cut off.
    for (float& s : b) s = s * (1 - wet * 0.5f) + r.Run(s) * wet;
}

// Note 69 is 440 Hz and 12 notes make an octave: 81 gives 880 Hz and 60 about 261.6 Hz.
float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// ---------------------------------------------------------------- effects

Buffer Footstep(int v, float seconds)
{
    Buffer b(Samples(seconds));
    Noise n(uint64_t(v) * 31 + 7);
    Svf lp;
    Osc thump;
    // v = 2 gives 980 Hz; the short envelope in the loop raises the cutoff up to threefold at the
    // moment of contact, so the step starts bright and dulls at once.
    const float cutoff = 700.0f + float(v) * 140.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        float s = lp.Low(n.Next(), cutoff * (1.0f + 2.0f * Env(t, 0.001f, 0.01f))) *
                  Env(t, 0.002f, 0.035f + 0.004f * float(v % 3));
        s += thump.Sine(95.0f + float(v) * 8.0f - 40.0f * t) * Env(t, 0.002f, 0.03f) * 0.8f;
        // Env stays 0 until t passes 0.045, so this contact lands 45 ms after the first.
        if (v % 2 == 0)  // a crunchy second contact
            s += n.Next() * Env(t - 0.045f, 0.001f, 0.012f) * 0.35f;
        b[i] = s;
    }
    Normalise(b, 0.7f);
    return b;
}

Buffer JumpSound(int v, float seconds)
{
    Buffer b(Samples(seconds));
    Osc o, o2;
    Noise n(uint64_t(v) + 99);
    Svf bp;
    const float f0 = 260.0f + float(v) * 45.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        // The pitch leaps from f0 towards 2.6 times f0, fast at first. With v = 1 it starts at 305
        // Hz and has reached about 613 Hz after 0.07 s.
        const float f = f0 * (1.0f + 1.6f * (1.0f - std::exp(-t / 0.07f)));
        float s = (o.Sine(f) * 0.8f + o2.Tri(f * 2.0f) * 0.2f) * Env(t, 0.004f, 0.09f);
        s += bp.Band(n.Next(), 1200.0f + 3000.0f * t, 1.5f) * Env(t, 0.01f, 0.06f) * 0.5f;
        b[i] = s;
    }
    FadeEdges(b, 0.001f, 0.05f);
    Normalise(b, 0.75f);
    return b;
}

Buffer Dizzy(int v, float seconds)
{
    Buffer b(Samples(seconds));
    Osc o, vib;
    const float start = v == 1 ? 1500.0f : 1900.0f, end = v == 1 ? 520.0f : 700.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        const float k = t / seconds;
        // The power makes the fall even to the ear, by equal ratios in equal times: for v = 1 it
        // is at about 883 Hz half-way between 1500 and 520. The vibrato rides on top.
        const float f = start * std::pow(end / start, k) * (1.0f + 0.06f * vib.Sine(v == 1 ? 9.0f : 12.0f));
        float s = o.Sine(f) * Gate(t, seconds, 0.01f, 0.2f) * 0.6f;
        // little bell tings: the stars going round
        for (int k2 = 0; k2 < 4; ++k2) {
            // Strikes fall at 0, 22, 44 and 66 percent of the sound. Before its strike tt is
            // negative and Env silences the ting.
            const float tt = t - float(k2) * seconds * 0.22f;
            s += std::sin(kTau * (2600.0f + float(k2 * 300)) * tt) * Env(tt, 0.002f, 0.05f) * 0.3f;
        }
        b[i] = s;
    }
    AddReverb(b, 0.3f, v);
    Normalise(b, 0.7f);
    return b;
}

Buffer Hit(float seconds)
{
    Buffer b(Samples(seconds));
    Osc o;
    Noise n(5);
    Svf hp, lp;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        // The body drops from 205 towards 45 Hz. The two noise layers draw separately: a bright
        // snap that dies fast and a duller thud that lasts longer.
        float s = o.Sine(160.0f * std::exp(-t / 0.08f) + 45.0f) * Env(t, 0.001f, 0.09f);
        s += hp.High(n.Next(), 2500.0f) * Env(t, 0.0005f, 0.025f) * 0.9f;
        s += lp.Low(n.Next(), 900.0f) * Env(t, 0.001f, 0.06f) * 0.6f;
        b[i] = s;
    }
    Normalise(b, 0.9f);
    return b;
}

// One syllable of a bird call.
struct Syllable {
    // The pitch glides in a straight line from f0 at the start of the syllable to f1 at its end.
    float start, length, f0, f1;  // seconds, Hz
    float noise;                  // breathiness 0..1
};

struct VoiceLook {
    float pitch;  // base Hz
    float saw;    // 0 pure whistle .. 1 buzzy
    // Centres in Hz of two band filters. They stay put while the pitch glides, which gives the
    // voice its vowel colour.
    float formant1, formant2;
    float vibrato;  // depth as a fraction
    float trill;    // amplitude trill rate (Hz), 0 none
};

// Dodo honk, kiwi whistle, kakapo boom, takahe hoot, cassowary rumble, hoiho bray, teal quack.
const VoiceLook kVoices[7] = {
    {210, 0.9f, 650, 1150, 0.02f, 0},   {1700, 0.1f, 2200, 3400, 0.01f, 0}, {95, 0.5f, 420, 900, 0.03f, 0},
    {480, 0.6f, 900, 1600, 0.03f, 0},   {70, 0.7f, 300, 600, 0.02f, 0},     {620, 0.7f, 1000, 2100, 0.04f, 24},
    {900, 0.95f, 1300, 2400, 0.01f, 0},
};

Buffer Voice(int bird, int line, float seconds)
{
    const VoiceLook& vl = kVoices[std::clamp(bird, 0, 6)];
    const float p = vl.pitch;
    std::vector<Syllable> syl;
    switch (line) {
    case 0:  // attack: a sharp rising squawk
        syl = {{0.0f, seconds * 0.9f, p * 1.0f, p * 1.5f, 0.25f}};
        break;
    case 1:  // special: a two-part call
        syl = {{0.0f, seconds * 0.35f, p * 1.1f, p * 1.3f, 0.1f},
               {seconds * 0.42f, seconds * 0.55f, p * 1.4f, p * 0.9f, 0.1f}};
        break;
    // The first two syllables have fixed times and the third fills the rest, so it sounds only
    // when seconds is above 0.6.
    case 2:  // victory: three rising syllables, the last one long
        syl = {{0.0f, 0.22f, p, p * 1.12f, 0.05f},
               {0.28f, 0.22f, p * 1.26f, p * 1.33f, 0.05f},
               {0.56f, seconds - 0.6f, p * 1.5f, p * 1.68f, 0.05f}};
        break;
    default:  // knockback: a falling, breathy squeal
        syl = {{0.0f, seconds * 0.95f, p * 1.7f, p * 0.8f, 0.45f}};
        break;
    }
    Buffer b(Samples(seconds));
    Osc o, vib, trill;
    Noise n(uint64_t(bird) * 10 + uint64_t(line));
    Svf f1, f2;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        // Between syllables amp stays 0 while the oscillators keep running. If two syllables
        // overlapped, the later one in the list would win.
        float amp = 0, f = p, breath = 0;
        for (const Syllable& s : syl) {
            // The release takes at most 40 percent of the syllable, which keeps a short one from
            // being all fade.
            const float g = Gate(t - s.start, s.length, 0.012f, std::min(0.08f, s.length * 0.4f));
            if (g > 0) {
                const float k = (t - s.start) / s.length;
                amp = g;
                f = s.f0 + (s.f1 - s.f0) * k;
                breath = s.noise;
            }
        }
        f *= 1.0f + vl.vibrato * vib.Sine(7.0f);
        // Saw advances the oscillator and the sine only reads its phase, so both parts share one
        // pitch.
        float src = o.Saw(f) * vl.saw + std::sin(float(o.phase) * kTau) * (1 - vl.saw);
        src = src * (1 - breath) + n.Next() * breath;
        float s = f1.Band(src, vl.formant1, 3.0f) * 1.2f + f2.Band(src, vl.formant2, 4.0f) * 0.8f + src * 0.15f;
        // Added before amp is applied, so the boom is heard only inside the syllables.
        if (bird == 2 && line == 1)  // the kakapo's boom under its call
            s += std::sin(kTau * 60.0f * t) * Gate(t, seconds, 0.05f, 0.3f) * 1.5f;
        // Swings the level between 0.2 and 1.
        if (vl.trill > 0) s *= 0.6f + 0.4f * trill.Sine(vl.trill);
        b[i] = s * amp;
    }
    AddReverb(b, 0.12f, bird);
    Normalise(b, 0.8f);
    return b;
}

Buffer Chime(const std::vector<float>& notes, float gap, float decay, float seconds, float wet)
{
    Buffer b(Samples(seconds));
    for (size_t k = 0; k < notes.size(); ++k) {
        const float f = MidiHz(notes[k]);
        const float start = gap * float(k);
        for (size_t i = Samples(start); i < b.size(); ++i) {
            const float t = float(i) / kRate - start;
            const float e = Env(t, 0.002f, decay);
            // The envelope is also near 0 at the very start of its attack, so a note is given up
            // only when it is quiet after the first 10 ms. With decay 0.25 that happens about 2.3
            // s in.
            if (e < 1e-4f && t > 0.01f) break;
            // Overtones at 2.76 and 5.4 times the pitch are not whole multiples, which sounds like
            // struck metal. They die away sooner than the main tone.
            b[i] += (std::sin(kTau * f * t) + 0.4f * std::sin(kTau * f * 2.76f * t) * std::exp(-t / (decay * 0.4f)) +
                     0.2f * std::sin(kTau * f * 5.4f * t) * std::exp(-t / (decay * 0.2f))) *
                    e;
        }
    }
    if (wet > 0) AddReverb(b, wet, 3);
    FadeEdges(b, 0.0005f, 0.03f);
    Normalise(b, 0.7f);
    return b;
}

Buffer Tock(float seconds)
{
    Buffer b(Samples(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        b[i] = (std::sin(kTau * 1450.0f * t) * 0.8f + std::sin(kTau * 2900.0f * t) * 0.3f) * Env(t, 0.0008f, 0.018f);
    }
    FadeEdges(b, 0.0005f, 0.01f);
    Normalise(b, 0.7f);
    return b;
}

Buffer Beep(float seconds)
{
    Buffer b(Samples(seconds));
    Osc o;
    Svf lp;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        // The low-pass softens the square wave's upper overtones, and Gate spans the full length,
        // so the beep starts at 0 and closes smoothly.
        b[i] = lp.Low(o.Square(880.0f), 3000.0f) * Gate(t, seconds, 0.005f, 0.04f);
    }
    Normalise(b, 0.6f);
    return b;
}

Buffer Click(float seconds)
{
    Buffer b(Samples(seconds));
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        // Two tones a fifth apart with a 10 ms gap: 660 Hz up to 0.06 s, then 990 Hz from 0.07 to
        // 0.15 s. A shorter buffer cuts the second one.
        b[i] = std::sin(kTau * 660.0f * t) * Gate(t, 0.06f, 0.002f, 0.02f) +
               std::sin(kTau * 990.0f * (t - 0.07f)) * Gate(t - 0.07f, 0.08f, 0.002f, 0.04f);
    }
    Normalise(b, 0.65f);
    return b;
}

// Long noise beds: rendered with a tail and folded into a seamless loop.
template <class F>
Buffer LoopBed(float seconds, F sample)
{
    // The extra second is the tail that MakeLoop fades into the start. There t runs past seconds,
    // so timed events have to repeat with that period.
    const size_t length = Samples(seconds), tail = Samples(1.0f);
    Buffer r(length + tail);
    // sample is called once per index in rising order, because the callbacks keep filter and noise
    // state.
    for (size_t i = 0; i < r.size(); ++i) r[i] = sample(float(i) / kRate, i);
    return MakeLoop(r, length);
}

// A whole number of cycles gives the same value at t and t + seconds, so slow changes match across
// the seam. With seconds = 12 and cycles = 3 it repeats every 4 s.
float Period(float t, float seconds, int cycles) { return std::sin(kTau * float(cycles) * t / seconds); }

Buffer Waves(float seconds)
{
    Noise n(1);
    Svf lp, lp2;
    Buffer b = LoopBed(seconds, [&](float t, size_t) {
        // swell runs from 0.1 to 1 and drives both the level and the cutoff, 490 to 1300 Hz, so
        // louder surf is also brighter.
        const float swell = 0.55f + 0.45f * Period(t, seconds, 3);
        const float x = lp.Low(n.Next(), 400.0f + 900.0f * swell) * swell;
        return x + lp2.Low(n.Next(), 180.0f) * 0.5f;
    });
    Normalise(b, 0.6f);
    return b;
}

Buffer BuoyLoop(float seconds)
{
    Noise n(2);
    Svf lp;
    Buffer b = LoopBed(seconds, [&](float t, size_t) {
        const float lap = 0.5f + 0.5f * Period(t, seconds, 6);
        float s = lp.Low(n.Next(), 500.0f) * (0.3f + 0.4f * lap);
        for (int k = 0; k < 3; ++k) {  // the bell, every four seconds
            // Time since strike k, counted round the loop; strikes fall at 1, 5 and 9 s. Adding
            // two loop lengths keeps fmod's input from going negative when seconds is at least
            // 4.5. With seconds = 12, t = 0.5 gives 3.5 for the strike at 9 s.
            const float tt = std::fmod(t - 1.0f - 4.0f * float(k) + seconds * 2, seconds);
            if (tt < 3.0f)
                s += (std::sin(kTau * 620.0f * tt) + 0.5f * std::sin(kTau * 1710.0f * tt) +
                      0.25f * std::sin(kTau * 2480.0f * tt)) *
                     Env(tt, 0.003f, 0.8f) * 0.5f;
        }
        return s;
    });
    Normalise(b, 0.6f);
    return b;
}

Buffer ForestAir(float seconds)
{
    Noise n(3);
    Svf lp;
    Rng rng(33);
    struct Chirp {
        float at, f, len;
        int notes;
    };
    std::vector<Chirp> chirps;
    // The chirps are chosen once before rendering, so the body and the tail of the loop hold the
    // same ones.
    for (float t = 0.3f; t < seconds; t += rng.Uniform(0.6f, 1.8f))
        chirps.push_back({t, rng.Uniform(2400, 4600), rng.Uniform(0.05f, 0.1f), rng.Int(2, 5)});
    Buffer b = LoopBed(seconds, [&](float t, size_t) {
        float s = lp.Low(n.Next(), 600.0f) * (0.25f + 0.1f * Period(t, seconds, 2));
        for (const Chirp& c : chirps) {
            for (int k = 0; k < c.notes; ++k) {
                // Notes of a chirp start 1.3 note lengths apart: with len 0.1 the third starts
                // 0.26 s in. The wrap lets a chirp near the end finish at the start of the loop.
                const float tt = std::fmod(t - c.at - float(k) * c.len * 1.3f + seconds * 2, seconds);
                // The sweep of 900 Hz is itself multiplied by tt, so the heard pitch climbs twice
                // as far: a note at 3000 Hz ends near 4800 Hz.
                if (tt < c.len)
                    s += std::sin(kTau * (c.f + 900.0f * tt / c.len) * tt) * Gate(tt, c.len, 0.005f, 0.03f) * 0.25f;
            }
        }
        return s;
    });
    Normalise(b, 0.55f);
    return b;
}

Buffer CaveDrips(float seconds)
{
    Noise n(4);
    Svf lp;
    Rng rng(44);
    std::vector<std::pair<float, float>> drips;
    for (float t = 0.2f; t < seconds; t += rng.Uniform(0.5f, 1.6f)) drips.push_back({t, rng.Uniform(700, 1300)});
    Buffer b = LoopBed(seconds, [&](float t, size_t) {
        float s = lp.Low(n.Next(), 140.0f) * 0.7f;
        for (const auto& d : drips) {
            const float tt = std::fmod(t - d.first + seconds * 2, seconds);
            // The pitch rises as the drip fades, by 15 percent after 0.03 s. Past 0.4 s the
            // envelope is so small that the sine is skipped.
            if (tt < 0.4f) s += std::sin(kTau * d.second * (1.0f + 2.5f * tt) * tt) * Env(tt, 0.001f, 0.03f) * 0.6f;
        }
        return s;
    });
    AddReverb(b, 0.45f, 4);
    Normalise(b, 0.55f);
    return b;
}

Buffer Geyser(float seconds)
{
    Noise n(5);
    Svf hp, lp;
    Buffer b = LoopBed(seconds, [&](float t, size_t) {
        // Cutting off the negative half leaves three bursts with quiet between them, and the cube
        // narrows them: a sine value of 0.5 becomes 0.125.
        const float burst = std::pow(std::max(0.0f, Period(t, seconds, 3)), 3.0f);
        return hp.High(n.Next(), 2500.0f) * (0.1f + 0.8f * burst) + lp.Low(n.Next(), 90.0f) * 0.9f;
    });
    Normalise(b, 0.6f);
    return b;
}

Buffer RockWind(float seconds)
{
    Noise n(6);
    Svf bp, lp;
    Buffer b = LoopBed(seconds, [&](float t, size_t) {
        // Two slow sines with different cycle counts keep the whistle from sounding regular. The
        // centre stays between 120 and 720 Hz.
        const float f = 420.0f + 220.0f * Period(t, seconds, 2) + 80.0f * Period(t, seconds, 5);
        return bp.Band(n.Next(), f, 4.0f) * (0.7f + 0.3f * Period(t, seconds, 3)) + lp.Low(n.Next(), 200.0f) * 0.3f;
    });
    Normalise(b, 0.55f);
    return b;
}

Buffer WaterfallRoar(float seconds)
{
    Noise n(7);
    Svf lp, hp;
    Buffer b = LoopBed(seconds, [&](float t, size_t) {
        // One draw feeds both filters, so roar and hiss come from the same noise.
        const float x = n.Next();
        return lp.Low(x, 1800.0f) * (0.8f + 0.1f * Period(t, seconds, 4)) + hp.High(x, 5000.0f) * 0.2f;
    });
    Normalise(b, 0.55f);
    return b;
}

Buffer Rumble(float seconds)
{
    Noise n(8);
    Svf lp;
    Rng rng(88);
    std::vector<float> ticks;
    for (float t = 0.1f; t < seconds; t += rng.Uniform(0.15f, 0.6f)) ticks.push_back(t);
    Buffer b = LoopBed(seconds, [&](float t, size_t) {
        float s = lp.Low(n.Next(), 110.0f) * 2.0f +
                  std::sin(kTau * 42.0f * t) * 0.25f * (0.6f + 0.4f * Period(t, seconds, 10));
        for (float at : ticks) {
            const float tt = std::fmod(t - at + seconds * 2, seconds);
            // Ticks and bed share one noise sequence, and a tick draws from it only during its
            // 0.05 s.
            if (tt < 0.05f) s += n.Next() * Env(tt, 0.0005f, 0.008f) * 0.4f;
        }
        return s;
    });
    Normalise(b, 0.7f);
    return b;
}

Buffer StoneCrash(float seconds)
{
    Buffer b(Samples(seconds));
    Noise n(9);
    Svf lp, lp2;
    Osc o;
    Rng rng(99);
    std::vector<float> debris;
    for (int i = 0; i < 14; ++i) debris.push_back(rng.Uniform(0.05f, seconds * 0.7f));
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        // The boom sinks from 105 towards 35 Hz and the noise cutoff below from 2800 towards 300
        // Hz, so the crash darkens as it fades.
        float s = o.Sine(70.0f * std::exp(-t / 0.3f) + 35.0f) * Env(t, 0.002f, 0.35f) * 1.2f;
        s += lp.Low(n.Next(), 2500.0f * std::exp(-t / 0.2f) + 300.0f) * Env(t, 0.001f, 0.25f);
        for (float at : debris) s += lp2.Low(n.Next(), 3000.0f) * Env(t - at, 0.0005f, 0.015f) * 0.5f;
        b[i] = s;
    }
    AddReverb(b, 0.3f, 5);
    FadeEdges(b, 0.0005f, 0.2f);
    Normalise(b, 0.9f);
    return b;
}

Buffer LavaGloop(float seconds)
{
    Buffer b(Samples(seconds));
    Noise n(10);
    Svf lp;
    Rng rng(100);
    std::vector<std::pair<float, float>> bubbles;
    // The last bubble starts at least 0.15 s before the end, longer than the 0.12 s a bubble
    // lasts, so the buffer cuts none short.
    for (float t = 0.02f; t < seconds - 0.15f; t += rng.Uniform(0.06f, 0.2f))
        bubbles.push_back({t, rng.Uniform(110, 220)});
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        float s = lp.Low(n.Next(), 120.0f) * 0.8f;
        for (const auto& bb : bubbles) {
            const float tt = t - bb.first;
            // The pitch nearly doubles over the bubble: 150 Hz ends near 294 Hz.
            if (tt >= 0 && tt < 0.12f)
                s += std::sin(kTau * bb.second * (1.0f + 4.0f * tt) * tt) * Env(tt, 0.005f, 0.04f) * 0.7f;
        }
        b[i] = s;
    }
    FadeEdges(b, 0.01f, 0.2f);
    Normalise(b, 0.7f);
    return b;
}

Buffer Sheep(int v, float seconds)
{
    // Slot 0 is not read, because v is clamped to 1..4 below.
    const float pitch[5] = {0, 300, 345, 255, 390};
    Buffer b(Samples(seconds));
    Osc o, wob;
    Svf f1, f2;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        // The pitch sags by 8 percent a second under a 7 Hz wobble. Two fixed band filters then
        // shape the vowel of the bleat.
        const float f = pitch[std::clamp(v, 1, 4)] * (1.0f - 0.08f * t) * (1.0f + 0.035f * wob.Sine(7.0f));
        const float src = o.Saw(f);
        const float s = f1.Band(src, 750.0f, 4.0f) + f2.Band(src, 1250.0f, 5.0f) * 0.7f + src * 0.1f;
        b[i] = s * Gate(t, seconds * 0.92f, 0.04f, 0.2f);
    }
    Normalise(b, 0.75f);
    return b;
}

Buffer DragonflyBuzz(int v, float seconds)
{
    Buffer b(Samples(seconds));
    Osc o, am;
    Svf bp;
    const float f = v == 1 ? 170.0f : 225.0f;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = float(i) / kRate;
        const float x = bp.Band(o.Saw(f * (1.0f + 0.02f * std::sin(kTau * 3.0f * t))), 900.0f, 1.2f);
        // The level flutters between 0.1 and 1 at 32 or 40 Hz, much slower than the buzz itself.
        b[i] = x * (0.55f + 0.45f * am.Sine(v == 1 ? 32.0f : 40.0f)) * Gate(t, seconds, 0.08f, 0.25f);
    }
    Normalise(b, 0.6f);
    return b;
}

// ---------------------------------------------------------------- tunes

enum class Inst { Flute, Pluck, Bell, Square, Brass, Accordion };

struct TuneRecipe {
    int root;                // MIDI note of the key
    std::vector<int> scale;  // semitone steps of the mode
    // The tempo follows from this and the length in seconds. The melody is laid in whole four-bar
    // phrases, so a multiple of 4 is needed to fill the tune.
    int bars;
    // Degrees count from 0, so in C major {0, 5, 3, 4} is C, A minor, F and G.
    std::vector<int> chords;  // scale degree of each bar's chord, repeated
    Inst lead;
    Inst arp;   // chord pattern instrument
    int drums;  // 0 none, 1 light, 2 driving, 3 timpani
    // How late every second eighth comes, as a fraction of an eighth.
    float swing;
    bool loop;
    uint32_t seed;
};

const std::vector<int> kMajor = {0, 2, 4, 5, 7, 9, 11};
const std::vector<int> kMinor = {0, 2, 3, 5, 7, 8, 10};
const std::vector<int> kDorian = {0, 2, 3, 5, 7, 9, 10};
const std::vector<int> kMixolydian = {0, 2, 4, 5, 7, 9, 10};

// Indexed by the manifest's tune number.
const TuneRecipe kTunes[9] = {
    {60, kMajor, 16, {0, 5, 3, 4}, Inst::Flute, Inst::Pluck, 1, 0.0f, true, 1},            // main menu: C major
    {55, kMajor, 16, {0, 3, 0, 4}, Inst::Pluck, Inst::Bell, 1, 0.12f, true, 2},            // forest: G major, bouncy
    {50, kDorian, 16, {0, 3, 0, 6}, Inst::Bell, Inst::Bell, 0, 0.0f, true, 3},             // cave: D dorian, sparse
    {52, kMinor, 16, {0, 5, 2, 6}, Inst::Square, Inst::Pluck, 2, 0.0f, true, 4},           // volcano: E minor, driving
    {57, kMixolydian, 16, {0, 6, 3, 0}, Inst::Pluck, Inst::Accordion, 1, 0.18f, true, 5},  // rock: A mixolydian, folky
    {53, kMajor, 16, {0, 2, 3, 4}, Inst::Bell, Inst::Pluck, 1, 0.0f, true, 6},        // waterfall: F major, flowing
    {58, kMajor, 16, {0, 3, 4, 0}, Inst::Accordion, Inst::Pluck, 1, 0.22f, true, 7},  // map: B flat major, a shanty
    {57, kMinor, 12, {0, 5, 2, 6}, Inst::Brass, Inst::Bell, 3, 0.0f, false, 8},       // cinematic: A minor
    {60, kMajor, 4, {0, 3, 4, 0}, Inst::Brass, Inst::Pluck, 3, 0.0f, false, 9},       // victory: C major fanfare
};

struct Mix2 {
    Buffer l, r;
    explicit Mix2(size_t n) : l(n, 0.0f), r(n, 0.0f) {}
    void Add(size_t i, float s, float pan)
    {  // pan -1 left .. 1 right
        // What rings past the end is dropped here; loops wrap the index before calling.
        if (i >= l.size()) return;
        // The squares of the two gains add up to 1, so a sound is equally strong at any pan; pan 0
        // gives about 0.71 on each side. A pan outside -1..1 would take the root of a negative
        // number.
        l[i] += s * std::sqrt(0.5f * (1 - pan));
        r[i] += s * std::sqrt(0.5f * (1 + pan));
    }
};

// One sample of a note at time t. o, o2 and f belong to that note and carry its state, so t must
// advance by one sample per call. Pluck and Bell ignore len and ring out; the others close with
// Gate at len.
float InstSample(Inst inst, Osc& o, Osc& o2, Svf& f, float hz, float t, float len)
{
    switch (inst) {
    case Inst::Flute: {
        // The vibrato eases in over the first third of a second.
        const float vib = 1.0f + 0.006f * std::sin(kTau * 5.5f * t) * std::min(t * 3, 1.0f);
        return (o.Sine(hz * vib) * 0.8f + o2.Tri(hz * 2 * vib) * 0.15f) * Gate(t, len, 0.03f, 0.08f);
    }
    case Inst::Pluck:
        // The filter closes from 3600 towards 600 Hz, as a plucked string loses its brightness.
        // The second oscillator is slightly sharp, which makes the tone beat.
        return f.Low(o.Saw(hz) * 0.6f + o2.Square(hz * 1.003f) * 0.3f, 600.0f + 3000.0f * std::exp(-t / 0.08f)) *
               Env(t, 0.002f, 0.35f);
    case Inst::Bell:
        return (std::sin(kTau * hz * t) + 0.35f * std::sin(kTau * hz * 3.01f * t) * std::exp(-t / 0.3f)) *
               Env(t, 0.002f, 0.7f);
    case Inst::Square: return f.Low(o.Square(hz, 0.3f), 2500.0f) * 0.6f * Gate(t, len, 0.005f, 0.05f);
    case Inst::Brass:
        // The filter opens from 500 to 2700 Hz in the first eighth of a second, giving the swell
        // of a brass attack.
        return f.Low(o.Saw(hz) + o2.Saw(hz * 1.004f), 500.0f + 2200.0f * std::min(t * 8, 1.0f)) * 0.5f *
               Gate(t, len, 0.04f, 0.12f);
    case Inst::Accordion: {
        const float trem = 0.8f + 0.2f * std::sin(kTau * 6.0f * t);
        return f.Low(o.Square(hz) * 0.5f + o2.Saw(hz * 1.006f) * 0.5f, 1800.0f) * 0.5f * trem *
               Gate(t, len, 0.03f, 0.06f);
    }
    }
    return 0;
}

void AddNote(Mix2& mix, Inst inst, float midi, float start, float len, float gain, float pan, size_t wrap)
{
    Osc o, o2;
    Svf f;
    const float hz = MidiHz(midi);
    // Room for what sounds after len: Bell and Pluck ring on, while the gated instruments are
    // already silent there.
    const float tail = inst == Inst::Bell ? 2.0f : inst == Inst::Pluck ? 1.0f : 0.2f;
    const size_t s0 = Samples(start), n = Samples(len + tail);
    for (size_t k = 0; k < n; ++k) {
        const float t = float(k) / kRate;
        const float s = InstSample(inst, o, o2, f, hz, t, len) * gain;
        // With wrap 1000, s0 900 and k 150 the sample lands at 50.
        size_t i = s0 + k;
        if (wrap > 0) i %= wrap;  // loops: what rings past the end sounds at the start
        mix.Add(i, s, pan);
    }
}

// n is shared by all hits of a tune, so successive hits take different stretches of noise. A kind
// outside 0..2 plays the timpani.
void AddDrum(Mix2& mix, int kind, float start, float gain, size_t wrap, Noise& n)
{
    const size_t s0 = Samples(start);
    const size_t len = Samples(kind == 0 ? 0.35f : kind == 3 ? 0.9f : 0.2f);
    Svf f;
    Osc o;
    for (size_t k = 0; k < len; ++k) {
        const float t = float(k) / kRate;
        float s = 0;
        switch (kind) {
        case 0:  // kick
            s = o.Sine(45.0f + 90.0f * std::exp(-t / 0.04f)) * Env(t, 0.001f, 0.12f);
            break;
        case 1:  // snare
            s = (f.Band(n.Next(), 2200.0f, 0.8f) * 1.2f + std::sin(kTau * 185.0f * t) * 0.5f) * Env(t, 0.001f, 0.07f);
            break;
        case 2:  // hat
            s = f.High(n.Next(), 7000.0f) * Env(t, 0.0005f, 0.02f) * 0.5f;
            break;
        default:  // timpani
            s = (o.Sine(65.0f + 10.0f * std::exp(-t / 0.1f)) + f.Low(n.Next(), 300.0f) * 0.3f) * Env(t, 0.003f, 0.4f);
            break;
        }
        size_t i = s0 + k;
        if (wrap > 0) i %= wrap;
        mix.Add(i, s * gain, kind == 2 ? 0.3f : 0.0f);
    }
}

AudioClip Tune(int which, float seconds)
{
    const TuneRecipe& r = kTunes[std::clamp(which, 0, 8)];
    // The tempo is fitted to the length: 16 bars in 32 s give 0.5 s a beat, or 120 beats a minute.
    const float beat = seconds / float(r.bars * 4);
    const size_t length = Samples(seconds);
    const size_t wrap = r.loop ? length : 0;
    Mix2 mix(r.loop ? length : length + Samples(3.0f));
    Rng rng(r.seed * 7919u + 1u);
    Noise noise(r.seed);
    const int steps = int(r.scale.size());
    auto note = [&](int degree, int octave) {
        // Brings negative degrees into the scale, since % keeps the sign in C++. In C major at
        // octave 0, degree -1 becomes step 6 one octave down, note 59, and degree 7 becomes note
        // 72.
        const int d = ((degree % steps) + steps) % steps;
        const int o = (degree - d) / steps;
        return float(r.root + 12 * (octave + o) + r.scale[size_t(d)]);
    };
    auto swing = [&](float t8) {  // t8 in eighths from the bar start
        // Only odd eighths are delayed: with swing 0.12 and a beat of 0.5 s, eighth 3 falls at
        // 0.78 s instead of 0.75 s.
        const int i = int(t8);
        return (float(i) + ((i % 2 == 1) ? r.swing : 0.0f)) * beat * 0.5f;
    };

    // The melody: a four-bar phrase A, its echo, a contrasting phrase B, A again ending home.
    struct Note {
        float at, len;
        int degree;
    };
    auto phrase = [&](uint32_t seed, int chordOffset) {
        Rng pr(seed);
        std::vector<Note> notes;
        int deg = 2 + pr.Int(0, 2);
        // Each entry is a note length in eighths and 0 means no new note. Every row adds up to 8,
        // a full bar, and has notes at 0 and 4, where the chord tones go.
        const int rhythms[4][8] = {
            {2, 0, 1, 1, 2, 0, 2, 0}, {1, 1, 1, 1, 2, 0, 1, 1}, {3, 0, 0, 1, 2, 0, 2, 0}, {2, 0, 2, 0, 1, 1, 2, 0}};
        for (int bar = 0; bar < 4; ++bar) {
            const int* rh = rhythms[pr.Int(0, 3)];
            const int chord = r.chords[size_t((bar + chordOffset) % int(r.chords.size()))];
            for (int e = 0; e < 8; ++e) {
                if (rh[e] == 0) continue;
                if (e % 4 == 0) {  // strong beats land on the chord
                    const int tones[3] = {chord, chord + 2, chord + 4};
                    int best = tones[0];
                    // Moves to the nearest chord tone to keep the leaps small; on a tie the lower
                    // one stays. For chord 3 and deg 4 the tones are 3, 5 and 7, and 3 wins.
                    for (int tn : tones)
                        if (std::abs(tn - deg) < std::abs(best - deg)) best = tn;
                    deg = best;
                } else {
                    deg += pr.Int(-2, 2);
                }
                deg = std::clamp(deg, -1, 9);
                notes.push_back({float(bar * 8 + e), float(rh[e]), deg});
            }
        }
        return notes;
    };
    const std::vector<Note> a = phrase(r.seed * 3 + 1, 0), b = phrase(r.seed * 5 + 2, 0);
    const int phrases = r.bars / 4;
    for (int p = 0; p < phrases; ++p) {
        // Four phrases play A A B A; with fewer, only A is used.
        const std::vector<Note>& src = (p == 2 && phrases >= 4) ? b : a;
        for (size_t k = 0; k < src.size(); ++k) {
            Note n = src[k];
            const bool last = k + 1 == src.size();
            if (last && (p == phrases - 1 || p == 1))
                n.degree = p == phrases - 1 ? 7 : 4;  // end on the tonic, or half-way on the fifth
            if (p == 1 && k % 5 == 4) n.degree += 1;  // the echo varies a little
            // n.at counts eighths over the whole phrase. A bar has 8, so odd slots stay odd and
            // swing delays the right ones.
            const float at = float(p * 4) * 4 * beat + swing(n.at);
            AddNote(mix, r.lead, note(n.degree, 1), at, n.len * beat * 0.5f * 0.95f, 0.32f, 0.25f, wrap);
        }
    }

    // Harmony: bass on the beats, the chord as a pattern, and a soft pad.
    for (int bar = 0; bar < r.bars; ++bar) {
        int chord = r.chords[size_t(bar % int(r.chords.size()))];
        if (!r.loop && bar == r.bars - 1) chord = 0;  // jingles end on the home chord
        const float t0 = float(bar) * 4 * beat;
        const bool driving = r.drums == 2;
        for (int e = 0; e < 8; ++e) {
            // Driving tunes play every eighth and jump an octave on the odd ones; the rest play
            // beats 1 and 3, plus a pickup on beat 4 of every second bar.
            const bool play = driving || e % 4 == 0 || (e == 6 && bar % 2 == 1);
            if (play)
                AddNote(mix, Inst::Pluck, note(chord, -1) + (driving && e % 2 == 1 ? 12.0f : 0.0f),
                        t0 + swing(float(e)), beat * 0.45f, 0.5f, 0.0f, wrap);
        }
        // Steps above the chord's root in scale degrees: 0, 2 and 4 make the triad and 7 is the
        // root an octave up.
        const int arp[8] = {0, 2, 4, 2, 7, 4, 2, 4};
        for (int e = 0; e < 8; ++e)
            AddNote(mix, r.arp, note(chord + arp[e], 0), t0 + swing(float(e)), beat * 0.45f,
                    r.arp == Inst::Bell ? 0.12f : 0.16f, -0.4f, wrap);
        // The pad holds the triad for the whole bar, its root dropped an octave, with the middle
        // note on the left and the others on the right.
        for (int v = 0; v < 3; ++v)
            AddNote(mix, Inst::Flute, note(chord + v * 2, 0) - 12.0f * float(v == 0), t0, 4 * beat * 0.98f, 0.07f,
                    v == 1 ? -0.7f : 0.7f, wrap);
        // drums
        for (int e = 0; e < 8; ++e) {
            const float at = t0 + swing(float(e));
            switch (r.drums) {
            case 1:
                if (e == 0 || e == 4) AddDrum(mix, 0, at, 0.6f, wrap, noise);
                if (e == 4 && bar % 2 == 1) AddDrum(mix, 1, at, 0.25f, wrap, noise);
                AddDrum(mix, 2, at, e % 2 == 0 ? 0.25f : 0.15f, wrap, noise);
                break;
            case 2:
                if (e == 0 || e == 3 || e == 4) AddDrum(mix, 0, at, 0.75f, wrap, noise);
                if (e == 2 || e == 6) AddDrum(mix, 1, at, 0.45f, wrap, noise);
                AddDrum(mix, 2, at, 0.22f, wrap, noise);
                AddDrum(mix, 2, at + beat * 0.25f, 0.12f, wrap, noise);
                break;
            case 3:
                // In a jingle's last bar the first four eighths all strike, as a closing roll.
                if (e == 0 || (e == 6 && bar % 2 == 1) || (!r.loop && bar == r.bars - 1 && e < 4))
                    AddDrum(mix, 3, at, 0.8f, wrap, noise);
                break;
            default: break;
            }
        }
    }
    (void)rng;

    AudioClip clip;
    clip.rate = kRate;
    clip.channels = 2;
    // Different variants for left and right make their echoes fall at different times, which
    // widens the sound.
    Reverb rl(0, 0.7f), rr(1, 0.7f);
    // Loops: run the reverb over the buffer twice so its tail at the end rings into the start.
    const int passes = r.loop ? 2 : 1;
    Buffer wl(mix.l.size()), wr(mix.r.size());
    // The second pass overwrites the wet signal of the first but starts with the reverbs still
    // ringing from the end of the loop.
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < mix.l.size(); ++i) {
            wl[i] = rl.Run(mix.l[i]);
            wr[i] = rr.Run(mix.r[i]);
        }
    const size_t out = r.loop ? length : std::min(mix.l.size(), length);
    // Both channels share one peak, so scaling keeps the stereo balance. The small start value
    // avoids dividing by 0 when the mix is silent.
    float peak = 1e-6f;
    for (size_t i = 0; i < out; ++i)
        peak = std::max({peak, std::fabs(mix.l[i] + wl[i] * 0.25f), std::fabs(mix.r[i] + wr[i] * 0.25f)});
    clip.samples.resize(out * 2);
    for (size_t i = 0; i < out; ++i) {
        float fade = 1;
        // A jingle fades over its last 22050 samples; 11025 samples before the end the factor is
        // 0.5.
        if (!r.loop && i + Samples(0.5f) > out) fade = float(out - i) / float(Samples(0.5f));
        // Samples are interleaved: frame i has its left value at 2i and its right value at 2i + 1.
        clip.samples[i * 2] = (mix.l[i] + wl[i] * 0.25f) / peak * 0.8f * fade;
        clip.samples[i * 2 + 1] = (mix.r[i] + wr[i] * 0.25f) / peak * 0.8f * fade;
    }
    return clip;
}

}  // namespace

AudioClip Synthesize(const SoundEntry& e)
{
    // Tunes leave early because they are stereo and already scaled; everything below is a mono
    // buffer.
    if (e.synth == Synth::Tune) return Tune(e.a, e.seconds);
    Buffer b;
    const float s = e.seconds;
    switch (e.synth) {
    case Synth::Footstep: b = Footstep(e.a, s); break;
    case Synth::Jump: b = JumpSound(e.a, s); break;
    case Synth::Dizzy: b = Dizzy(e.a, s); break;
    case Synth::Hit: b = Hit(s); break;
    case Synth::Voice: b = Voice(e.a, e.b, s); break;
    case Synth::Tock: b = Tock(s); break;
    case Synth::Beep: b = Beep(s); break;
    case Synth::Click: b = Click(s); break;
    case Synth::MapClick: b = Chime({84, 88, 91, 96}, 0.07f, 0.25f, s, 0.2f); break;
    case Synth::Reverb: b = Chime({79, 86}, 0.05f, 0.12f, s, 0.35f); break;
    case Synth::Waves: b = Waves(s); break;
    case Synth::Buoy: b = BuoyLoop(s); break;
    case Synth::ForestAir: b = ForestAir(s); break;
    case Synth::CaveDrips: b = CaveDrips(s); break;
    case Synth::Geyser: b = Geyser(s); break;
    case Synth::RockWind: b = RockWind(s); break;
    case Synth::Waterfall: b = WaterfallRoar(s); break;
    case Synth::Rumble: b = Rumble(s); break;
    case Synth::StoneCrash: b = StoneCrash(s); break;
    case Synth::LavaGloop: b = LavaGloop(s); break;
    case Synth::Sheep: b = Sheep(e.a, s); break;
    case Synth::Dragonfly: b = DragonflyBuzz(e.a, s); break;
    case Synth::Tune: break;
    }
    // Holds the clip to the length asked for, padding with silence if a recipe came out short.
    b.resize(Samples(s), 0.0f);
    AudioClip c;
    c.rate = kRate;
    c.channels = 1;
    c.samples = std::move(b);
    return c;
}

bool WriteWav(const std::string& path, const AudioClip& clip)
{
    std::ofstream f(path, std::ios::binary);
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
    auto u16 = [&](uint16_t v) {
        f.put(char(v & 255));
        f.put(char(v >> 8));
    };
    auto u32 = [&](uint32_t v) {
        u16(uint16_t(v & 0xffff));
        u16(uint16_t(v >> 16));
    };
    // Two bytes per sample. clip.samples counts both channels, so no factor for channels is
    // needed.
    const uint32_t bytes = uint32_t(clip.samples.size() * 2);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: a 44-byte header less 8, plus the data.
    u32(36 + bytes);
    f.write("WAVE", 4);
    f.write("fmt ", 4);
    u32(16);
    // Format 1 is plain PCM. The byte rate and the frame size below must agree with the channel
    // count and the 16 bits.
    u16(1);
    u16(uint16_t(clip.channels));
    u32(uint32_t(clip.rate));
    u32(uint32_t(clip.rate * clip.channels * 2));
    u16(uint16_t(clip.channels * 2));
    u16(16);
    f.write("data", 4);
    u32(bytes);
    for (float s : clip.samples) {
        // Without the clamp a sample beyond 1 would overflow 16 bits and wrap to the opposite
        // sign. 1 becomes 32767 and -1 becomes -32767.
        const float v = std::fmax(-1.0f, std::fmin(1.0f, s));
        u16(uint16_t(int16_t(std::lround(v * 32767.0f))));
    }
    // A failed open leaves the stream in error and the writes then do nothing, so this one test
    // reports it.
    return bool(f);
}

bool EncodeMp3(const std::string& wavPath, const std::string& mp3Path, const AudioClip& clip)
{
    // The WAV must already be on disk; clip is used only for its channel count, which sets the bit
    // rate and the mono switch.
    std::vector<std::string> args = {"lame", "--quiet", "--noreplaygain", "-b", clip.channels == 2 ? "128" : "96"};
    if (clip.channels == 1) {
        args.push_back("-m");
        args.push_back("m");
    }
    args.push_back(wavPath);
    args.push_back(mp3Path);
    // These pointers refer to the strings in args, so args must not change or go away before the
    // spawn. The list has to end in a null pointer.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // lame is found through PATH and gets its arguments directly, with no shell between, so spaces
    // in a path need no quoting.
    if (posix_spawnp(&pid, "lame", nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "mg_assetgen: cannot run lame (is the lame package installed?)\n");
        return false;
    }
    int status = 0;
    // Waiting means the encoder has finished before this returns. A death by signal counts as
    // failure, as does any exit code but 0.
    if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "mg_assetgen: lame failed on %s\n", wavPath.c_str());
        return false;
    }
    return true;
}

}  // namespace ASSETGEN
