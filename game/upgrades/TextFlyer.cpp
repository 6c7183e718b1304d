/*
 * Puts a short text into the world, finds it a spot clear of the other live flyers, then raises
 * and fades it until it destroys itself. Configure must come before Init, because Init writes the
 * text and measures it through the configured field. Init also enters the flyer in the shared
 * list, which both the cap and the placement read. Start then animates from wherever Init left the
 * flyer, and Forget takes it off the list.
 */
#include "game/upgrades/TextFlyer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/Font.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"

std::vector<platform::Ref<TextFlyer>>& TextFlyer::Instances() {
    static std::vector<platform::Ref<TextFlyer>> instances;
    return instances;
}

// Prunes refs whose flyer is gone before counting, so the size is the number still alive. The call
// therefore changes the shared list and must not be made while iterating over it.
int TextFlyer::LiveCount() {
    auto& list = Instances();
    std::erase_if(list, [](const platform::Ref<TextFlyer>& f) { return !f; });
    return static_cast<int>(list.size());
}

void TextFlyer::Configure(const Settings& settings) {
    _textField = settings.textField;
    _goUpSize = settings.goUpSize;
    _animationDuration = settings.animationDuration;
}

void TextFlyer::Init(const std::string& text) {
    if (LiveCount() >= MaxInstances) {
        // Off at once, so it neither draws nor starts its animation this frame.
        _dropped = true;
        GetGameObject().SetActive(false);
        platform::Destroy(GetGameObject());
        return;
    }
    // The text is set before placing, since the width of the box depends on it.
    if (_textField) _textField->SetText(text);
    PlaceApart();
    Instances().emplace_back(this);
}

// Builds the text's rectangle in the world, turned to face the main camera, and projects its four
// corners to pixels. Without a camera or a text field there is no box.
std::optional<TextFlyer::ScreenBox> TextFlyer::OnScreen() const {
    const platform::Camera* camera = platform::Camera::Main();
    const platform::TextMesh* text = _textField.Get();
    if (!camera || !text) return std::nullopt;
    const platform::FontPtr font = text->font ? text->font : platform::Font::Default();
    const platform::Transform& t = text->GetTransform();
    const float height = text->fontSize * std::abs(t.GetLossyScale().y);
    constexpr int Probe = 64;  // pixel size the width is measured at
    const float width = height * font->MeasureLine(platform::Font::DecodeUtf8(text->GetText()), Probe) / Probe;
    const glm::quat turn = camera->GetTransform().GetRotation();
    const glm::vec3 right = turn * glm::vec3(1, 0, 0) * (0.5f * width), up = turn * glm::vec3(0, 1, 0) * (0.5f * height);
    // Starts inside out, so the first corner sets both min and max.
    ScreenBox box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec3& corner : {t.GetPosition() - right - up, t.GetPosition() + right - up,
                                    t.GetPosition() + right + up, t.GetPosition() - right + up}) {
        const glm::vec2 p(camera->WorldToScreenPoint(corner));
        box.min = glm::min(box.min, p);
        box.max = glm::max(box.max, p);
    }
    return box;
}

// Flyers raised in the same moment would print over each other ("+11"):
// this one takes the first free spot beside its own, then the rows above,
// so it stays at its depth (a lifted text comes nearer the camera and grows).
void TextFlyer::PlaceApart() {
    platform::TextMesh* text = _textField.Get();
    const std::optional<ScreenBox> start = OnScreen();
    if (!text || !start) return;
    const glm::vec3 origin = GetTransform().GetPosition();
    const glm::vec3 right = platform::Camera::Main()->GetTransform().GetRotation() * glm::vec3(1, 0, 0);
    // The height of one text line in world units, which is also the step between rows.
    const float line = text->fontSize * std::abs(text->GetTransform().GetLossyScale().y);
    // Turns the box's pixel proportions into a world width: a 90 by 30 box with a line of 0.5
    // gives 1.5. The inner max avoids dividing by a height near zero, the outer one keeps the
    // width at least one line.
    const float width = line * std::max(1.0f, (start->max.x - start->min.x) / std::max(1.0f, start->max.y - start->min.y));
    for (int row = 0; row < MaxInstances; ++row)
        for (float side : {0.0f, 1.1f, -1.1f}) {
            // Every try starts from the original position, so offsets never add up. With a width
            // of 1.5 the side spots lie 1.65 to the right and left. If no spot is clear, the flyer
            // stays at the last one tried, top row on the left.
            GetTransform().SetPosition(origin + right * (side * width) + glm::vec3(0.0f, row * line, 0.0f));
            const std::optional<ScreenBox> mine = OnScreen();
            bool clear = true;
            for (const auto& other : Instances())
                if (other && other.RawUnchecked() != this)
                    if (const auto theirs = other->OnScreen(); theirs && theirs->Overlaps(*mine)) clear = false;
            if (clear) return;
        }
}

void TextFlyer::Start() {
    if (_dropped) return;
    platform::Transform& transform = GetTransform();
    // Read here and not in Init, so the rise begins at the spot PlaceApart chose.
    const float y0 = transform.GetPosition().y;
    _animation = platform::Tweens::Sequence();
    _animation.Append(platform::TweenMoveY(transform, y0 + _goUpSize, _animationDuration));
    if (platform::TextMesh* text = _textField.Get()) {
        // The tween holds a Ref and tests it on each access, as the text may be destroyed before
        // the fade ends.
        platform::Ref<platform::TextMesh> field(text);
        _animation.Join(platform::Tweens::To([field] { return field ? field->color.a : 0.0f; },
                                             [field](float a) {
                                                 if (field) field->color.a = a;
                                             },
                                             0.7f, _animationDuration));
    }
    _animation.SetLink(*this).OnComplete([this] {
        platform::Destroy(GetGameObject());
        // Frees the place under the cap at once; the Forget in OnDestroy then finds nothing left
        // to remove.
        Forget();
    });
}

// A flyer destroyed with its hole (a level change) leaves the list too, so
// the cap never fills with the dead.
void TextFlyer::OnDestroy() {
    _animation.Kill();
    Forget();
}

void TextFlyer::Forget() {
    auto& list = Instances();
    std::erase_if(list, [this](const platform::Ref<TextFlyer>& f) { return !f || f.RawUnchecked() == this; });
}
