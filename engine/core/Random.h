#pragma once

#include <cstdint>
#include <deque>
#include <random>

namespace engine {

// The random source every draw of the game goes through. Both ends of a range are included:
// Range(0, 4) gives five values, Range(-8.5f, 8.5f) may give either end.
class Random {
  public:
    virtual ~Random() = default;
    virtual int Range(int minInclusive, int maxInclusive) = 0;
    virtual float Range(float minInclusive, float maxInclusive) = 0;
};

// A value from 0 to `range`, both included, every one equally likely, from the 64-bit Mersenne
// twister. It is the mapping GCC's standard library uses for std::uniform_int_distribution, written
// out so that a seed draws the same numbers with every standard library (the browser build's libc++
// maps the same stream to other numbers): a seeded game plays the same in the window and the page.
uint64_t UniformUpTo(std::mt19937_64& engine, uint64_t range);

// A seeded Mersenne twister; with a queue of scripted values in front of it. While the queue holds
// values, each draw, whatever asks for it, takes the next one (an integer draw truncates it); this is
// how tests and the automation driver decide jumps, walls and double pays.
class ScriptedRandom final : public Random {
  public:
    explicit ScriptedRandom(uint64_t seed = 5489u) : engine_(seed) {}

    void Seed(uint64_t seed) { engine_.seed(seed); }
    void Push(double value) { scripted_.push_back(value); }
    void ClearScript() { scripted_.clear(); }
    size_t ScriptedLeft() const { return scripted_.size(); }

    int Range(int minInclusive, int maxInclusive) override;
    float Range(float minInclusive, float maxInclusive) override;

  private:
    std::mt19937_64 engine_;
    std::deque<double> scripted_;
};

}  // namespace engine
