/*
 * Drives started routines from one list, _running, in start order. Start runs a routine up to its
 * first wait; the awaiter then calls SuspendWith, which stamps the wait into the promise, and the
 * fixed and frame phases compare those stamps with the clock to decide whom to resume. _byId holds
 * just the routines that have neither ended nor been stopped, so a missing id is how waiters learn
 * that their target is over. Ended and stopped entries stay in _running until Sweep destroys their
 * frames.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace platform {

namespace {
RoutineScheduler* g_current = nullptr;
}

RoutineScheduler::RoutineScheduler(const FrameClock& clock) : _clock(clock) { _running.reserve(256); }

// final_suspend keeps an ended frame allocated, so ended routines that were not swept yet are
// destroyed here along with the suspended ones.
RoutineScheduler::~RoutineScheduler() {
    for (auto* p : _running) Routine::Handle::from_promise(*p).destroy();
    if (g_current == this) g_current = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() { return g_current; }
void RoutineScheduler::MakeCurrent() { g_current = this; }

RoutineHandle RoutineScheduler::Start(Routine routine, const void* owner) {
    Routine::Handle h = routine.Release();
    // A moved-from Routine holds no handle. The returned id 0 matches nothing, since ids start at
    // 1.
    if (!h) return {};
    auto& p = h.promise();
    p.id = _nextId++;
    p.owner = owner;
    // Registered before the first resume, so the body can already be found if it stops itself or
    // its owner's routines.
    _running.push_back(&p);
    _byId.emplace(p.id, &p);
    Resume(p);  // runs up to its first wait
    return {p.id};
}

void RoutineScheduler::Resume(Routine::promise_type& p) {
    // None matches no phase, so the routine cannot be picked again while its body runs. The next
    // co_await writes a new wait.
    p.wait.kind = WaitKind::None;
    auto h = Routine::Handle::from_promise(p);
    h.resume();
    if (h.done() || p.stopped) {
        _byId.erase(p.id);
        _needsSweep = true;
        if (h.done() && p.error) {
            // The promise caught the exception; it is rethrown here into Start or the running
            // phase, which ends that pass early. Waiters are skipped now and go on in a later
            // frame phase, because the id is already gone.
            std::exception_ptr e = std::exchange(p.error, nullptr);
            p.stopped = true;
            std::rethrow_exception(e);
        }
        if (h.done()) ResumeWaitersOf(p.id);
    }
}

void RoutineScheduler::ResumeWaitersOf(std::uint64_t id) {
    // A routine waiting on another goes on as soon as that one ends, in the
    // same frame, as long as it did not start waiting in this very frame.
    const int frame = _clock.frameCount;
    // The size is read again each time because Resume can start routines and grow the list. Resume
    // also calls back into this method, so a chain of waiters can finish within one frame.
    for (std::size_t i = 0; i < _running.size(); ++i) {
        Routine::promise_type& w = *_running[i];
        if (w.stopped || w.wait.kind != WaitKind::Routine || w.wait.awaited != id) continue;
        // If both the wait began and the awaited routine ended in frame 7, the waiter is left for
        // RunFramePhase in frame 8.
        if (w.wait.frame >= frame || Routine::Handle::from_promise(w).done()) continue;
        Resume(w);
    }
}

// An ended, stopped or empty handle is not in _byId, so stopping it does nothing.
void RoutineScheduler::Stop(RoutineHandle handle) {
    auto it = _byId.find(handle.id);
    if (it == _byId.end()) return;
    it->second->stopped = true;
    _byId.erase(it);
    _needsSweep = true;
}

void RoutineScheduler::StopAllOwnedBy(const void* owner) {
    for (auto* p : _running) {
        if (p->owner == owner && !p->stopped) {
            p->stopped = true;
            _byId.erase(p->id);
            _needsSweep = true;
        }
    }
}

void RoutineScheduler::StopAll() {
    for (auto* p : _running) p->stopped = true;
    _byId.clear();
    _needsSweep = true;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return _byId.count(handle.id) != 0; }

void RoutineScheduler::RunFixedPhase(std::uint64_t fixedStepsCompleted) {
    const std::size_t n = _running.size();
    for (std::size_t i = 0; i < n; ++i) {
        Routine::promise_type& p = *_running[i];
        if (p.stopped || p.wait.kind != WaitKind::FixedUpdate) continue;
        if (Routine::Handle::from_promise(p).done()) continue;
        // A routine that suspended after 5 completed steps resumes once the count is 6.
        if (p.wait.fixedStep < fixedStepsCompleted) Resume(p);
    }
}

void RoutineScheduler::RunFramePhase() {
    // Routines started during this pass are not looked at before next frame.
    const std::size_t n = _running.size();
    const int frame = _clock.frameCount;
    for (std::size_t i = 0; i < n; ++i) {
        Routine::promise_type& p = *_running[i];
        // This also keeps a routine that ResumeWaitersOf already resumed in this pass, and that
        // suspended again, from going twice.
        if (p.stopped || p.wait.frame >= frame) continue;
        if (Routine::Handle::from_promise(p).done()) continue;
        bool go = false;
        switch (p.wait.kind) {
            case WaitKind::NextFrame: go = true; break;
            case WaitKind::Seconds: go = _clock.time >= p.wait.until; break;
            case WaitKind::SecondsRealtime: go = _clock.unscaledTime >= p.wait.until; break;
            case WaitKind::Test: go = !p.wait.keepWaiting(p.wait.context); break;
            // Covers a target that ended, failed or was stopped.
            case WaitKind::Routine: go = _byId.count(p.wait.awaited) == 0; break;
            case WaitKind::FixedUpdate:
            case WaitKind::None: break;
        }
        // The test called above may have stopped this very routine.
        if (go && !p.stopped) Resume(p);
    }
}

// Must run outside any resume: a routine that stopped itself counts as dead while its body still
// executes, and erasing would shift the indexes of a running phase.
void RoutineScheduler::Sweep() {
    if (!_needsSweep) return;
    // Cleared first, so a stop made by a destructor below asks for another sweep.
    _needsSweep = false;
    auto dead = [](Routine::promise_type* p) { return p->stopped || Routine::Handle::from_promise(*p).done(); };
    // Destroying a frame runs destructors of its locals, which may stop other
    // routines; collect first, then destroy.
    _doomed.clear();
    for (auto* p : _running) {
        if (dead(p)) _doomed.push_back(p);
    }
    // Entries leave the list before their frames are destroyed, so code run by the destructors
    // finds no freed promise in it.
    _running.erase(std::remove_if(_running.begin(), _running.end(), dead), _running.end());
    for (auto* p : _doomed) {
        _byId.erase(p->id);
        Routine::Handle::from_promise(*p).destroy();
    }
}

namespace detail {

void SuspendWith(Routine::Handle h, RoutineWait wait) {
    const FrameClock& clock = Time::Clock();
    wait.frame = clock.frameCount;
    wait.fixedStep = clock.fixedStepsCompleted;
    h.promise().wait = wait;
}

float CurrentGameTime() { return Time::GetTime(); }
float CurrentUnscaledTime() { return Time::UnscaledTime(); }

// The nested routine runs up to its first wait before this returns, which lets
// NestedRoutineAwaiter carry on without suspending if it has already ended.
RoutineHandle StartNested(Routine routine, const void* owner) {
    return RoutineScheduler::Current()->Start(std::move(routine), owner);
}

bool IsRoutineRunning(RoutineHandle handle) {
    return RoutineScheduler::Current() && RoutineScheduler::Current()->IsRunning(handle);
}

}  // namespace detail

}  // namespace platform
