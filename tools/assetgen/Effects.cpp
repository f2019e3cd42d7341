#include "tools/assetgen/Painters.h"
namespace ASSETGEN {
void PaintEffect(const TextureEntry& e, Canvas& out) { out.Clear(Hex(0x80c080)); (void)e; }
}
