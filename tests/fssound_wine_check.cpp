// Run from an installed folder (the simulator's own layout): the module loads with
// FSSound.dll beside the program, and the library answers the five operations as the
// module relies on, with or without an audio device, and names what it cannot play.
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using load_fn = int(__cdecl*)(unsigned*, const char*);
using play_fn = int(__cdecl*)(unsigned, int);
using handle_fn = int(__cdecl*)(unsigned);
using free_fn = int(__cdecl*)(unsigned*);

int failures = 0;

void check(bool ok, const std::string& what) {
  if (ok) return;
  std::printf("FAILED: %s\n", what.c_str());
  ++failures;
}

const char* const folder = "Aircraft\\Mossgate\\panel.CORVANE\\";

void write(const std::string& path, const std::vector<unsigned char>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// With a device: the output moves sounds on, a one-shot ends, a loop runs until it is
// stopped. (A null sound card may take samples faster than real time, so no clock.)
void check_output(load_fn load, play_fn play, handle_fn playing, handle_fn stop, free_fn release) {
  unsigned once = 0, loop = 0;
  check(load(&once, (std::string(folder) + "Vel732_glideslope.wav").c_str()) == 1, "load the glideslope voice");
  check(load(&loop, (std::string(folder) + "Vel732_400hz.wav").c_str()) == 1, "load the hum");
  check(play(once, 0) == 1 && play(loop, 1) == 1, "play both");
  check(play(once, 0) == 1, "a play of a sound still playing");
  const DWORD start = GetTickCount();
  while (playing(once) != 0 && GetTickCount() - start < 5000) Sleep(10);
  check(playing(once) == 0, "the voice ends");
  const DWORD ended = GetTickCount() - start;
  Sleep(ended + 1200);  // well past the hum's own length of one second
  check(playing(loop) != 0, "the loop runs on past its length");
  stop(loop);
  check(playing(loop) == 0, "the loop stops");
  release(&once);
  release(&loop);
}

}  // namespace

