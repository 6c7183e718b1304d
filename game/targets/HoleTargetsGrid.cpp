#include "game/targets/HoleTargetsGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/utilities/ListUtility.h"
#include "game/flow/LevelData.h"
#include "game/flow/LevelManager.h"
#include "game/targets/HoleTarget.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"

using namespace platform;

void HoleTargetsGrid::Generate() {
    LevelManager* levels = LevelManager::Instance();
    if (!levels || !levels->HasLevelData()) return;
    Generate(levels->CurrentLevelData());
}

HoleTargetsGrid::CrowdSpread HoleTargetsGrid::Spread(const LevelData& l) {
    // The first rows hold entry 0's blocks, the others a random entry's:
    // each such cell adds its pick's count, independently of the others.
    CrowdSpread out;
    if (l.targtsParameters.empty()) return out;
    for (int r = 0; r < l.rowsCount; ++r) {
        const bool first = l.rowsCount == 1 || static_cast<float>(r) / static_cast<float>(l.rowsCount - 1) <= 0.1f;
        const std::size_t kinds = first ? 1 : l.targtsParameters.size();
        double sum = 0.0, squares = 0.0;
        for (std::size_t i = 0; i < kinds; ++i) {
            const int n = std::max(0, l.targtsParameters[i].countOnGrid);
            sum += n * n;
            squares += double(n * n) * double(n * n);
        }
        const double mean = sum / static_cast<double>(kinds);
        out.mean += mean * l.columnsCount;
        out.variance += (squares / static_cast<double>(kinds) - mean * mean) * l.columnsCount;
    }
    return out;
}

int HoleTargetsGrid::LikelyCrowd(const LevelData& level) {
    const CrowdSpread s = Spread(level);
    return static_cast<int>(std::ceil(s.mean + 3.0 * std::sqrt(std::max(0.0, s.variance))));
}

void HoleTargetsGrid::Generate(const LevelData& level) {
    ClearTargets(level);
    RemoveGrid();
    CreateGrid(level);
    PopulateGrid(level);
    KeepOrDestroyUnused(level);
    ComputeBorders();
    // The new crowd sits in the old one's memory; what is still free (the
    // rest of a bigger level, its biggest pile's room) goes back soon, or a
    // long run would keep the biggest level it ever met for good. Given back
    // before the build, those pages would only be faulted in again; given
    // back in the loading frame, they made a long frame longer.
    if (IsActiveAndEnabled()) {
        StopRoutine(_releaseMemory);
        _releaseMemory = StartRoutine(ReleaseMemorySoon());
    } else {
        Engine::Current().ReleaseUnusedMemory();
    }
}

Routine HoleTargetsGrid::ReleaseMemorySoon() {
    // After the new level's first frames, which grow what its crowd needs
    // (pairs, events, draw lists) in the room they find.
    for (int i = 0; i < ReleaseMemoryAfterFrames; ++i) co_await NextFrame();
    _releaseMemory = {};
    Engine::Current().ReleaseUnusedMemory();
}

int HoleTargetsGrid::TargetsPointsSum() const {
    int sum = 0;
    for (const Ref<HoleTarget>& t : _targets) {
        if (t) sum += t->Points();
    }
    return sum;
}

void HoleTargetsGrid::ClearTargets(const LevelData& next) {
    // Gone at once, not at the end of the frame: the new crowd is built in
    // this frame, and it takes the old one's memory instead of standing
    // beside it (a big level replayed needed twice its size). The figures
    // that a template of the next level can renew are kept for it, which
    // costs far less than building new ones; their targets go one by one as
    // the build reaches them, the rest with the build's end. What the new
    // crowd leaves over is kept for the next load or goes, after its build.
    // Taken out first: each one's destruction takes it off the living list.
    std::vector<Ref<HoleTarget>> old;
    old.swap(_targets);
    std::vector<GameObject*> gone;
    gone.reserve(old.size());
    _spare.clear();
    _spareTaken = 0;
    Engine& engine = Engine::Current();
    for (const Ref<HoleTarget>& t : old) {
        HoleTarget* target = t.Get();
        if (!target) continue;
        GameObject& figure = target->GetGameObject();
        if (RenewalFor(next, figure) && !engine.IsDestroyPending(figure)) {
            _spare.push_back({Ref<GameObject>(&figure), {}, false, t});
        } else {
            gone.push_back(&figure);
        }
    }
    // The figures made ready since the last load come after the old crowd's.
    for (Spare& r : _ready) {
        GameObject* figure = r.figure.Get();
        if (!figure) continue;
        if (RenewalFor(next, *figure)) _spare.push_back(std::move(r));
        else gone.push_back(figure);
    }
    _ready.clear();
    engine.DestroyImmediate(gone);
}

const Prefab* HoleTargetsGrid::RenewalFor(const LevelData& level, const GameObject& figure) {
    // Copies are known by their root's name, which Instantiate gives them.
    for (const Prefab& p : level.targetTemplates)
        if (p.renew && p.name == figure.GetName()) return &p;
    return nullptr;
}

