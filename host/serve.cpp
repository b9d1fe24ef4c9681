#include "host/serve.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cmath>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <filesystem>
#include <list>
#include <mutex>
#include <optional>
#include <set>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <thread>
#include <utility>

#include "host/host_names.h"
#include "host/scenario.h"
#include "host/sim_keys.h"
#include "host/soundlib/soundlib.h"
#include "tools/art/raster.h"

namespace cvhost {

namespace {

using namespace cv::abi;
using clock_type = std::chrono::steady_clock;
namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;

constexpr auto frame_period = std::chrono::microseconds(1000000 / frames_per_second);
// What one request may be, counted as it is read: the parser stops at the first byte past.
constexpr size_t header_limit = 8 * 1024;                   // the request line and every header together
constexpr size_t payload_limit = 16 * 1024;                 // a body, chunked or not
constexpr auto request_deadline = std::chrono::seconds(5);  // from waiting for it to its last byte
constexpr auto write_deadline = std::chrono::seconds(2);    // a reader slower than this is dropped
constexpr auto stream_poll = std::chrono::milliseconds(20);
constexpr auto stream_beat = std::chrono::seconds(1);
constexpr const char* token_header = "X-Corvane-Token";
constexpr size_t log_lines_kept = 2000;
constexpr size_t watch_limit = 8;
constexpr size_t name_limit = 64;
constexpr size_t tooltip_limit = 256;
constexpr int repeat_delay_frames = 6;  // a held button repeats after a third of a second
constexpr double speeds[] = {0.0, 1.0, 2.0, 4.0, 8.0};
constexpr size_t sound_events_kept = 4096;
constexpr std::uintmax_t sound_file_limit = 16u << 20;  // the pack's longest file is a few hundred kB
constexpr auto sharp_patience = std::chrono::seconds(3);  // a 2x picture at least this often
constexpr int picture_scales = 2;                        // pictures at 1x and, for sharp zoomed pages, 2x

std::string json_string(std::string_view s) {
  std::string out = "\"";
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", u);
      out += esc;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// JSON has no NaN or infinity, so those become null, which the page's plot leaves out of its
// range. Six significant digits are kept: 1234567 is sent as 1.23457e+06.
std::string json_number(double v) {
  if (!std::isfinite(v)) return "null";
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", v);
  return text;
}

std::string base64(const std::vector<uint8_t>& bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(std::max(n, 0)));
  return out;
}

// What the page asks the frame loop to do.
struct page_command {
  enum kind_t { mouse, line, speed, step, watch, scenario, key, controls } kind = line;
  enum action_t { down, move, up } action = down;
  int window = 0, x = 0, y = 0;
  bool right = false;
  double value = 0.0;
  double pilot[3] = {0, 0, 0};  // column, wheel, rudder
  std::string text;
  std::vector<std::string> names;
};

// Carries commands from the handler threads to the frame loop. A full queue refuses the new
// command instead of blocking the handler or dropping older ones.
class command_queue {
 public:
  explicit command_queue(size_t capacity) : capacity_(capacity) {}
  bool push(page_command c) {
    std::lock_guard lock(mutex_);
    if (items_.size() >= capacity_) return false;
    items_.push_back(std::move(c));
    return true;
  }
  // Swaps the whole queue out under the lock, so handlers can push again while the loop works
  // through the batch; what they add waits for the next take.
  std::deque<page_command> take() {
    std::lock_guard lock(mutex_);
    return std::exchange(items_, {});
  }

 private:
  std::mutex mutex_;
  std::deque<page_command> items_;
  size_t capacity_;
};

// The running log and the scenario's, for the page: the last lines, numbered.
class log_book {
 public:
  void add(std::string line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(std::move(line));
    if (lines_.size() > log_lines_kept) lines_.pop_front();
    // Counts lines ever added and is not lowered when old ones are dropped, so a reader's position
    // stays meaningful.
    ++next_;
  }
  // Lines after `seen` (a count of lines ever added); moves `seen` on.
  std::vector<std::string> since(long& seen) {
    std::lock_guard lock(mutex_);
    const long first = next_ - static_cast<long>(lines_.size());
    std::vector<std::string> out;
    for (long i = std::max(seen, first); i < next_; ++i) out.push_back(lines_[static_cast<size_t>(i - first)]);
    seen = next_;
    return out;
  }

 private:
  std::mutex mutex_;
  std::deque<std::string> lines_;
  long next_ = 0;
};

// Turns stream output into whole log lines. No put area is set, so every character arrives through
// overflow; text without a closing newline stays in line_ until one comes.
class log_buffer : public std::streambuf {
 public:
  explicit log_buffer(log_book& book) : book_(book) {}

 protected:
  int overflow(int c) override {
    if (c == '\n') {
      book_.add(std::exchange(line_, {}));
    } else if (c != traits_type::eof() && line_.size() < 4096) {
      line_ += static_cast<char>(c);
    }
    return c == traits_type::eof() ? 0 : c;
  }

 private:
  log_book& book_;
  std::string line_;
};

// What the module asked the sound library, as the page must hear it: starts, loops, stops
// and the files loaded, numbered. A new reader gets what is loaded and the loops playing
// now instead of old calls.
class sound_book {
 public:
  void add(std::string event, const std::string& file, uint32_t handle, int change) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
    if (events_.size() > sound_events_kept) events_.pop_front();
    ++next_;
    if (change == loaded) files_.insert(file);
    if (change == looping) loops_[handle] = file;
    if (change == silent) loops_.erase(handle);
  }
  void reset() {
    std::lock_guard lock(mutex_);
    events_.push_back("[\"reset\"]");
    if (events_.size() > sound_events_kept) events_.pop_front();
    ++next_;
    loops_.clear();
  }
  // Events after `seen` (a count of events ever added, -1 for a new reader); moves `seen` on.
  std::string since(long& seen) {
    std::lock_guard lock(mutex_);
    std::string out;
    if (seen < 0) {
      out = "event: sounds\ndata: {\"loaded\":[";
      bool first = true;
      for (const std::string& f : files_) out += (std::exchange(first, false) ? "" : ",") + json_string(f);
      out += "],\"looping\":[";
      first = true;
      for (const auto& [h, f] : loops_)
        out += (std::exchange(first, false) ? "[" : ",[") + std::to_string(h) + "," + json_string(f) + "]";
      out += "]}\n\n";
      seen = next_;
      return out;
    }
    const long first = next_ - static_cast<long>(events_.size());
    for (long i = std::max(seen, first); i < next_; ++i)
      out += (out.empty() ? "event: sound\ndata: [" : ",") + events_[static_cast<size_t>(i - first)];
    if (!out.empty()) out += "]\n\n";
    seen = next_;
    return out;
  }
  enum { none, loaded, looping, silent };

 private:
  std::mutex mutex_;
  std::deque<std::string> events_;
  long next_ = 0;
  std::set<std::string> files_;
  std::map<uint32_t, std::string> loops_;
};

// A window's picture as last published. A stream that has the one before gets only the
// rectangle that changed; the whole picture is encoded when somebody first needs it (a
// new stream, one that fell behind, /picture).
struct published_window {
  long version = 0;
  std::shared_ptr<const cvraster::image> img;
  std::shared_ptr<const std::string> patch;  // from version - 1: "x":X,"y":Y,"png":"..."
  std::shared_ptr<const std::vector<uint8_t>> png;
  std::shared_ptr<const std::string> base64;
};

// The smallest rectangle holding every pixel that differs; false when none does.
bool changed_box(const cvraster::image& before, const cvraster::image& after, box& out) {
  int x0 = after.w, y0 = after.h, x1 = -1, y1 = -1;
  for (int y = 0; y < after.h; ++y) {
    const size_t row = static_cast<size_t>(y) * static_cast<size_t>(after.w);
    if (std::equal(after.px.begin() + static_cast<std::ptrdiff_t>(row),
                   after.px.begin() + static_cast<std::ptrdiff_t>(row + static_cast<size_t>(after.w)),
                   before.px.begin() + static_cast<std::ptrdiff_t>(row)))
      continue;
    y0 = std::min(y0, y);
    y1 = y;
    for (int x = 0; x < after.w; ++x) {
      if (after.px[row + static_cast<size_t>(x)] == before.px[row + static_cast<size_t>(x)]) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
    }
  }
  if (y1 < 0) return false;
  out = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
  return true;
}

cvraster::image crop(const cvraster::image& img, const box& b) {
  cvraster::image out(b.w, b.h);
  for (int y = 0; y < b.h; ++y) {
    const auto from =
        img.px.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(b.y + y) * static_cast<size_t>(img.w) +
                                                     static_cast<size_t>(b.x));
    std::copy(from, from + b.w,
              out.px.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * static_cast<size_t>(b.w)));
  }
  return out;
}

