#pragma once
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

#include <glm/glm.hpp>

namespace platform {

// A picture or a plain colour in a rectangle, optionally only partly filled:
// horizontally, vertically or radially (clockwise from the top by default),
// for bars and cooldown rings. Without a sprite it draws a rounded rectangle.
class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    enum class Origin { Left = 0, Bottom = 0, Right = 1, Top = 1 };

    SpritePtr sprite;
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 top, 1 right, 2 bottom, 3 left
    bool fillClockwise = true;
    float cornerRadius = 0.0f;  // canvas units, for sprite-less images
    bool preserveAspect = false;
    // A copy of the shape drawn first, moved by shadowOffset (canvas units, y
    // up) in shadowColor: lifts a light panel off a light ground. None while
    // the colour is clear.
    glm::vec2 shadowOffset{0.0f, 0.0f};
    Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};

    float GetFillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);  // clamped to 0..1

    void Build(std::vector<QuadVertex>& out, const Texture*& texture) override;

    // The drawn region of the unit square for a fill, as a polygon (counter-
    // clockwise, unit coordinates of the rectangle). Empty when nothing shows.
    static std::vector<glm::vec2> FillPolygon(FillMethod method, int origin, bool clockwise, float amount);

private:
    float _fillAmount = 1.0f;
};

}  // namespace platform