GameObject& HoleTargetsGrid::NewFigure(const Prefab& figureTemplate) {
    if (figureTemplate.renew) {
        // In the old crowd's order, so the new one keeps its memory order:
        // [0, _spareTaken) are taken, the rest wait.
        for (std::size_t i = _spareTaken; i < _spare.size(); ++i) {
            GameObject* figure = _spare[i].figure.Get();
            if (!figure || figure->GetName() != figureTemplate.name) continue;
            std::swap(_spare[i], _spare[_spareTaken]);
            RetireTarget(_spare[_spareTaken]);
            if (!_spare[_spareTaken].renewed) figureTemplate.renew(*figure);
            if (HoleTarget* target = figure->GetComponent<HoleTarget>())
                target->GiveAnatomy(std::move(_spare[_spareTaken].anatomy));
            ++_spareTaken;
            return *figure;
        }
    }
    return Instantiate(figureTemplate);
}

void HoleTargetsGrid::RetireTarget(Spare& spare) {
    HoleTarget* target = spare.target.Get();
    spare.target = {};
    if (!target) return;
    spare.anatomy = target->TakeAnatomy();
    Engine::Current().DestroyImmediate(*target);
}

void HoleTargetsGrid::KeepOrDestroyUnused(const LevelData& level) {
    // The next load of this level may draw a bigger crowd: what this one
    // left over waits for it, switched off, as far as the likely crowd goes.
    _likelyCrowd = LikelyCrowd(level);
    _readyTemplate = {};
    for (const Prefab& p : level.targetTemplates)
        if (p.renew) {
            _readyTemplate = p;
            break;
        }
    const std::size_t keep =
        static_cast<std::size_t>(std::max(0, _likelyCrowd - static_cast<int>(_targets.size())));
    std::vector<GameObject*> unused;
    for (std::size_t i = _spareTaken; i < _spare.size(); ++i) {
        GameObject* figure = _spare[i].figure.Get();
        if (!figure) continue;
        if (_ready.size() < keep) {
            RetireTarget(_spare[i]);
            figure->SetActive(false);
            _ready.push_back(std::move(_spare[i]));
        } else {
            unused.push_back(figure);
        }
    }
    _spare.clear();
    _spareTaken = 0;
    _collectionsSeen = _collectionsAtLoad = HoleTarget::Collections();
    _removedSinceLoad = 0;
    _framesSinceLoad = 0;
    if (!unused.empty()) Engine::Current().DestroyImmediate(unused);
}

std::size_t HoleTargetsGrid::RenewedReadyFigures() const {
    return static_cast<std::size_t>(std::count_if(_ready.begin(), _ready.end(), [](const Spare& r) { return r.renewed; }));
}

void HoleTargetsGrid::LateUpdate() {
    // Soon after a load, while the new level's memory grows anyway; later
    // only in a frame that collected something: it has work of its own
    // already (a quiet frame stays quiet), and each collected figure is one
    // the next load would otherwise have to build.
    const int frame = _framesSinceLoad;
    if (_framesSinceLoad <= ReleaseMemoryAfterFrames) ++_framesSinceLoad;
    const unsigned collections = HoleTarget::Collections();
    const bool collected = collections != _collectionsSeen;
    _collectionsSeen = collections;
    int budget = 0;
    if (frame >= ReadyAfterLoadFrom && frame < ReleaseMemoryAfterFrames) budget = ReadyPerFrameAfterLoad;
    else if (collected) budget = ReadyPerCollectingFrame;
    for (int i = 0; i < budget && ReadyOne(); ++i) {
    }
}

bool HoleTargetsGrid::ReadyOne() {
    if (!_readyTemplate) return false;
    // A kept figure renewed first (it costs less than a build), then new
    // ones while the crowd and its spares fall short of the likely crowd.
    // Collected targets still count until they are destroyed; their
    // figures are not renewed, so they are owed to the next load too.
    const int collectedLiving = std::max(0, static_cast<int>(HoleTarget::Collections() - _collectionsAtLoad) - _removedSinceLoad);
    const int owed = _likelyCrowd - static_cast<int>(_ready.size()) -
                     std::max(0, static_cast<int>(_targets.size()) - collectedLiving);
    for (Spare& r : _ready) {
        GameObject* figure = r.figure.Get();
        if (!figure || r.renewed || figure->GetName() != _readyTemplate.name) continue;
        _readyTemplate.renew(*figure);
        r.renewed = true;
        return true;
    }
    if (owed <= 0) return false;
    GameObject& figure = Instantiate(_readyTemplate);
    _readyTemplate.renew(figure);
    _ready.push_back({Ref<GameObject>(&figure), {}, true});
    return true;
}

void HoleTargetsGrid::RemoveGrid() {
    for (auto& row : _gridElements) {
        for (auto& cell : row) {
            if (GameObject* o = cell.Get()) Destroy(*o);
        }
    }
    _gridElements.clear();
}