// Where a placed gauge sits on its window, and its own pixels per window pixel.
struct placed_gauge {
  std::string name;
  int window = -1;
  int x = 0, y = 0, w = 0, h = 0;
  double sx = 1.0, sy = 1.0;
};

// The scenario commands the side form may send: none of them reaches a file or runs frames.
constexpr const char* setting_commands[] = {"set",        "var",   "bcd",  "ramp",    "window", "title",
                                            "atmosphere", "clock", "seed", "globals", "start"};

// Why the page refuses the rest, in words its user can act on.
struct refused_setting {
  const char* command;
  const char* why;
};
constexpr refused_setting refused_settings[] = {
    {"picture", "it writes files; the Save picture button saves what the page shows"},
    {"plot", "it writes files; the Watch box plots values on the page"},
    {"trace", "it writes files; the Watch box plots values on the page"},
    {"run", "it runs frames itself; the panel runs at the time rate above"},
    {"wait", "it runs frames itself; the panel runs at the time rate above"},
    {"hold", "it holds a button for frames itself; press it on the panel"},
    {"click", "the panel takes clicks itself"},
    {"drag", "the panel takes drags itself"},
    {"reset", "it reloads the aircraft under the page; pick a start state instead"},
    {"expect", "an expectation belongs in a scenario file"},
};

// Empty when the line is a setting the page may send; otherwise why not.
std::string setting_refusal(const std::string& line) {
  if (line.empty() || line.size() > 256 || line.find_first_of("\r\n") != std::string::npos)
    return "a setting is one line of at most 256 characters";
  const std::string first = line.substr(0, line.find(' '));
  if (std::any_of(std::begin(setting_commands), std::end(setting_commands), [&](const char* c) { return first == c; }))
    return {};
  for (const refused_setting& r : refused_settings)
    if (first == r.command) return "'" + first + "' is not taken from the page: " + r.why;
  std::string known;
  for (const char* c : setting_commands) known += std::string(known.empty() ? "" : ", ") + c;
  return "'" + first + "' is not a setting; the page takes " + known;
}

