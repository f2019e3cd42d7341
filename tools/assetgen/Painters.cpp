/*
 * Turns a manifest entry into pixels: the entry's art value picks the bird, UI, effect or scenery
 * painter, which fills the canvas it is given.
 */
#include "tools/assetgen/Painters.h"

namespace ASSETGEN {

void ForEachFrame(const TextureEntry& e, Canvas& out, const std::function<void(int frame, Canvas& cell)>& draw)
{
    const int frames = e.Frames();
    for (int f = 0; f < frames; ++f) {
        Canvas cell(e.cellW, e.cellH);
        draw(f, cell);
        // Frames fill rows from the left: with 4 columns, frame 6 lands in column 2 of row 1. A
        // sheet with any frames needs cols above zero, as both sums divide by it.
        out.Draw(cell, (f % e.cols) * e.cellW, (f / e.cols) * e.cellH);
    }
}

void PaintTexture(const TextureEntry& e, Canvas& out)
{
    switch (e.art) {
    case Art::BirdSheet:
    case Art::BirdPortrait:
    case Art::BirdBadge:
    case Art::BirdStand: PaintBird(e, out); return;
    case Art::Hat:
    case Art::Indicator:
    case Art::WinBorder:
    case Art::WinBanner:
    case Art::PointBoard:
    case Art::LeafCursor:
    case Art::Button:
    case Art::Panel:
    case Art::Page:
    case Art::Toggle:
    case Art::VolumeBar:
    case Art::Frame:
    case Art::Logo:
    case Art::Countdown:
    case Art::SeatRow:
    case Art::Token:
    case Art::SeatOverlay:
    case Art::PlayerCursor:
    case Art::Title: PaintUi(e, out); return;
    case Art::Dust:
    case Art::Impact:
    case Art::Aura:
    case Art::FakeHat:
    case Art::Feather:
    case Art::Leaf:
    case Art::Shield:
    case Art::Fire:
    case Art::FrostRing:
    case Art::TealEgg:
    case Art::TealChick:
    case Art::BigWord:
    case Art::Sparkle:
    case Art::Droplet:
    case Art::Smoke:
    case Art::OutlineBox:
    case Art::OutlineCircle: PaintEffect(e, out); return;
    // Art not listed above goes to PaintScenery, so a new value for another group needs its own
    // case here.
    default: PaintScenery(e, out); return;
    }
}

}  // namespace ASSETGEN
