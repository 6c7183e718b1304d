#include "platform/render/TextMesh.h"

namespace platform {

const TextBlock& TextMesh::LaidOut(const FontPtr& face, int pixelSize) {
    Layout& l = _layout;
    const std::uint64_t atlas = face->Atlas() ? face->Atlas()->GetVersion() : 0;
    if (l.face != face || l.text != _text || l.pixelSize != pixelSize || l.anchor != anchor || l.atlasVersion != atlas) {
        TextLayout::Layout(*face, _text, pixelSize, {0, 0}, {0, 0}, anchor, false, l.block);
        l.face = face;
        l.text = _text;
        l.pixelSize = pixelSize;
        l.anchor = anchor;
        // Read after laying out: the glyphs it baked are part of this layout.
        l.atlasVersion = face->Atlas() ? face->Atlas()->GetVersion() : 0;
    }
    return l.block;
}

}  // namespace platform