bool parse_int(std::string_view text, int lo, int hi, int& out) {
  if (text.empty() || text.size() > 12) return false;
  const std::string copy(text);
  char* end = nullptr;
  const long v = std::strtol(copy.c_str(), &end, 10);
  if (end == nullptr || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

// Form fields (a body, or a query), decoded; false for a broken escape.
using form_fields = std::vector<std::pair<std::string, std::string>>;

bool decode_form(std::string_view text, form_fields& out) {
  const auto hex = [](char c) {
    return c >= '0' && c <= '9'   ? c - '0'
           : c >= 'a' && c <= 'f' ? c - 'a' + 10
           : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                  : -1;
  };
  while (!text.empty()) {
    const size_t amp = text.find('&');
    const std::string_view pair = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    if (pair.empty()) continue;
    std::string decoded[2];
    int part = 0;
    for (size_t i = 0; i < pair.size(); ++i) {
      const char c = pair[i];
      if (c == '=' && part == 0) {
        part = 1;
      } else if (c == '+') {
        decoded[part] += ' ';
      } else if (c == '%') {
        if (i + 2 >= pair.size() || hex(pair[i + 1]) < 0 || hex(pair[i + 2]) < 0) return false;
        decoded[part] += static_cast<char>(hex(pair[i + 1]) * 16 + hex(pair[i + 2]));
        i += 2;
      } else {
        decoded[part] += c;
      }
    }
    out.emplace_back(std::move(decoded[0]), std::move(decoded[1]));
  }
  return true;
}

const std::string& field(const form_fields& fields, std::string_view name) {
  static const std::string none;
  for (const auto& [k, v] : fields)
    if (k == name) return v;
  return none;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool same_secret(std::string_view given, const std::string& token) {
  return given.size() == token.size() && CRYPTO_memcmp(given.data(), token.data(), token.size()) == 0;
}

// A sound file the page may fetch: a relative path of plain parts naming a WAV file that
// lies, links resolved, inside the sound folder. Empty when it is anything else.
std::filesystem::path sound_file(const std::string& root, std::string_view relative) {
  namespace fs = std::filesystem;
  if (root.empty() || relative.empty() || relative.size() > 512) return {};
  for (size_t at = 0; at <= relative.size();) {
    const size_t end = std::min(relative.find('/', at), relative.size());
    const std::string_view part = relative.substr(at, end - at);
    if (part.empty() || part == "." || part == ".." ||
        std::any_of(part.begin(), part.end(), [](char c) { return c == '\\' || c == ':' || c == '\0'; }))
      return {};
    at = end + 1;
  }
  if (lower(relative.substr(relative.size() < 4 ? 0 : relative.size() - 4)) != ".wav") return {};
  std::error_code ec;
  const fs::path base = fs::canonical(root, ec);
  if (ec) return {};
  const fs::path file = fs::canonical(base / fs::path(std::string(relative)), ec);
  if (ec || !fs::is_regular_file(file, ec)) return {};
  // Inside the folder, part by part: a link out of it resolves elsewhere.
  auto b = base.begin(), f = file.begin();
  for (; b != base.end(); ++b, ++f)
    if (f == file.end() || *f != *b) return {};
  if (f == file.end()) return {};
  const std::uintmax_t size = fs::file_size(file, ec);
  if (ec || size > sound_file_limit) return {};
  return file;
}

class http_session;

// Where a frame stream stands: the pictures' scale it reads and what it has been sent.
struct stream_marks {
  int scale = 1;
  long generation = -1;
  std::vector<long> versions;
  long log = 0;
  long sound = -1;
};

}  // namespace

struct panel_server::impl {
  // The capacity is read from the member options, not from opts, which has been moved from by
  // then. This needs options to stay declared before queue.
  impl(host& target, const bitmap_store& store, serve_options opts)
      : h(target), bitmaps(store), options(std::move(opts)), queue(options.queue_capacity) {}

  host& h;
  const bitmap_store& bitmaps;
  serve_options options;
  std::atomic<bool> stopping{false};

  // The HTTP side: one thread runs every connection, none of them can hold it.
  net::io_context io{1};
  tcp::acceptor acceptor{io};
  std::thread http_thread;
  std::list<std::weak_ptr<http_session>> sessions;  // the HTTP thread's own
  size_t streams = 0;                               // the HTTP thread's own
  bool closing = false;                             // the HTTP thread's own
  std::string page_token;                           // the page's, for this run
  bool token_everywhere = false;                    // beyond loopback: on every request, not just commands
  std::vector<std::string> host_names;              // what Host: may say; empty for a wildcard address
  std::string index_page;                           // the page with its token
  command_queue queue;
  log_book book;
  // Buffer refers to book and log_stream to buffer, so these three must keep their order of
  // declaration.
  log_buffer buffer{book};
  std::ostream log_stream{&buffer};

  // Handed from the frame loop to the streams.
  std::mutex frame_mutex;
  long generation = 0;
  // The windows' pictures at each scale: at 1x always, at 2x while a page reads them (as
  // the simulator would draw the panel on a screen twice as large).
  struct picture_set {
    std::vector<published_window> windows;     // frame_mutex
    std::vector<uint8_t> whole_wanted;         // frame_mutex: whole pictures somebody waits for
    std::vector<cvraster::image> last_images;  // the frame loop's
    render_cache cache;                        // the frame loop's: gauges drawn again only when they changed
  };
  picture_set sets[picture_scales];
  std::atomic<int> sharp_streams{0};
  std::shared_ptr<const std::string> state;
  sound_book sounds;
  std::string sound_root;  // the sound library's folder, as the server started
  std::string layout;  // written before the server starts, then only read
  std::vector<std::string> scenario_names;

  std::atomic<long> frames{0}, published{0}, whole_panels{0}, commands{0}, refused{0};
  // A cell shared with the frame-end hook, which the host may keep longer than this object lives.
  // The destructor sets it to null.
  std::shared_ptr<impl*> alive = std::make_shared<impl*>(this);

  // The frame loop's own.
  std::vector<placed_gauge> placed;
  std::vector<std::pair<std::string, bool>> loaded_windows;
  std::map<uint32_t, std::string> heard;  // sounds started and not stopped since, with their files
  scenario_options live_options;
  scenario_result live_result;
  // Null until run() starts and again while a scenario file flies. Mouse, line and frame handling
  // dereference it, so they may run only in between.
  std::unique_ptr<scenario_run> live;
  double speed = 1.0;
  long steps_wanted = 0;
  bool flying = false;  // a scenario from the page is running
  clock_type::time_point last_publish{};
  std::vector<std::string> watch;
  std::string scenario_said = "{}";
  // The button now pressed on a gauge, with x and y in the gauge's own pixels. It lets drags,
  // repeats and the release go to the gauge that got the press.
  struct held_button {
    bool down = false;
    bool right = false;
    std::string gauge;
    int x = 0, y = 0;
    long frames = 0;
  } held;

  void build_layout();
  void accept();
  void admit(tcp::socket socket);
  void close_all();
  std::string check(const http::request<http::string_body>& req, std::string_view query) const;
  void answer(const http::request<http::string_body>& req, http::response<http::string_body>& res, int& stream);
  void enqueue(page_command c, http::response<http::string_body>& res);
  std::vector<std::shared_ptr<const std::string>> stream_pieces(stream_marks& marks);
  void take_sounds();
  void carry_out(page_command& c);
  void mouse(const page_command& c);
  void run_scenario(const std::string& name);
  void advance(long n);
  bool repeats() const;
  void publish(clock_type::time_point deadline);
  // While a scenario flies: the page's time rate and steps hold, the rest is set aside.
  void take_during_flight();
  void pace_flight();
  clock_type::time_point flight_next{};
  // A window's whole picture; empty until the frame loop has encoded it (asked for here,
  // made once for everyone at its next picture).
  std::pair<std::shared_ptr<const std::vector<uint8_t>>, std::shared_ptr<const std::string>> whole_picture(
      int set, size_t i, const published_window& w);
  size_t next_window = 0;
  int next_set = 0;
  size_t encode_turn = 0;
  std::vector<std::array<clock_type::duration, picture_scales>> step_cost;  // each window's last picture, by scale
  clock_type::time_point sharp_last{};
  // Windows drawn since the last time every open window had been drawn once.
  std::vector<bool> drawn_since_sweep;
  std::string state_json() const;
};

void panel_server::impl::build_layout() {
  std::ostringstream out;
  out << "{\"screen\":{\"w\":" << h.screen().w << ",\"h\":" << h.screen().h << "},\"windows\":[";
  std::vector<window_layout> layouts;
  for (size_t i = 0; i < h.panel().windows.size(); ++i) {
    const panel_window& w = h.panel().windows[i];
    // Where the simulator shows it: the page lays the windows out on a screen as it does.
    layouts.push_back(window_layout_of(h, static_cast<int>(i), bitmaps));
    const box& s = layouts.back().screen;
    out << (i ? "," : "") << "{\"title\":" << json_string(w.title) << ",\"ident\":" << w.ident << ",\"x\":" << s.x
        << ",\"y\":" << s.y << ",\"w\":" << s.w << ",\"h\":" << s.h << "}";
  }
  out << "],\"gauges\":[";
  bool first = true;
  for (const gauge_instance& g : h.instances()) {
    if (g.header == nullptr || g.window < 0) continue;
    // In pixels of the window's picture, with the gauge's own pixels per picture pixel.
    const box b = gauge_box_of(g, layouts[static_cast<size_t>(g.window)], bitmaps);
    if (b.w <= 0 || b.h <= 0) continue;
    placed_gauge p{g.placement.gauge, g.window, b.x, b.y, b.w, b.h, 1.0, 1.0};
    const element_header* root = g.header->elements_list != nullptr ? g.header->elements_list[0] : nullptr;
    const cvraster::image* face = root != nullptr ? bitmaps.find(root->resource_id) : nullptr;
    if (face != nullptr) {
      p.sx = static_cast<double>(face->w) / p.w;
      p.sy = static_cast<double>(face->h) / p.h;
    }
    placed.push_back(p);
    out << (first ? "" : ",") << "{\"name\":" << json_string(p.name) << ",\"window\":" << p.window << ",\"x\":" << p.x
        << ",\"y\":" << p.y << ",\"w\":" << p.w << ",\"h\":" << p.h << ",\"sx\":" << json_number(p.sx)
        << ",\"sy\":" << json_number(p.sy);
    first = false;
    // A tooltip record names the rectangle it follows: after the parent, the whole gauge's;
    // after a child, that area's own.
    std::string tooltip;
    std::vector<std::pair<const mouse_rect*, std::string>> areas;
    if (g.header->mouse_rect != nullptr) {
      for (const mouse_rect* r = g.header->mouse_rect; r->rect_type != rect_eol && r - g.header->mouse_rect < 4096;
           ++r) {
        if (r->rect_type == rect_tooltip && r->mouse_function != nullptr) {
          const char* text = reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(r->mouse_function));
          (areas.empty() ? tooltip : areas.back().second).assign(text, strnlen(text, tooltip_limit));
        }
        if (r->rect_type == rect_child) areas.emplace_back(r, std::string());
      }
    }
    out << ",\"areas\":[";
    for (size_t k = 0; k < areas.size(); ++k) {
      const mouse_rect* r = areas[k].first;
      out << (k ? "," : "") << "[" << r->relative_box.x << "," << r->relative_box.y << "," << r->relative_box.size_x
          << "," << r->relative_box.size_y << "," << r->cursor << "," << r->mouse_flags << ","
          << json_string(areas[k].second) << "]";
    }
    out << "],\"tooltip\":" << json_string(tooltip) << "}";
  }
  out << "],\"scenarios\":[";
  for (size_t i = 0; i < scenario_names.size(); ++i) out << (i ? "," : "") << json_string(scenario_names[i]);
  out << "]}";
  layout = out.str();
}

namespace {

// One client connection: requests read under the limits and a deadline, answered, and
// for /events, the frame stream. Lives on the HTTP thread only.
class http_session : public std::enable_shared_from_this<http_session> {
 public:
  http_session(panel_server::impl& server, tcp::socket socket, std::string address)
      : server_(server), stream_(std::move(socket)), wake_(server.io), address_(std::move(address)) {}

  const std::string& address() const { return address_; }
  // Reading a request or writing its answer since `since()`: a connection that may be let
  // go to make room (a stream, capped on its own, may not).
  bool idle() const { return phase_ == phase::reading || phase_ == phase::writing; }
  clock_type::time_point since() const { return since_; }
  bool streaming() const { return phase_ == phase::streaming; }

  void start() { read(); }

  void close() {
    if (phase_ == phase::closed) return;
    if (phase_ == phase::streaming) {
      --server_.streams;
      if (marks_.scale > 1) --server_.sharp_streams;
    }
    phase_ = phase::closed;
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.socket().close(ec);
    wake_.cancel();
  }

 private:
  enum class phase { reading, writing, streaming, closed };

  void read() {
    phase_ = phase::reading;
    since_ = clock_type::now();
    parser_.emplace();
    parser_->header_limit(header_limit);
    parser_->body_limit(payload_limit);
    stream_.expires_after(request_deadline);
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, size_t) { self->on_read(ec); });
  }

  void on_read(beast::error_code ec) {
    if (phase_ == phase::closed) return;
    if (ec) {
      // Said why where the client can still hear it; then gone.
      // A deadline passed has closed the socket already; a client gone hears nothing.
      const http::status why = ec == http::error::header_limit ? http::status::request_header_fields_too_large
                               : ec == http::error::body_limit ? http::status::payload_too_large
                               : ec == beast::error::timeout || ec == http::error::end_of_stream ||
                                       ec == net::error::eof || ec == net::error::connection_reset ||
                                       ec == net::error::operation_aborted
                                   ? http::status::unknown
                                   : http::status::bad_request;
      if (why == http::status::unknown) {
        close();
        return;
      }
      res_ = {};
      res_.version(11);
      res_.result(why);
      res_.set(http::field::content_type, "text/plain");
      res_.body() = std::string(http::obsolete_reason(why)) + "\n";
      res_.keep_alive(false);
      res_.prepare_payload();
      write(false);
      return;
    }
    const http::request<http::string_body>& req = parser_->get();
    res_ = {};
    res_.version(req.version());
    int stream = 0;
    server_.answer(req, res_, stream);
    if (stream > 0) {
      if (server_.closing || server_.streams >= server_.options.max_streams) {
        res_.result(http::status::service_unavailable);
        res_.set(http::field::content_type, "text/plain");
        res_.body() = "too many streams\n";
      } else {
        begin_stream(stream);
        return;
      }
    }
    res_.keep_alive(req.keep_alive());
    res_.prepare_payload();
    write(res_.keep_alive());
  }

  void write(bool again) {
    phase_ = phase::writing;
    since_ = clock_type::now();
    stream_.expires_after(write_deadline);
    http::async_write(stream_, res_, [self = shared_from_this(), again](beast::error_code ec, size_t) {
      if (self->phase_ == phase::closed) return;
      if (ec || !again || self->server_.closing) {
        self->close();
        return;
      }
      self->read();
    });
  }

  // The frame stream: answered at once (its headers and a first event, never an empty
  // write), then each frame the loop publishes; a reader that falls behind by more than
  // the write deadline is dropped.
  void begin_stream(int scale) {
    phase_ = phase::streaming;
    ++server_.streams;
    marks_ = {};
    marks_.scale = scale;
    if (scale > 1) ++server_.sharp_streams;
    pieces_.clear();
    pieces_.push_back(std::make_shared<const std::string>(
        "HTTP/1.1 200 OK\r\nContent-Type: text/event-stream\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n"
        ": open\n\n"));
    for (auto& p : server_.stream_pieces(marks_)) pieces_.push_back(std::move(p));
    send();
  }

  void send() {
    buffers_.clear();
    for (const auto& p : pieces_) buffers_.emplace_back(p->data(), p->size());
    last_write_ = clock_type::now();
    stream_.expires_after(write_deadline);
    net::async_write(stream_, buffers_, [self = shared_from_this()](beast::error_code ec, size_t) {
      if (self->phase_ == phase::closed) return;
      if (ec || self->server_.closing) {
        self->close();
        return;
      }
      self->pieces_.clear();
      self->next_frame();
    });
  }

  void next_frame() {
    pieces_ = server_.stream_pieces(marks_);
    if (pieces_.empty() && clock_type::now() - last_write_ >= stream_beat) {
      // A comment keeps the connection alive and finds a reader gone.
      pieces_.push_back(std::make_shared<const std::string>(":\n\n"));
    }
    if (!pieces_.empty()) {
      send();
      return;
    }
    wake_.expires_after(stream_poll);
    wake_.async_wait([self = shared_from_this()](beast::error_code) {
      if (self->phase_ != phase::closed && !self->server_.closing) self->next_frame();
    });
  }

  panel_server::impl& server_;
  beast::tcp_stream stream_;
  net::steady_timer wake_;
  std::string address_;
  beast::flat_buffer buffer_{header_limit + payload_limit};
  std::optional<http::request_parser<http::string_body>> parser_;
  http::response<http::string_body> res_;
  phase phase_ = phase::reading;
  clock_type::time_point since_ = clock_type::now();
  // The stream's.
  stream_marks marks_;
  std::vector<std::shared_ptr<const std::string>> pieces_;
  std::vector<net::const_buffer> buffers_;
  clock_type::time_point last_write_{};
};

}  // namespace

