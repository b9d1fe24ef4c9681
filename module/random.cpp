#include "module/random.h"

#include <ctime>
#include <random>

namespace cv {

namespace {
std::minstd_rand& generator() {
  static std::minstd_rand engine{static_cast<std::minstd_rand::result_type>(std::time(nullptr))};
  return engine;
}
}  // namespace

void seed_random(u32 seed) { generator().seed(seed == 0 ? 1u : seed); }

u32 random_below(u32 n) {
  if (n == 0) return 0;
  return static_cast<u32>(generator()() % n);
}

f64 random_unit() {
  std::minstd_rand& g = generator();
  return static_cast<f64>(g() - std::minstd_rand::min()) /
         (static_cast<f64>(std::minstd_rand::max() - std::minstd_rand::min()) + 1.0);
}

}  // namespace cv