int main(int argc, char** argv) {
  const int expected_files = argc > 1 ? std::atoi(argv[1]) : 0;
  const bool device_expected = argc > 2 && std::string(argv[2]) == "device";
  DeleteFileA("FSSound.log");  // this run's alone
  HMODULE gau = LoadLibraryA("Gauges\\Corvane.gau");
  check(gau != nullptr, "Gauges\\Corvane.gau loads (error " + std::to_string(GetLastError()) + ")");
  check(gau == nullptr || GetProcAddress(gau, "Linkage") != nullptr, "the module exports Linkage");
  HMODULE lib = GetModuleHandleA("FSSound.dll");
  if (lib == nullptr) lib = LoadLibraryA("FSSound.dll");
  check(lib != nullptr, "FSSound.dll is bound");
  if (lib == nullptr) return 1;
  // Through the generic function pointer type, as any cast of GetProcAddress's result.
  auto ordinal = [lib](int n) { return reinterpret_cast<void (*)()>(GetProcAddress(lib, MAKEINTRESOURCEA(n))); };
  const auto load = reinterpret_cast<load_fn>(ordinal(1));
  const auto playing = reinterpret_cast<handle_fn>(ordinal(5));
  const auto play = reinterpret_cast<play_fn>(ordinal(7));
  const auto stop = reinterpret_cast<handle_fn>(ordinal(13));
  const auto release = reinterpret_cast<free_fn>(ordinal(14));
  check(load && playing && play && stop && release, "ordinals 1, 5, 7, 13 and 14");
  if (!(load && playing && play && stop && release)) return 1;

  // Every file of the pack: the play idiom (play; on 0, reload and play once more).
  int files = 0, heard = 0;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((std::string(folder) + "*.wav").c_str(), &found);
  for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileA(search, &found) != 0) {
    const std::string path = std::string(folder) + found.cFileName;
    unsigned h = 0;
    check(load(&h, path.c_str()) == 1, "load " + path);
    int result = play(h, 0);
    if (result == 0) {
      check(load(&h, path.c_str()) == 1, "reload " + path);
      result = play(h, 0);
    }
    heard += result != 0 ? 1 : 0;
    // Over a second long: still playing just after the play, if there was one.
    if (result == 0 || found.nFileSizeLow > 44100) check((playing(h) != 0) == (result != 0), "playing " + path);
    stop(h);
    stop(h);  // on a sound that is not playing
    check(playing(h) == 0, "stopped " + path);
    release(&h);
    release(&h);  // a handle already freed
    check(play(h, 0) == 0, "a play on a freed handle " + path);
    ++files;
  }
  if (search != INVALID_HANDLE_VALUE) FindClose(search);
  check(files == expected_files, std::to_string(files) + " files in the pack");
  check(waveOutGetNumDevs() != 0 || heard == 0, "with no audio device no play succeeds");
  check(!device_expected || heard == files, "with an audio device every play succeeds");
  if (heard != 0) check_output(load, play, playing, stop, release);

  // Missing and hostile files: refused, the handle variable untouched.
  const std::vector<unsigned char> header = {'R',  'I',  'F', 'F', 36, 0, 0,  0, 'W', 'A', 'V',  'E',  'f', 'm',
                                             't',  ' ',  16,  0,   0,  0, 1,  0, 1,   0,   0x22, 0x56, 0,   0,
                                             0x44, 0xAC, 0,   0,   2,  0, 16, 0, 'd', 'a', 't',  'a'};
  std::vector<unsigned char> huge = header;
  huge.insert(huge.end(), {0xF0, 0xFF, 0xFF, 0x7F, 1, 2});
  std::vector<unsigned char> no_channels = header;
  no_channels[22] = 0;
  no_channels.insert(no_channels.end(), {2, 0, 0, 0, 1, 2});
  write("hostile_huge.wav", huge);
  write("hostile_channels.wav", no_channels);
  write("hostile_truncated.wav", std::vector<unsigned char>(header.begin(), header.begin() + 30));
  for (const char* path : {"missing.wav", "hostile_huge.wav", "hostile_channels.wav", "hostile_truncated.wav"}) {
    unsigned h = 0xABCDu;
    check(load(&h, path) == 0 && h == 0xABCDu, std::string("refused ") + path);
  }
  // What the library could not play, named once each in FSSound.log beside the program;
  // a missing file is not a fault. MS ADPCM, which the simulator's own engine plays, loads.
  std::vector<unsigned char> adpcm = {'R',  'I',  'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V',  'E',  'f', 'm',
                                      't',  ' ',  50,  0,   0, 0, 2, 0, 1,   0,   0x22, 0x56, 0,   0,
                                      0x11, 0x2B, 0,   0,   9, 0, 4, 0, 32,  0,   6,    0,    7,   0};
  const int coefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  for (const auto& c : coefficients)
    for (int v : c)
      adpcm.insert(adpcm.end(), {static_cast<unsigned char>(v & 0xFF), static_cast<unsigned char>((v >> 8) & 0xFF)});
  adpcm.insert(adpcm.end(), {'d', 'a', 't', 'a', 9, 0, 0, 0, 0, 16, 0, 100, 0, 50, 0, 0x17, 0xF8});
  adpcm[4] = static_cast<unsigned char>(adpcm.size() - 8);
  write("adpcm.wav", adpcm);
  unsigned h = 0;
  check(load(&h, "adpcm.wav") == 1, "an MS ADPCM file loads");
  release(&h);
  for (const char* again : {"hostile_huge.wav", "hostile_channels.wav", "missing.wav"}) {
    unsigned g = 0;
    load(&g, again);  // a retry is not named again
  }
  std::ifstream log("FSSound.log");
  std::vector<std::string> lines;
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  check(lines.size() == 3, std::to_string(lines.size()) + " lines in FSSound.log, one for each file it could not play");
  for (const char* named : {"hostile_huge.wav", "hostile_channels.wav", "hostile_truncated.wav"}) {
    int times = 0;
    for (const std::string& line : lines) times += line.find(named) != std::string::npos ? 1 : 0;
    check(times == 1, std::string(named) + " named once in FSSound.log");
  }
  check(load(nullptr, "x.wav") == 0 && play(0, 1) == 0 && playing(0) == 0, "null and zero handles");

  std::printf("FSSound.dll: %d files loaded, %d heard (%s), %d failures\n", files, heard,
              heard == 0 ? "no audio device: every play failed and was retried once" : "audio device", failures);
  return failures == 0 ? 0 : 1;
}
