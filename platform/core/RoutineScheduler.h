#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/core/SlabAllocator.h"

namespace platform {

struct FrameClock;

// Runs every started routine. Routines resume in two places of the frame:
// after each physics step (WaitForFixedUpdate) and in the routines phase after
// Update (everything else). A routine never resumes in the frame in which it
// suspended. Stopping only marks a routine; its frame is freed at the next
// sweep, outside any resume, so a routine may stop itself.
class RoutineScheduler {
public:
    explicit RoutineScheduler(const FrameClock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    static RoutineScheduler* Current();
    void MakeCurrent();

    RoutineHandle Start(Routine routine, const void* owner);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(const void* owner);
    void StopAll();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const { return _byId.size(); }

    void RunFixedPhase(std::uint64_t fixedStepsCompleted);
    void RunFramePhase();
    // Frees the frames of ended and stopped routines.
    void Sweep();

    const FrameClock& Clock() const { return _clock; }

private:
    void Resume(Routine::promise_type& p);
    void ResumeWaitersOf(std::uint64_t id);

    const FrameClock& _clock;
    std::vector<Routine::promise_type*> _running;
    std::vector<Routine::promise_type*> _doomed;  // reused by Sweep
    // Routines start and end all the time (a fleeing figure's steps): the
    // index's nodes come from the size slabs, where a freed one is reused.
    std::unordered_map<std::uint64_t, Routine::promise_type*, std::hash<std::uint64_t>, std::equal_to<std::uint64_t>,
                       SmallAllocator<std::pair<const std::uint64_t, Routine::promise_type*>>>
        _byId;
    std::uint64_t _nextId = 1;
    bool _needsSweep = false;
};

}  // namespace platform
