#include "tools/assetgen/Painters.h"
namespace ASSETGEN {
void DrawCloud(Canvas&, float, float, float, float, uint32_t, const Color&, const Color&) {}
void PaintScenery(const TextureEntry& e, Canvas& out) { out.Clear(Hex(0x8080c0)); (void)e; }
}
