#pragma once
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

// Seeded text mutation for the codec's fuzz loops: no libFuzzer needed, the
// same seed gives the same inputs. GOBBLE_FUZZ_SEED and GOBBLE_FUZZ_ITERATIONS
// override the defaults for longer local runs.
class FuzzMutator {
public:
    FuzzMutator(std::vector<std::string> corpus, std::uint64_t defaultSeed)
        : _corpus(std::move(corpus)), _seed(EnvOr("GOBBLE_FUZZ_SEED", defaultSeed)), _random(_seed) {}

    static std::uint64_t EnvOr(const char* name, std::uint64_t fallback) {
        const char* text = std::getenv(name);
        return text ? std::strtoull(text, nullptr, 10) : fallback;
    }
    static int Iterations(int fallback) { return static_cast<int>(EnvOr("GOBBLE_FUZZ_ITERATIONS", fallback)); }

    std::uint64_t Seed() const { return _seed; }

    // A corpus entry with one to four mutations, at most kMaxLength bytes.
    std::string Next() {
        std::string text = Pick();
        int rounds = 1 + Below(4);
        for (int i = 0; i < rounds; ++i) Mutate(text);
        if (text.size() > kMaxLength) text.resize(kMaxLength);
        return text;
    }

    // Printable form of an input for failure messages.
    static std::string Escape(const std::string& text) {
        static const char* hex = "0123456789abcdef";
        std::string out;
        for (unsigned char c : text) {
            if (c >= 0x20 && c < 0x7f && c != '\\') {
                out.push_back(static_cast<char>(c));
            } else {
                out += "\\x";
                out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 15]);
            }
        }
        return out;
    }

    static constexpr std::size_t kMaxLength = 4096;

private:
    int Below(int n) { return static_cast<int>(_random() % static_cast<std::uint64_t>(n)); }
    const std::string& Pick() { return _corpus[static_cast<std::size_t>(Below(static_cast<int>(_corpus.size())))]; }

    char Interesting() {
        // The characters the formats give meaning to, and a few that break them.
        static const std::string alphabet = std::string("!;#,.-+eE()RGBANil0123456789 \t\n") + '\0' + "\xff\xc3\xa9x";
        if (Below(8) == 0) return static_cast<char>(Below(256));
        return alphabet[static_cast<std::size_t>(Below(static_cast<int>(alphabet.size())))];
    }

    void Mutate(std::string& text) {
        auto position = [&](std::size_t extra) {
            return static_cast<std::size_t>(Below(static_cast<int>(text.size() + extra)));
        };
        switch (Below(8)) {
            case 0:  // insert
                text.insert(text.begin() + static_cast<std::ptrdiff_t>(position(1)), Interesting());
                break;
            case 1:  // replace
                if (!text.empty()) text[position(0)] = Interesting();
                break;
            case 2:  // erase a run
                if (!text.empty()) {
                    std::size_t at = position(0);
                    text.erase(at, 1 + static_cast<std::size_t>(Below(4)));
                }
                break;
            case 3:  // duplicate a slice
                if (!text.empty()) {
                    std::size_t at = position(0);
                    std::string slice = text.substr(at, 1 + static_cast<std::size_t>(Below(12)));
                    text.insert(position(1), slice);
                }
                break;
            case 4:  // splice with another entry
            {
                const std::string& other = Pick();
                text = text.substr(0, position(1)) +
                       other.substr(std::min(other.size(), static_cast<std::size_t>(Below(8))));
            }
                break;
            case 5:  // truncate
                text.resize(position(1));
                break;
            case 6:  // grow: many digits, or a piece repeated
                if (Below(2) == 0) {
                    text.insert(position(1), std::string(static_cast<std::size_t>(Below(400)), '9'));
                } else if (!text.empty()) {
                    std::string piece = text.substr(position(0), 6);
                    for (int i = Below(50); i > 0; --i) text += piece;
                }
                break;
            default:  // flip a bit
                if (!text.empty()) text[position(0)] = static_cast<char>(text[position(0)] ^ (1 << Below(8)));
                break;
        }
    }

    std::vector<std::string> _corpus;
    std::uint64_t _seed;
    std::mt19937_64 _random;
};