void HoleTargetsGrid::CreateGrid(const LevelData& level) {
    const float s = level.gridElementSize;
    const int rows = level.rowsCount, columns = level.columnsCount;
    const glm::vec3 p = GetTransform().GetPosition();
    _gridElements.assign(static_cast<std::size_t>(std::max(rows, 0)), {});
    for (int r = 0; r < rows; ++r) {
        auto& row = _gridElements[static_cast<std::size_t>(r)];
        row.reserve(static_cast<std::size_t>(std::max(columns, 0)));
        for (int c = 0; c < columns; ++c) {
            GameObject& cell = Engine::Current().CreateGameObject("Grid Element");
            cell.GetTransform().SetPosition({p.x + s * c - (s * columns / 2.0f - s / 2.0f), p.y,
                                             p.z + s * r - (s * rows / 2.0f - s / 2.0f)});
            cell.GetTransform().SetParent(&GetTransform(), true);
            row.emplace_back(&cell);
        }
    }
}

void HoleTargetsGrid::PopulateGrid(const LevelData& level) {
    if (level.targtsParameters.empty() || level.targetTemplates.empty()) return;
    const int rows = level.rowsCount;
    const float s = level.gridElementSize;
    for (int r = 0; r < rows; ++r) {
        const auto& row = _gridElements[static_cast<std::size_t>(r)];
        for (const Ref<GameObject>& anchor : row) {
            // The first rows (a tenth of the depth) always hold the first kind;
            // a single row divides 0 by 0, which is not above 0.1 either.
            const float ratio = static_cast<float>(r) / static_cast<float>(rows - 1);
            const HoleTargetParameters& parameters =
                ratio > 0.1f ? KeldoGames::ListUtility::GetRandomValue(level.targtsParameters)
                             : level.targtsParameters[0];
            const int k = Random::Range(0, static_cast<int>(level.targetTemplates.size()));
            if (parameters.countOnGrid <= 0) continue;
            const int n = parameters.countOnGrid;
            const float t = s / static_cast<float>(n);
            const float d = t * n / 2.0f - t / 2.0f;
            const glm::vec3 cell = anchor->GetTransform().GetPosition();
            std::shared_ptr<Material> material;
            if (static_cast<std::size_t>(k) < parameters.materials.size()) material = parameters.materials[std::size_t(k)];
            for (int e = 0; e < n; ++e) {
                for (int i = 0; i < n; ++i) {
                    GameObject& copy = NewFigure(level.targetTemplates[std::size_t(k)]);
                    Transform& ct = copy.GetTransform();
                    ct.SetPosition({cell.x + t * i - d, cell.y, cell.z + t * e - d});
                    HoleTarget* target = copy.GetComponent<HoleTarget>();
                    if (!target) continue;
                    target->Init(parameters.points, parameters.size, material);
                    // A renewed figure comes inactive: this wakes it.
                    copy.SetActive(false);
                    copy.SetActive(true);
                    _targets.emplace_back(target);
                    Ref<HoleTargetsGrid> self(this);
                    const HoleTarget* key = target;
                    target->DestroyEvent.Subscribe([self, key] {
                        if (HoleTargetsGrid* grid = self.Get()) grid->RemoveTarget(key);
                    });
                }
            }
        }
    }
}

void HoleTargetsGrid::RemoveTarget(const HoleTarget* target) {
    // Raised from the target's own destruction, so it is still this very object.
    auto it = std::find_if(_targets.begin(), _targets.end(),
                           [target](const Ref<HoleTarget>& t) { return t.RawUnchecked() == target; });
    if (it != _targets.end()) {
        _targets.erase(it);
        ++_removedSinceLoad;
    }
}

void HoleTargetsGrid::ComputeBorders() {
    float minX = std::numeric_limits<float>::infinity(), maxX = -minX;
    float minZ = minX, maxZ = -minX;
    for (const Ref<HoleTarget>& t : _targets) {
        glm::vec3 p = t->GetTransform().GetPosition();
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    if (_targets.empty()) {
        // A draw that placed nobody: the cells' extent, so the hole still has a place.
        minX = minZ = 0.0f;
        maxX = maxZ = 0.0f;
        bool any = false;
        for (const auto& row : _gridElements) {
            for (const Ref<GameObject>& cell : row) {
                glm::vec3 p = cell->GetTransform().GetPosition();
                if (!any) {
                    minX = maxX = p.x;
                    minZ = maxZ = p.z;
                    any = true;
                }
                minX = std::min(minX, p.x);
                maxX = std::max(maxX, p.x);
                minZ = std::min(minZ, p.z);
                maxZ = std::max(maxZ, p.z);
            }
        }
        if (!any) {
            glm::vec3 p = GetTransform().GetPosition();
            minX = maxX = p.x;
            minZ = maxZ = p.z;
        }
    }
    _gridHorizontalBorders = KeldoGames::FloatRange(minX - Margin, maxX + Margin);
    _gridVerticalBorders = KeldoGames::FloatRange(minZ - Margin, maxZ + Margin);
}