void panel_server::impl::accept() {
  acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (closing) return;
    if (!ec) admit(std::move(socket));
    accept();
  });
}

// Connections are capped in all and per client address. At a cap the connection that has
// waited longest for its request, or to hand over its answer, makes room: a crowd of slow,
// silent or non-reading clients cannot keep the page out, it only loses its own oldest.
void panel_server::impl::admit(tcp::socket socket) {
  beast::error_code ec;
  const tcp::endpoint peer = socket.remote_endpoint(ec);
  if (ec) return;
  std::string address = peer.address().to_string();
  size_t all = 0, mine = 0;
  std::shared_ptr<http_session> oldest_any, oldest_mine;
  for (auto it = sessions.begin(); it != sessions.end();) {
    const std::shared_ptr<http_session> s = it->lock();
    if (!s) {
      it = sessions.erase(it);
      continue;
    }
    ++it;
    ++all;
    const bool same = s->address() == address;
    mine += same ? 1 : 0;
    if (!s->idle()) continue;
    if (!oldest_any || s->since() < oldest_any->since()) oldest_any = s;
    if (same && (!oldest_mine || s->since() < oldest_mine->since())) oldest_mine = s;
  }
  if (mine >= options.max_per_address || all >= options.max_connections) {
    const std::shared_ptr<http_session> room = mine >= options.max_per_address ? oldest_mine : oldest_any;
    if (!room) return;  // every one of them a stream: this one is let go
    room->close();
  }
  auto s = std::make_shared<http_session>(*this, std::move(socket), std::move(address));
  sessions.push_back(s);
  s->start();
}

void panel_server::impl::close_all() {
  closing = true;
  beast::error_code ec;
  acceptor.close(ec);
  for (const auto& w : sessions)
    if (const auto s = w.lock()) s->close();
  sessions.clear();
}

// Why a request may not go on ("" if it may): it must name this server (a page of another
// name, rebound to this address, cannot read it), and anything that changes the panel must
// come from the page itself, with this run's token.
std::string panel_server::impl::check(const http::request<http::string_body>& req, std::string_view query) const {
  const std::string host_name = lower(req[http::field::host]);
  if (!host_names.empty() && std::find(host_names.begin(), host_names.end(), host_name) == host_names.end())
    return "not this server";
  const bool command = req.method() == http::verb::post;
  if (command || token_everywhere) {
    std::string_view given = req[token_header];
    form_fields q;
    if (given.empty() && !command && decode_form(query, q)) given = field(q, "token");
    if (!same_secret(given, page_token)) return "no token";
  }
  if (command) {
    // A browser says where a request comes from: only the page's own origin may command.
    const auto origin = req.find(http::field::origin);
    if (origin != req.end() && lower(origin->value()) != "http://" + host_name) return "not the page's origin";
    const auto site = req.find("Sec-Fetch-Site");
    if (site != req.end() && site->value() != "same-origin" && site->value() != "none") return "not the page's origin";
  }
  return {};
}

void panel_server::impl::enqueue(page_command c, http::response<http::string_body>& res) {
  res.set(http::field::content_type, "text/plain");
  if (!queue.push(std::move(c))) {
    ++refused;
    res.result(http::status::service_unavailable);
    res.body() = "busy\n";
    return;
  }
  res.body() = "ok\n";
}

