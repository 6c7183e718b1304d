/*
 * Wires an automatic player into a scene: the recorder is configured first, its recorded outcomes
 * can tell the bot to stop, and the bot's done event quits the engine.
 */
#include "app/bot/Autoplay.h"

#include "app/PlayReport.h"
#include "app/bot/PlayRecorder.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

void AddAutoplay(platform::Scene& scene, platform::ScriptedInput& input, const AutoPlayer::Settings& settings,
                 PlayReport* report, bool printLines) {
    platform::GameObject& go = scene.CreateGameObject("Bot");
    PlayRecorder& recorder = go.AddComponent<PlayRecorder>();
    recorder.Configure(report, printLines);
    AutoPlayer& bot = go.AddComponent<AutoPlayer>();
    bot.Configure(&input, settings);
    // With untilLevel at 3, the outcome of level index 2 ends play, since 2 + 1 >= 3; at 0 no such
    // stop is set.
    if (settings.untilLevel > 0) {
        platform::Ref<AutoPlayer> self(&bot);
        recorder.RecordedEvent.Subscribe([self, until = settings.untilLevel](const PlayReport::Level& level) {
            if (self && level.index + 1 >= until) self->EndAtThisOutcome();
        });
    }
    bot.DoneEvent.Subscribe([] { platform::Engine::Current().Quit(); });
}
