#include "tools/assetgen/Painters.h"
namespace ASSETGEN {
void DrawPanelBox(Canvas& cv, float x0, float y0, float x1, float y1, const Color& fill, const Color& edge, float radius) {
    const Shape box = BoxShape({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f, (y1 - y0) * 0.5f}, radius);
    cv.Fill(box, Xf{}, Paint::Of(edge));
    const Shape in = BoxShape({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}, {(x1 - x0) * 0.5f - 3, (y1 - y0) * 0.5f - 3}, radius - 3);
    cv.Fill(in, Xf{}, Paint::Of(fill));
}
TextStyle TitleStyle(float size) { TextStyle t; t.size = size; t.fill = Hex(0xffffff); t.outline = kInk; t.outlineWidth = size * 0.12f; t.bold = 0.08f; return t; }
TextStyle BodyStyle(float size) { TextStyle t; t.size = size; t.fill = kInk; t.bold = 0.03f; return t; }
void PaintUi(const TextureEntry& e, Canvas& out) { out.Clear(Hex(0x808080)); (void)e; }
}
