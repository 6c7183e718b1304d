/*
 * Puts the recorder and the player on one new object and turns the player's done event into the
 * engine's quit request, which is what ends a run without a frame limit.
 */
#include "app/bot/Autoplay.h"

#include "app/PlayReport.h"
#include "app/bot/PlayRecorder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

void AddAutoplay(platform::Scene& scene, platform::ScriptedInput& input, const AutoPlayer::Settings& settings,
                 PlayReport* report, bool printLines) {
    platform::GameObject& go = scene.CreateGameObject("Bot");
    go.AddComponent<PlayRecorder>().Configure(report, printLines);
    AutoPlayer& bot = go.AddComponent<AutoPlayer>();
    bot.Configure(&input, settings);
    bot.DoneEvent.Subscribe([] { platform::Engine::Current().Quit(); });
}
