#pragma once
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class HoleTarget;

// How much of a lying figure the physics simulates. A full ragdoll moves all
// its parts; a reduced one its trunk, upper arms and thighs; a stiff one its
// hips and chest. A part left out keeps its pose relative to its parent and
// its mass is carried by the nearest part that is simulated, so the figure
// weighs the same to every force.
enum class RagdollDetail : std::uint8_t { Stiff = 0, Reduced = 1, Full = 2 };

// Spends a frame's physics on the ragdolls a player sees best. Each frame it
// ranks the lying figures (falling into a hole first, then those near it and
// in motion near the screen's middle, then the resting and the far ones) and
// gives the first ones the full detail, the next ones the reduced one and the
// rest the stiff one. Changes are spread over frames: a frame adds and takes
// out at most a fixed number of bodies, so a blast that knocks down a crowd
// puts stiff figures into the world at once and details them over the next
// frames. A scene without one simulates every ragdoll in full.
class RagdollDetailDirector final : public platform::Component {
public:
    struct Budget {
        int full = 6;            // ragdolls simulated in full
        int reduced = 6;         // then ragdolls simulated reduced; the rest stiff
        int bodiesPerFrame = 64; // bodies a frame may put into the world by detailing
    };

    // The scene's director, or nullptr.
    static RagdollDetailDirector* Current();

    void SetBudget(const Budget& budget) { _budget = budget; }
    const Budget& GetBudget() const { return _budget; }

    // The detail a figure falls with: what is free of the budget now.
    RagdollDetail DetailForNewRagdoll(HoleTarget& target);

    // How a lying figure ranks; higher is seen better.
    static float Rank(const HoleTarget& target);
    // A figure over a hole's opening, not yet deep in its pit, ranks first:
    // it is falling in before the player's eyes.
    static bool IsAtAHole(const HoleTarget& target);
    static constexpr float OverAnOpening = 10.0f;  // its rank

    int Ragdolls() const { return static_cast<int>(_ragdolls.size()); }

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct Entry {
        platform::Ref<HoleTarget> target;
        float rank;
        std::uint64_t fall;  // the order of the falls
    };
    struct HolePlace {
        bool overOpening, deepInPit;
        float beyondRim;  // in figure heights, 0 over an opening
    };
    static HolePlace PlaceAtHoles(const HoleTarget& target);
    // What ranking needs of the frame, made once for all the figures.
    struct Sight {
        bool camera = false;
        glm::mat4 view{1.0f}, projection{1.0f};
        float now = 0.0f;
    };
    static Sight FrameSight();
    static float Rank(const HoleTarget& target, const Sight& sight);
    void Prune();
    int CountAt(RagdollDetail detail) const;
    void NoteAdded(int bodies);

    Budget _budget;
    std::vector<Entry> _ragdolls;
    std::vector<RagdollDetail> _wanted;
    std::uint64_t _falls = 0;
    int _frame = -1;
    int _bodiesAddedThisFrame = 0;
};
