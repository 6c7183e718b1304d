#pragma once
#include "framework/ui/AbstractProgressBar.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"

namespace KeldoGames {

// A ring drawn by a sprite renderer in ring mode: its material's "_Arc2" is
// the empty sweep in degrees, (1 - value) x 360, so 360 shows it empty and 0
// full. The renderer's own material instance is used, so no other renderer
// changes with it.
class InGameRadialAbstractProgressBar : public AbstractProgressBar {
public:
    static const int Arc2PropertyIn;  // the id of "_Arc2"

    struct Settings {
        platform::Ref<platform::SpriteRenderer> progressBar;
        float fillSpeed = 360.0f;  // degrees per second of the animated move
        float moveUpAmount = 1.0f;   // kept for designers; no operation reads it
        float scaleUpFactor = 1.0f;  // idem
        float showDuration = 0.15f;  // idem
        bool hideAtStart = false;
        float currentValue = 0.0f;
    };

    InGameRadialAbstractProgressBar() = default;
    explicit InGameRadialAbstractProgressBar(Settings settings);

    void SetValue(float value) override;
    void SetValueImmediately(float value) override;
    float GetValue() const override { return _currentValue; }
    platform::TweenHandle Show() override;
    platform::TweenHandle Hide(bool withoutAnimation) override;
    void Reset() override { SetValueImmediately(0.0f); }

    // The sweep angle of the current value.
    float CalculateProgressAngle() const { return (1.0f - _currentValue) * 360.0f; }
    // The material the ring reads (empty before Awake).
    const platform::MaterialPtr& GetProgressBarMaterial() const { return _progressBarMaterial; }

    void Awake() override;

private:
    platform::Ref<platform::SpriteRenderer> _progressBar;
    float _fillSpeed = 360.0f;
    // Designer settings kept with the bar's data; the ring does not animate its show with them.
    [[maybe_unused]] float _moveUpAmount = 1.0f;
    [[maybe_unused]] float _scaleUpFactor = 1.0f;
    [[maybe_unused]] float _showDuration = 0.15f;
    bool _hideAtStart = false;
    float _currentValue = 0.0f;
    platform::MaterialPtr _progressBarMaterial;
};

}  // namespace KeldoGames