void panel_server::impl::answer(const http::request<http::string_body>& req, http::response<http::string_body>& res,
                                int& stream) {
  const std::string_view target = req.target();
  const size_t q = target.find('?');
  const std::string_view path = target.substr(0, q);
  const std::string_view query = q == std::string_view::npos ? std::string_view() : target.substr(q + 1);
  const auto plain = [&res](http::status status, std::string text) {
    res.result(status);
    res.set(http::field::content_type, "text/plain");
    res.body() = std::move(text);
  };
  const auto json = [&res](std::string body) {
    res.set(http::field::content_type, "application/json");
    res.set(http::field::cache_control, "no-store");
    res.body() = std::move(body);
  };
  if (const std::string why = check(req, query); !why.empty()) {
    plain(http::status::forbidden, why + "\n");
    return;
  }
  if (req.method() == http::verb::get) {
    for (const served_asset& a : served_assets()) {
      if (path != a.path) continue;
      res.set(http::field::content_type, a.type);
      res.set(http::field::cache_control, "no-store");
      res.body() = path == "/" ? index_page : std::string(a.body);
      return;
    }
    if (path == "/layout") return json(layout);
    if (path == "/state") {
      std::shared_ptr<const std::string> s;
      {
        std::lock_guard lock(frame_mutex);
        s = state;
      }
      return json(s ? *s : std::string("{}"));
    }
    if (path == "/events") {
      // ?scale=2: the pictures drawn at twice the size, for a zoomed page or a fine screen.
      form_fields asked;
      stream = decode_form(query, asked) && field(asked, "scale") == "2" ? 2 : 1;
      return;
    }
    // The sound pack's files, as the module names them (relative to the library's folder).
    if (path.size() > 7 && path.substr(0, 7) == "/sound/") {
      std::string relative;
      form_fields parts;
      const std::string encoded(path.substr(7));
      // Escapes decoded as a form's are, a '+' kept as it is.
      std::string plus_kept;
      for (const char c : encoded) plus_kept += c == '+' ? std::string("%2B") : std::string(1, c);
      if (decode_form("p=" + plus_kept, parts) && parts.size() == 1) relative = parts[0].second;
      const std::filesystem::path file = sound_file(sound_root, relative);
      std::ifstream in(file, std::ios::binary);
      if (!file.empty() && in) {
        res.set(http::field::content_type, "audio/wav");
        res.set(http::field::cache_control, "private, max-age=3600");
        res.body().assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return;
      }
      plain(http::status::not_found, "not found\n");
      return;
    }
    // The latest picture of a window, as the streams last sent it.
    if (path.size() > 13 && path.substr(0, 9) == "/picture/" && path.substr(path.size() - 4) == ".png") {
      int index = 0;
      std::shared_ptr<const std::vector<uint8_t>> png;
      const std::string_view digits = path.substr(9, path.size() - 13);
      if (digits.size() <= 3 &&
          std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
          parse_int(digits, 0, 999, index)) {
        published_window w;
        {
          std::lock_guard lock(frame_mutex);
          if (static_cast<size_t>(index) < sets[0].windows.size()) w = sets[0].windows[static_cast<size_t>(index)];
        }
        if (w.img) {
          png = whole_picture(0, static_cast<size_t>(index), w).first;
          if (!png) {
            // Made at the frame loop's next picture, a frame time away.
            res.set(http::field::retry_after, "1");
            plain(http::status::service_unavailable, "the picture is being made: ask again\n");
            return;
          }
        }
      }
      if (png) {
        res.set(http::field::content_type, "image/png");
        res.set(http::field::cache_control, "no-store");
        res.body().assign(reinterpret_cast<const char*>(png->data()), png->size());
        return;
      }
    }
    plain(http::status::not_found, "not found\n");
    return;
  }
  if (req.method() != http::verb::post) {
    plain(http::status::not_found, "not found\n");
    return;
  }
  form_fields f;
  if (!decode_form(req.body(), f)) {
    plain(http::status::bad_request, "not a form\n");
    return;
  }
  page_command c;
  if (path == "/mouse") {
    c.kind = page_command::mouse;
    const std::string& action = field(f, "action");
    int window = 0, x = 0, y = 0;
    if (!parse_int(field(f, "window"), 0, 999, window) || !parse_int(field(f, "x"), -10000, 10000, x) ||
        !parse_int(field(f, "y"), -10000, 10000, y) || (action != "down" && action != "move" && action != "up")) {
      plain(http::status::bad_request, "not a click\n");
      return;
    }
    c.action = action == "down" ? page_command::down : action == "move" ? page_command::move : page_command::up;
    c.window = window;
    c.x = x;
    c.y = y;
    c.right = field(f, "button") == "right";
  } else if (path == "/setting") {
    c.text = field(f, "line");
    if (const std::string why = setting_refusal(c.text); !why.empty()) {
      plain(http::status::bad_request, why + "\n");
      return;
    }
  } else if (path == "/speed") {
    const std::string& v = field(f, "value");
    int index = 0;
    if (v == "step") {
      c.kind = page_command::step;
    } else if (parse_int(v, 0, 8, index) &&
               std::find(std::begin(speeds), std::end(speeds), static_cast<double>(index)) != std::end(speeds)) {
      c.kind = page_command::speed;
      c.value = index;
    } else {
      plain(http::status::bad_request, "not a speed\n");
      return;
    }
  } else if (path == "/key") {
    c.kind = page_command::key;
    c.text = field(f, "key");
    const std::string& pressed = field(f, "state");
    if (!is_sim_key(c.text) || (pressed != "down" && pressed != "up")) {
      plain(http::status::bad_request, "not a key\n");
      return;
    }
    c.action = pressed == "down" ? page_command::down : page_command::up;
  } else if (path == "/controls") {
    // The pilot's column, wheel and rudder pedals, each -1 .. 1, from the page's yoke.
    c.kind = page_command::controls;
    const char* names[3] = {"column", "wheel", "rudder"};
    for (int i = 0; i < 3; ++i) {
      const std::string& v = field(f, names[i]);
      char* end = nullptr;
      const double x = v.size() <= 16 ? std::strtod(v.c_str(), &end) : 0.0;
      if (v.empty() || v.size() > 16 || end != v.c_str() + v.size() || !(x >= -1.0 && x <= 1.0)) {
        plain(http::status::bad_request, "not a control position\n");
        return;
      }
      c.pilot[i] = x;
    }
  } else if (path == "/watch") {
    c.kind = page_command::watch;
    std::istringstream names(field(f, "names"));
    for (std::string n; names >> n && c.names.size() < watch_limit;) {
      if (n.size() <= name_limit) c.names.push_back(n);
    }
  } else if (path == "/scenario") {
    c.kind = page_command::scenario;
    c.text = field(f, "name");
    // Only the files listed at start: the name never reaches the file system itself.
    if (std::find(scenario_names.begin(), scenario_names.end(), c.text) == scenario_names.end()) {
      plain(http::status::not_found, "no such scenario\n");
      return;
    }
  } else {
    plain(http::status::not_found, "not found\n");
    return;
  }
  enqueue(std::move(c), res);
}

