// corvane-soundpack FOLDER: writes every file of the sound pack into FOLDER, the
// aircraft's panel folder under an install root.
#include <cstdio>
#include <string>

#include "host/soundlib/core/wav.h"
#include "tools/soundpack/pack.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: corvane-soundpack FOLDER\n");
    return 2;
  }
  const std::string folder = argv[1];
  int failed = 0;
  for (const cvpack::entry& e : cvpack::table()) {
    cvsound::pcm sound;
    if (!cvpack::render(e, sound)) {
      std::fprintf(stderr, "corvane-soundpack: cannot make %s%s\n", e.file,
                   cvpack::voice_ready() ? "" : " (the speech synthesiser did not start)");
      ++failed;
    } else if (!cvsound::write_wav_file(folder + "/" + e.file, sound)) {
      std::fprintf(stderr, "corvane-soundpack: cannot write %s/%s\n", folder.c_str(), e.file);
      ++failed;
    }
  }
  return failed == 0 ? 0 : 1;
}
