#include "platform/core/Perlin.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

#include "platform/core/RandomGenerator.h"

namespace platform {

namespace {

constexpr int Period = 256;

// The lattice's permutation, doubled so corner lookups never wrap. Drawn once
// from a fixed seed: the noise field is the same in every run.
struct Permutation {
    std::array<std::uint8_t, Period * 2> table{};

    Permutation() {
        std::array<std::uint8_t, Period> p{};
        for (int i = 0; i < Period; ++i) p[i] = static_cast<std::uint8_t>(i);
        RandomGenerator random(0x5eed0f9e7b1a3c2dULL);
        for (int n = Period; n > 1; --n) {
            const auto k = random.NextBelow(static_cast<std::uint32_t>(n));
            std::swap(p[k], p[n - 1]);
        }
        for (int i = 0; i < Period * 2; ++i) table[i] = p[i % Period];
    }
};

const Permutation& Lattice() {
    static const Permutation permutation;
    return permutation;
}

// Eight gradients: the axes and the diagonals.
double Gradient(int hash, double x, double y) {
    switch (hash & 7) {
        case 0: return x + y;
        case 1: return -x + y;
        case 2: return x - y;
        case 3: return -x - y;
        case 4: return x;
        case 5: return -x;
        case 6: return y;
        default: return -y;
    }
}

double Fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

double Mix(double a, double b, double t) { return a + t * (b - a); }

// Cell index in [0, Period): fmod is exact, so huge inputs cannot overflow the
// integer conversion and negative ones wrap like positive ones.
int Cell(double floored) {
    int cell = static_cast<int>(std::fmod(floored, static_cast<double>(Period)));
    if (cell < 0) cell += Period;
    return cell;
}

}  // namespace

float Perlin::Noise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const double fx = std::floor(static_cast<double>(x));
    const double fy = std::floor(static_cast<double>(y));
    const double dx = x - fx;
    const double dy = y - fy;
    const int ix = Cell(fx);
    const int iy = Cell(fy);

    const auto& p = Lattice().table;
    const int a = p[ix] + iy;
    const int b = p[ix + 1] + iy;
    const double u = Fade(dx);
    const double v = Fade(dy);
    const double bottom = Mix(Gradient(p[a], dx, dy), Gradient(p[b], dx - 1.0, dy), u);
    const double top = Mix(Gradient(p[a + 1], dx, dy - 1.0), Gradient(p[b + 1], dx - 1.0, dy - 1.0), u);
    const double n = Mix(bottom, top, v);  // within [-1, 1] for these gradients
    return static_cast<float>(std::clamp(0.5 + 0.5 * n, 0.0, 1.0));
}

}  // namespace platform