// What a stream has not yet sent of the last published frame: windows whose pictures
// changed, the state and new log lines. Empty while nothing new is published.
std::vector<std::shared_ptr<const std::string>> panel_server::impl::stream_pieces(stream_marks& marks) {
  std::vector<std::shared_ptr<const std::string>> out;
  std::vector<published_window> frame;
  std::shared_ptr<const std::string> now_state;
  const int set = std::clamp(marks.scale, 1, picture_scales) - 1;
  long& seen_generation = marks.generation;
  std::vector<long>& versions = marks.versions;
  {
    std::lock_guard lock(frame_mutex);
    if (generation == seen_generation || !state) return out;
    seen_generation = generation;
    frame = sets[set].windows;
    now_state = state;
  }
  versions.resize(frame.size(), 0);
  // A stream that needs a whole picture not yet encoded gets nothing of this frame: it asks
  // for it and takes the next, whole pictures and state together.
  bool waiting = false;
  for (size_t i = 0; i < frame.size(); ++i) {
    if (frame[i].version == versions[i] || !frame[i].img) continue;
    if (!(frame[i].patch && versions[i] == frame[i].version - 1) && !whole_picture(set, i, frame[i]).second)
      waiting = true;
  }
  if (waiting) {
    std::lock_guard lock(frame_mutex);
    seen_generation = -1;  // looked at again when the next frame comes
    return out;
  }
  for (size_t i = 0; i < frame.size(); ++i) {
    if (frame[i].version == versions[i] || !frame[i].img) continue;
    const std::string head = "{\"w\":" + std::to_string(i) + ",\"v\":" + std::to_string(frame[i].version) + ",";
    if (frame[i].patch && versions[i] == frame[i].version - 1) {
      out.push_back(std::make_shared<const std::string>("event: patch\ndata: " + head));
      out.push_back(frame[i].patch);
      out.push_back(std::make_shared<const std::string>("}\n\n"));
    } else {
      out.push_back(std::make_shared<const std::string>("event: window\ndata: " + head + "\"png\":\""));
      out.push_back(frame[i].base64);
      out.push_back(std::make_shared<const std::string>("\"}\n\n"));
    }
    versions[i] = frame[i].version;
  }
  std::string tail = "event: state\ndata: " + *now_state + "\n\n" + sounds.since(marks.sound);
  const std::vector<std::string> lines = book.since(marks.log);
  if (!lines.empty()) {
    tail += "event: log\ndata: [";
    for (size_t i = 0; i < lines.size(); ++i) tail += (i ? "," : "") + json_string(lines[i]);
    tail += "]\n\n";
  }
  out.push_back(std::make_shared<const std::string>(std::move(tail)));
  return out;
}

std::pair<std::shared_ptr<const std::vector<uint8_t>>, std::shared_ptr<const std::string>>
panel_server::impl::whole_picture(int set, size_t i, const published_window& w) {
  if (w.png && w.base64) return {w.png, w.base64};
  // Encoded by the frame loop at its next picture: this thread serves everyone.
  std::lock_guard lock(frame_mutex);
  std::vector<uint8_t>& wanted = sets[set].whole_wanted;
  if (wanted.size() <= i) wanted.resize(i + 1, 0);
  wanted[i] = 1;
  return {};
}

// The sound library's calls since the last look, as the pages must hear them; the log is
// then let go (its counts, which expectations read, stay). A stop or free is passed on
// only for a sound started since: the module stops some sounds every frame.
void panel_server::impl::take_sounds() {
  for (const cvsound::call& c : cvsound::calls()) {
    // The module asks whether sounds play every frame: only what changes what is heard is said.
    const bool said = (c.what == cvsound::op::load && c.result != 0) || (c.what == cvsound::op::play && c.started) ||
                      ((c.what == cvsound::op::stop || c.what == cvsound::op::free) && heard.count(c.handle) != 0) ||
                      c.what == cvsound::op::load;
    if (!said) continue;
    std::string file(c.path);
    std::replace(file.begin(), file.end(), '\\', '/');
    const std::string head = std::to_string(c.handle) + "," + json_string(file);
    switch (c.what) {
      case cvsound::op::load:
        // A load into a handle variable whose sound is live frees that sound first, silently
        // (another gauge's install): it is heard no more.
        for (auto it = heard.begin(); it != heard.end();) {
          if (it->first != c.handle && it->second == file && !cvsound::playing(cvsound::file_name(file))) {
            sounds.add("[\"stop\"," + std::to_string(it->first) + "," + json_string(file) + "]", file, it->first,
                       sound_book::silent);
            it = heard.erase(it);
          } else {
            ++it;
          }
        }
        if (c.result != 0) sounds.add("[\"load\"," + head + "]", file, c.handle, sound_book::loaded);
        break;
      case cvsound::op::play:
        heard[c.handle] = file;
        sounds.add("[\"play\"," + head + "," + (c.mode == 1 ? "1" : "0") + "]", file, c.handle,
                   c.mode == 1 ? sound_book::looping : sound_book::silent);
        break;
      case cvsound::op::stop:
      case cvsound::op::free:
        heard.erase(c.handle);
        sounds.add("[\"stop\"," + head + "]", file, c.handle, sound_book::silent);
        break;
      case cvsound::op::is_playing: break;
    }
  }
  cvsound::drain_calls();
}

void panel_server::impl::mouse(const page_command& c) {
  if (c.window < 0 || static_cast<size_t>(c.window) >= h.panel().windows.size()) return;
  if (c.action == page_command::down) {
    held.down = false;  // a release the page never sent
    // The topmost gauge under the point: the last placed.
    for (auto p = placed.rbegin(); p != placed.rend(); ++p) {
      if (p->window != c.window || c.x < p->x || c.y < p->y || c.x >= p->x + p->w || c.y >= p->y + p->h) continue;
      held = {true, c.right, p->name, static_cast<int>((c.x - p->x) * p->sx), static_cast<int>((c.y - p->y) * p->sy),
              0};
      h.click(held.gauge, held.x, held.y, c.right ? mouse_right_single : mouse_left_single);
      live->observe();
      return;
    }
    return;
  }
  if (!held.down) return;
  for (const placed_gauge& p : placed) {
    if (p.name != held.gauge || p.window != c.window) continue;
    held.x = static_cast<int>((c.x - p.x) * p.sx);
    held.y = static_cast<int>((c.y - p.y) * p.sy);
    break;
  }
  if (c.action == page_command::move) {
    if (!held.right) h.click(held.gauge, held.x, held.y, mouse_left_drag);
  } else {
    h.click(held.gauge, held.x, held.y, held.right ? mouse_right_release : mouse_left_release);
    held.down = false;
  }
  live->observe();
}

void panel_server::impl::carry_out(page_command& c) {
  ++commands;
  switch (c.kind) {
    case page_command::mouse: mouse(c); break;
    case page_command::line: {
      for (const std::string& e : run_scenario_lines(*live, c.text, "page", live_options)) log_stream << e << '\n';
      live->observe();
      break;
    }
    case page_command::speed: speed = c.value; break;
    case page_command::step: ++steps_wanted; break;
    case page_command::watch: watch = std::move(c.names); break;
    case page_command::scenario: run_scenario(c.text); break;
    case page_command::key:
      press_sim_key(h, c.text, c.action == page_command::down);
      live->observe();
      break;
    case page_command::controls:
      h.aircraft().set_column(c.pilot[0]);
      h.aircraft().set_wheel(c.pilot[1]);
      h.aircraft().set_rudder(c.pilot[2]);
      break;
  }
}

void panel_server::impl::run_scenario(const std::string& name) {
  const std::string path = (std::filesystem::path(options.scenario_dir) / name).string();
  held.down = false;
  live.reset();
  // A scenario starts from the aircraft as loaded, as it does in corvane-host.
  h.reset();
  heard.clear();
  sounds.reset();
  for (const auto& [title, visible] : loaded_windows) h.set_window_visible(title, visible);
  flying = true;
  scenario_said = "{\"name\":" + json_string(name) + ",\"running\":true}";
  log_stream << "scenario " << name << '\n';
  scenario_options o = live_options;
  o.output_folder = options.output_dir;
  o.stop = &stopping;  // the server's stop ends the flight at its next frame
  const scenario_result r = run_scenario_file(h, path, o);
  flying = false;
  scenario_said = "{\"name\":" + json_string(name) + ",\"running\":false" + (r.stopped ? ",\"stopped\":true" : "") +
                  ",\"status\":" + std::to_string(r.status) + ",\"passed\":" + std::to_string(r.passed) +
                  ",\"failed\":" + std::to_string(r.failed) + "}";
  live_result = {};
  live = std::make_unique<scenario_run>(h, live_options, live_result);
}

void panel_server::impl::take_during_flight() {
  for (const page_command& c : queue.take()) {
    if (c.kind == page_command::speed) {
      speed = c.value;
    } else if (c.kind == page_command::step) {
      ++steps_wanted;
    } else if (c.kind != page_command::mouse || c.action == page_command::down) {
      log_stream << "(ignored while a scenario flies)\n";
    }
  }
}

