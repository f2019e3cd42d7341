#pragma once
// Plays a sprite sheet: the entity's texture is a grid of frames, and the
// animator holds the texture coordinates of the frame shown and the timing that
// advances them (the sprite renderer advances it while drawing). Component
// type ANIMATION.
#include <array>

#include "engine/ecs/Component.h"

namespace ENGINE {

class ECSAnimator : public Component {
public:
    ECSAnimator() = default;

    bool GetLoop() const { return m_loop; }
    void SetLoop(bool loop);  // also rewinds
    int GetWidth() const { return m_framesAcross; }
    // Frames across = n, total = n x down, column step = U0 = U1 = 1 / n; no rewind.
    void SetWidth(int n);
    int GetHeight() const { return m_framesDown; }
    // Frames down = n, total = across x n, row step = V0 = V3 = 1 / n; no rewind.
    void SetHeight(int n);
    int GetMissingFrames() const { return m_missingFrames; }
    void SetMissingFrames(int missing) { m_missingFrames = missing; }
    float GetTime() const { return m_frameTime; }  // seconds a frame is shown
    void SetTime(float seconds) { m_frameTime = seconds; }
    int GetTotalFrames() const { return m_totalFrames; }
    float GetTextureOffsetX() const { return m_columnStep; }
    float GetTextureOffsetY() const { return m_rowStep; }
    int GetFrameCounter() const { return m_frameCounter; }

    // Used by the renderer's frame advance.
    bool GetRowFlag() const { return m_rowFlag; }
    void SetRowFlag(bool flag) { m_rowFlag = flag; }
    float GetTimer() const { return m_timer; }
    void SetTimer(float seconds) { m_timer = seconds; }
    void SetFrameCounter(int frames) { m_frameCounter = frames; }
    // U0, V0, U1, V1, U2, V2, U3, V3: one pair per quad vertex.
    std::array<float, 8>& GetTexCoords() { return m_texCoords; }
    const std::array<float, 8>& GetTexCoords() const { return m_texCoords; }
    // Back to the first column and row: U0 = U1 = 1 / across, V0 = V3 = 1 / down,
    // the other four 0, frame counter 0.
    void Rewind();

    // Loop false, a 1 x 1 grid with steps 1.0, frame time 0.0, full texture
    // coordinates; timer, missing frames and row flag stay.
    void Reset() override;
    // What EntityManager::ResetEntity gives the record: a 1 x 1 grid with steps
    // 1.0 shown whole, loop off, frame time, timer and missing frames 0,
    // rewound; the row flag stays.
    void _EntityReset();
    void _Serialize(JsonWriter& writer) const override;

private:
    void _Read(const Json::Value* entityObject, bool fromPrefab) override;

    // The members of "ANIMATION", in written order.
    static const Json::FieldTable<ECSAnimator, 8> kFields;

    bool m_loop = true;
    bool m_rowFlag = false;
    int m_framesAcross = 1;
    int m_framesDown = 1;
    float m_frameTime = 0.1f;
    float m_timer = 0.0f;
    float m_columnStep = 0.0f;
    float m_rowStep = 0.0f;
    int m_frameCounter = 0;
    int m_totalFrames = 1;
    int m_missingFrames = 0;
    std::array<float, 8> m_texCoords{1.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace ENGINE
