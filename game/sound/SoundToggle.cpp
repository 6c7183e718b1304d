#include "game/sound/SoundToggle.h"

#include "framework/services/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Toggle.h"

using KeldoGames::SoundManager;

void SoundToggle::Configure(platform::Toggle* toggle, platform::GameObject* on, platform::GameObject* off) {
    _toggle = toggle;
    _on = on;
    _off = off;
}

void SoundToggle::Awake() {
    platform::Toggle* toggle = _toggle.Get();
    if (!toggle) return;
    // The stored choice is shown before the listener is attached, so loading it is not a click.
    const bool isOn = SoundManager::IsSoundOnStored();
    toggle->SetIsOnWithoutNotify(isOn);
    Show(isOn);
    toggle->onValueChanged.Subscribe([self = platform::Ref<SoundToggle>(this)](bool on) {
        SoundManager::OnSoundStateChanged(on);
        // Switched first, so only turning sound on is heard.
        SoundManager::OnButton();
        if (SoundToggle* toggle = self.Get()) toggle->Show(on);
    });
}

void SoundToggle::Show(bool isOn) {
    if (platform::GameObject* on = _on.Get()) on->SetActive(isOn);
    if (platform::GameObject* off = _off.Get()) off->SetActive(!isOn);
}