// A scenario flies at the page's time rate, so that its user sees it fly; paused, it waits
// for a step or another rate.
void panel_server::impl::pace_flight() {
  while (speed <= 0.0 && !stopping) {
    if (steps_wanted > 0) {
      --steps_wanted;
      flight_next = clock_type::now();
      return;
    }
    std::this_thread::sleep_for(frame_period / 2);
    take_during_flight();
    if (clock_type::now() - last_publish >= frame_period) publish(clock_type::now() + frame_period / 2);
  }
  const auto now = clock_type::now();
  if (now > flight_next + std::chrono::seconds(1)) flight_next = now;  // the first frame, or fallen far behind
  flight_next += std::chrono::duration_cast<clock_type::duration>(frame_period / speed);
  std::this_thread::sleep_until(flight_next);
}

// Whether the area the held button went down on asks to be called again while held.
bool panel_server::impl::repeats() const {
  for (const mouse_rect* r : h.mouse_areas(held.gauge)) {
    const pixbox& b = r->relative_box;
    if (held.x < b.x || held.y < b.y || held.x >= b.x + b.size_x || held.y >= b.y + b.size_y) continue;
    // Areas that take no left press are passed over; the first one under the point that does
    // decides. The point follows the drag, so leaving a repeating area stops the repeats.
    if ((r->mouse_flags & mouse_left_single) != 0) return (r->mouse_flags & mouse_down_repeat) != 0;
  }
  return false;
}

void panel_server::impl::advance(long n) {
  for (long i = 0; i < n; ++i) {
    live->run_frames(1);
    ++frames;
    take_sounds();
    // A held button repeats where its area asks for it.
    if (held.down && !held.right && ++held.frames > repeat_delay_frames && repeats())
      h.click(held.gauge, held.x, held.y, mouse_down_repeat | mouse_left_single);
  }
}

std::string panel_server::impl::state_json() const {
  std::string s = "{\"frame\":" + std::to_string(h.frame()) + ",\"speed\":" + json_number(speed) + ",\"open\":[";
  for (size_t i = 0; i < h.panel().windows.size(); ++i)
    s += std::string(i ? "," : "") + (h.panel().windows[i].visible ? "1" : "0");
  s += "],\"watch\":[";
  for (size_t i = 0; i < watch.size(); ++i) {
    std::string value = "null";
    if (h.has_var(watch[i])) {
      value = json_number(h.var_value(watch[i]));
    } else if (const auto token = token_named(watch[i])) {
      value = json_number(h.get(*token));
    }
    s += (i ? "," : "") + std::string("[") + json_string(watch[i]) + "," + value + "]";
  }
  const cvair::aircraft& plane = h.aircraft();
  s += "],\"pilot\":[" + json_number(plane.column()) + "," + json_number(plane.wheel()) + "," +
       json_number(plane.rudder()) + "]";
  s += ",\"scenario\":" + scenario_said + ",\"refused\":" + std::to_string(refused.load()) + "}";
  return s;
}

// Draws the open windows, starting where the last call stopped, until `deadline` (the
// next frame's time) once one is drawn: a slow renderer makes pictures rarer, never the
// module's frames late.
void panel_server::impl::publish(clock_type::time_point deadline) {
  last_publish = clock_type::now();
  const size_t n = h.panel().windows.size();
  // The 2x pictures only while a page reads them: they cost four times the 1x.
  const int scales = sharp_streams.load() > 0 ? picture_scales : 1;
  for (picture_set& p : sets) p.last_images.resize(n);
  drawn_since_sweep.resize(n);
  struct change {
    int set;
    size_t window;
    std::shared_ptr<const cvraster::image> img;
    std::shared_ptr<const std::string> patch;
  };
  std::vector<change> changed;
  bool drawn = false, stopped = false;
  const size_t first = n > 0 ? next_window % n : 0;
  // Each window at each scale is a step of its own: a 2x picture is dear, and the next
  // frame's time is looked at before every step but the first.
  for (size_t k = 0; k < n && !stopped; ++k) {
    const size_t i = (first + k) % n;
    if (!h.panel().windows[i].visible) continue;
    for (int set = k == 0 ? std::min(next_set, scales - 1) : 0; set < scales; ++set) {
      if (drawn && clock_type::now() >= deadline) {
        next_window = i;
        next_set = set;
        stopped = true;
        break;
      }
      // A 2x picture waits for a publish with time for it (its window's last cost), unless
      // none has been drawn for a while: dear pictures must not make the frames late.
      const auto began = clock_type::now();
      step_cost.resize(n);
      if (set > 0) {
        // Not drawn at 2x yet: four times its 1x picture.
        const clock_type::duration cost = step_cost[i][1].count() > 0 ? step_cost[i][1] : 4 * step_cost[i][0];
        // Drawn late at most a quarter of the time, however dear.
        const clock_type::duration patience = std::max<clock_type::duration>(sharp_patience, 4 * cost);
        if (began + cost > deadline && began - sharp_last < patience) continue;
        sharp_last = began;
      }
      drawn = true;
      if (set == 0) drawn_since_sweep[i] = true;
      picture_set& p = sets[set];
      cvraster::image img = render_window(h, static_cast<int>(i), bitmaps, &p.cache, set + 1);
      const bool same_size = img.w == p.last_images[i].w && img.h == p.last_images[i].h;
      box dirty;
      if (same_size && !changed_box(p.last_images[i], img, dirty)) {
        step_cost[i][set > 0 ? 1 : 0] = clock_type::now() - began;
        continue;
      }
      std::shared_ptr<const std::string> patch;
      if (same_size) {
        patch = std::make_shared<const std::string>("\"x\":" + std::to_string(dirty.x) + ",\"y\":" +
                                                    std::to_string(dirty.y) + ",\"png\":\"" +
                                                    base64(cvraster::encode_png(crop(img, dirty), 1)) + "\"");
      }
      p.last_images[i] = img;
      changed.push_back({set, i, std::make_shared<const cvraster::image>(std::move(img)), std::move(patch)});
      step_cost[i][set > 0 ? 1 : 0] = clock_type::now() - began;
    }
  }
  if (!stopped) next_set = 0;
  auto now_state = std::make_shared<const std::string>(state_json());
  struct ready_window {
    int set;
    size_t window;
    published_window w;
  };
  std::vector<ready_window> ready;
  for (change& c : changed) {
    published_window w;
    w.img = std::move(c.img);
    w.patch = std::move(c.patch);
    ready.push_back({c.set, c.window, std::move(w)});
  }
  // Whole pictures somebody asked for: of the new picture where the window changed now,
  // else of the one published.
  std::vector<ready_window> wholes;
  {
    std::lock_guard lock(frame_mutex);
    for (int set = 0; set < picture_scales; ++set) {
      picture_set& p = sets[set];
      for (size_t i = 0; i < p.whole_wanted.size() && i < p.windows.size(); ++i) {
        if (p.whole_wanted[i] == 0) continue;
        const auto now = std::find_if(ready.begin(), ready.end(),
                                      [&](const ready_window& r) { return r.set == set && r.window == i; });
        if (now != ready.end()) {
          now->w.png = std::make_shared<const std::vector<uint8_t>>();  // marked: encoded below
        } else if (p.windows[i].img && !p.windows[i].base64) {
          published_window w;
          w.img = p.windows[i].img;
          wholes.push_back({set, i, std::move(w)});
        }
      }
      p.whole_wanted.clear();
    }
  }
  const auto encode = [](published_window& w) {
    auto png = std::make_shared<const std::vector<uint8_t>>(cvraster::encode_png(*w.img, 1));
    w.base64 = std::make_shared<const std::string>(base64(*png));
    w.png = std::move(png);
  };
  // Whole pictures too are made until the next frame's time, at least one, in turn; the
  // rest are asked for again at the next picture.
  std::vector<ready_window*> jobs;
  for (ready_window& r : ready)
    if (r.w.png) jobs.push_back(&r);
  for (ready_window& r : wholes) jobs.push_back(&r);
  std::vector<ready_window*> later;
  const size_t turn = jobs.empty() ? 0 : encode_turn++ % jobs.size();
  for (size_t j = 0; j < jobs.size(); ++j) {
    ready_window& r = *jobs[(turn + j) % jobs.size()];
    if (j > 0 && clock_type::now() >= deadline) {
      r.w.png.reset();
      later.push_back(&r);
      continue;
    }
    encode(r.w);
  }
  {
    std::lock_guard lock(frame_mutex);
    for (const ready_window* r : later) {
      std::vector<uint8_t>& wanted = sets[r->set].whole_wanted;
      if (wanted.size() <= r->window) wanted.resize(r->window + 1, 0);
      wanted[r->window] = 1;
    }
    for (picture_set& p : sets) p.windows.resize(n);
    for (ready_window& r : wholes) {
      published_window& now = sets[r.set].windows[r.window];
      if (!r.w.png || now.img != r.w.img) continue;
      now.png = std::move(r.w.png);
      now.base64 = std::move(r.w.base64);
    }
    for (ready_window& r : ready) {
      published_window& now = sets[r.set].windows[r.window];
      r.w.version = now.version + 1;
      now = std::move(r.w);
    }
    state = std::move(now_state);
    ++generation;
  }
  ++published;
  // A whole panel: every open window drawn afresh, over as many frames as that took.
  bool whole = true;
  for (size_t i = 0; i < n; ++i) whole = whole && (!h.panel().windows[i].visible || drawn_since_sweep[i]);
  if (whole) {
    ++whole_panels;
    drawn_since_sweep.assign(n, false);
  }
}

