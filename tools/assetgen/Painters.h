#pragma once
// The painters: one function per group of textures, chosen by the manifest's Art.

#include "tools/assetgen/Draw.h"
#include "tools/assetgen/Manifest.h"

#include <functional>

namespace ASSETGEN {

// Paints a whole texture (every frame of a sheet) onto a canvas of its size.
void PaintTexture(const TextureEntry& e, Canvas& out);

// Draws each used cell of a sheet on its own canvas (so nothing spills into a
// neighbour) and copies it into place; the missing cells stay blank.
void ForEachFrame(const TextureEntry& e, Canvas& out, const std::function<void(int frame, Canvas& cell)>& draw);

// Birds (Birds.cpp).
void PaintBird(const TextureEntry& e, Canvas& out);
// A bird standing, drawn with xf (local units: a 128 x 128 cell, feet at y 120).
void DrawBirdStanding(Canvas& cv, int bird, const Xf& xf, bool hat, bool cheering, int frame = 0);
// The head and shoulders of a bird clipped to a disc (pixels).
void DrawBirdBust(Canvas& cv, int bird, Vec centre, float radius, bool happy);
// The hat on its own, centred at local (0, 0), about 100 units wide.
void DrawTipare(Canvas& cv, const Xf& xf, bool fake);
Color BirdColour(int bird, int which);  // 0 body, 1 belly, 2 beak, 3 legs, 4 accent, 5 extra
Color BirdSignature(int bird);          // the one colour that stands for the bird
extern const Color kInk;                // the outline colour of all the art

// Game UI, menus and screens (Ui.cpp).
void PaintUi(const TextureEntry& e, Canvas& out);
// Effects (Effects.cpp).
void PaintEffect(const TextureEntry& e, Canvas& out);
// Backgrounds and arena pieces (Scenery.cpp).
void PaintScenery(const TextureEntry& e, Canvas& out);
void DrawCloud(Canvas& cv, float cx, float cy, float w, float h, uint32_t seed, const Color& lit, const Color& dark);

// Shared UI pieces.
void DrawPanelBox(Canvas& cv, float x0, float y0, float x1, float y1, const Color& fill, const Color& edge,
                  float radius);
TextStyle TitleStyle(float size);
TextStyle BodyStyle(float size);

}  // namespace ASSETGEN