panel_server::panel_server(host& h, const bitmap_store& bitmaps, serve_options options)
    : impl_(std::make_unique<impl>(h, bitmaps, std::move(options))) {
  impl& s = *impl_;
  s.live_options.log = &s.log_stream;
  s.live_options.errors = &s.log_stream;
  s.live_options.output_folder = s.options.output_dir;
  s.live_options.stop = &s.stopping;  // a long setting line (`run 10m`) ends with the server too
  std::error_code ec;
  if (!s.options.scenario_dir.empty()) {
    for (const auto& entry : std::filesystem::directory_iterator(s.options.scenario_dir, ec)) {
      if (entry.path().extension() == ".scn") s.scenario_names.push_back(entry.path().filename().string());
    }
    std::sort(s.scenario_names.begin(), s.scenario_names.end());
  }
  // While a scenario flies, the page still sees it, at most a picture per frame time;
  // what the page asks meanwhile is set aside.
  // The host keeps its hooks; this one goes quiet when the server does.
  h.on_frame_end([alive = s.alive](long) {
    if (*alive == nullptr || !(*alive)->flying) return;
    impl& me = **alive;
    ++me.frames;
    me.take_sounds();
    me.take_during_flight();
    if (clock_type::now() - me.last_publish >= frame_period) me.publish(clock_type::now() + frame_period / 2);
    me.pace_flight();
  });
  for (const panel_window& w : h.panel().windows) s.loaded_windows.emplace_back(w.title, w.visible);
  s.sound_root = cvsound::root();
  s.build_layout();
}

// Nulling the shared cell last makes the hook left in the host return at once from then on. run()
// must have returned before this, since it works on the same object.
panel_server::~panel_server() {
  stop();
  if (impl_->http_thread.joinable()) impl_->http_thread.join();
  *impl_->alive = nullptr;
}

bool panel_server::bind(std::string& error) {
  impl& s = *impl_;
  error = "cannot listen on " + s.options.address + ":" + std::to_string(s.options.port);
  unsigned char secret[16];
  if (RAND_bytes(secret, sizeof secret) != 1) {
    error = "no random numbers for the page's token";
    return false;
  }
  s.page_token.clear();
  for (const unsigned char b : secret) {
    static constexpr char digits[] = "0123456789abcdef";
    s.page_token += digits[b >> 4];
    s.page_token += digits[b & 15];
  }
  beast::error_code ec;
  const net::ip::address address =
      net::ip::make_address(s.options.address == "localhost" ? "127.0.0.1" : s.options.address, ec);
  if (ec || s.options.port < 0 || s.options.port > 65535) return false;
  const tcp::endpoint at(address, static_cast<unsigned short>(s.options.port));
  s.acceptor.open(at.protocol(), ec);
  if (!ec) s.acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) s.acceptor.bind(at, ec);
  if (!ec) s.acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    error += ": " + ec.message();
    beast::error_code ignored;
    s.acceptor.close(ignored);
    return false;
  }
  port_ = s.acceptor.local_endpoint().port();
  // The names this server answers to. Beyond loopback the token guards every request,
  // and a wildcard address has names nobody here can list.
  const std::string port = ":" + std::to_string(port_);
  s.host_names.clear();
  s.token_everywhere = !address.is_loopback();
  const auto add = [&](const std::string& name) {
    s.host_names.push_back(name + port);
    if (port_ == 80) s.host_names.push_back(name);
  };
  if (address.is_loopback()) {
    add("localhost");
    add("127.0.0.1");
    add("[::1]");
  }
  if (!address.is_unspecified()) add(address.is_v6() ? "[" + lower(address.to_string()) + "]" : address.to_string());
  const std::string shown = address.is_v6() ? "[" + address.to_string() + "]" : address.to_string();
  url_ = "http://" + shown + port + "/" + (s.token_everywhere ? "?token=" + s.page_token : "");
  s.index_page = served_assets().front().body;
  for (size_t at_token; (at_token = s.index_page.find("{{token}}")) != std::string::npos;)
    s.index_page.replace(at_token, 9, s.page_token);
  error.clear();
  return true;
}

const std::string& panel_server::token() const { return impl_->page_token; }

void panel_server::run() {
  impl& s = *impl_;
  s.accept();
  s.http_thread = std::thread([&s] {
    for (;;) {
      try {
        s.io.run();
        return;
      } catch (const std::exception& e) {
        s.book.add(std::string("http: ") + e.what());
      }
    }
  });
  s.live = std::make_unique<scenario_run>(s.h, s.live_options, s.live_result);
  s.h.start();
  s.advance(1);
  s.publish(clock_type::time_point::max());
  // The module's frames keep the clock (times the speed); pictures follow as often as
  // drawing them allows, at most one a frame time, so a slow renderer drops pictures,
  // never simulated time.
  auto next = clock_type::now();
  double speed = s.speed;
  while (!s.stopping) {
    for (page_command& c : s.queue.take()) {
      if (s.stopping) break;
      s.carry_out(c);
    }
    auto now = clock_type::now();
    if (s.speed != speed || now > next + std::chrono::seconds(1)) next = now;  // a new pace, or fallen far behind
    speed = s.speed;
    if (speed > 0.0) {
      const auto period = std::chrono::duration_cast<clock_type::duration>(frame_period / speed);
      for (int n = 0; n < frames_per_second && clock_type::now() >= next; ++n) {
        s.advance(1);
        next += period;
      }
    } else {
      s.advance(std::exchange(s.steps_wanted, 0));
      next = now + frame_period;
    }
    now = clock_type::now();
    if (now - s.last_publish >= frame_period * 9 / 10) s.publish(next);
    std::this_thread::sleep_until(std::min(next, s.last_publish + frame_period));
  }
  // Every connection closed at once, what they were doing abandoned.
  net::post(s.io, [&s] {
    s.close_all();
    s.io.stop();
  });
  if (s.http_thread.joinable()) s.http_thread.join();
  s.live.reset();
}

void panel_server::stop() { impl_->stopping = true; }

// Each counter is read on its own, so the numbers may come from slightly different moments while
// the loop runs.
serve_counts panel_server::counts() const {
  return {impl_->frames.load(), impl_->published.load(), impl_->whole_panels.load(), impl_->commands.load(),
          impl_->refused.load()};
}

}  // namespace cvhost
