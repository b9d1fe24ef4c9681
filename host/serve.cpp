/*
 * Runs an instrument panel one frame at a time on the thread in run() and shows it to browsers
 * over HTTP. Request handlers, on the server's own threads, check what the page sends and push it
 * on a bounded queue; the loop empties the queue, carries out the commands, advances the host and
 * publishes. Publishing renders open windows, encodes the changed ones and swaps them in under
 * frame_mutex, which wakes the event streams. Handlers never touch the host itself. The layout and
 * the scenario list are built before listening starts and then only read, so bind() must come
 * before run().
 */
#include "host/serve.h"

#include <httplib.h>
#include <openssl/evp.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <thread>
#include <utility>

#include "host/host_names.h"
#include "host/scenario.h"
#include "tools/art/raster.h"

namespace cvhost {

namespace {

using namespace cv::abi;
using clock_type = std::chrono::steady_clock;

// Integer division drops the fraction: 18 frames per second would give 55555 microseconds.
constexpr auto frame_period = std::chrono::microseconds(1000000 / frames_per_second);
constexpr size_t payload_limit = 16 * 1024;
constexpr size_t log_lines_kept = 2000;
constexpr size_t watch_limit = 8;
constexpr size_t name_limit = 64;
constexpr size_t tooltip_limit = 256;
constexpr int repeat_delay_frames = 6;  // a held button repeats after a third of a second
constexpr double speeds[] = {0.0, 1.0, 2.0, 4.0, 8.0};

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
  // Four characters for each group of three bytes begun, plus one for the terminator
  // EVP_EncodeBlock writes. Five bytes reserve 4 * 2 + 1 = 9; the call returns 8, and the resize
  // below cuts the terminator off.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes.data(), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(std::max(n, 0)));
  return out;
}

// What the page asks the frame loop to do.
struct page_command {
  // The kind decides which fields count: mouse uses action, window, x, y and right; speed uses
  // value; watch uses names; line and scenario use text. The default is line, which the setting
  // route relies on.
  enum kind_t { mouse, line, speed, step, watch, scenario } kind = line;
  enum action_t { down, move, up } action = down;
  int window = 0, x = 0, y = 0;
  bool right = false;
  double value = 0.0;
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

// The pictures are immutable and shared, so a reader copies the pointers under the lock and sends
// the bytes after it, even if the loop has replaced them meanwhile. Version 0 with null pointers
// means not drawn yet.
struct published_window {
  long version = 0;
  std::shared_ptr<const std::vector<uint8_t>> png;
  std::shared_ptr<const std::string> base64;
};

// Where a placed gauge sits on its window, and its own pixels per window pixel.
struct placed_gauge {
  std::string name;
  int window = -1;
  int x = 0, y = 0, w = 0, h = 0;
  double sx = 1.0, sy = 1.0;
};

// The scenario commands the side form may send: none of them reaches a file.
constexpr const char* setting_commands[] = {"set", "var", "bcd", "window", "title", "atmosphere", "clock", "seed"};

// The whole first word must match, so "settle" does not pass as "set", and a leading space leaves
// an empty word that fails. Line breaks are refused because only the first word of the text is
// checked.
bool allowed_setting(const std::string& line) {
  if (line.empty() || line.size() > 256 || line.find_first_of("\r\n") != std::string::npos) return false;
  const std::string first = line.substr(0, line.find(' '));
  return std::any_of(std::begin(setting_commands), std::end(setting_commands),
                     [&](const char* c) { return first == c; });
}

// Takes a decimal number that fills the text to its end and lies within lo and hi, both included.
// On failure out keeps its old value. Trailing characters such as in "12px" are refused.
bool parse_int(const std::string& text, int lo, int hi, int& out) {
  if (text.empty() || text.size() > 12) return false;
  char* end = nullptr;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (end == nullptr || *end != '\0' || v < lo || v > hi) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace

struct panel_server::impl {
  // The capacity is read from the member options, not from opts, which has been moved from by
  // then. This needs options to stay declared before queue.
  impl(host& target, const bitmap_store& store, serve_options opts)
      : h(target), bitmaps(store), options(std::move(opts)), queue(options.queue_capacity) {}

  host& h;
  const bitmap_store& bitmaps;
  serve_options options;
  httplib::Server http;
  std::thread http_thread;
  std::atomic<bool> stopping{false};
  command_queue queue;
  log_book book;
  // Buffer refers to book and log_stream to buffer, so these three must keep their order of
  // declaration.
  log_buffer buffer{book};
  std::ostream log_stream{&buffer};

  // Handed from the frame loop to the streams.
  std::mutex frame_mutex;
  std::condition_variable frame_ready;
  // Goes up by one with each publish. A stream compares it with the last value it sent to tell
  // news from a timeout.
  long generation = 0;
  std::vector<published_window> windows;
  std::shared_ptr<const std::string> state;
  std::atomic<size_t> streams{0};
  std::string layout;  // written before the server starts, then only read
  std::vector<std::string> scenario_names;

  std::atomic<long> frames{0}, published{0}, whole_panels{0}, commands{0}, refused{0};
  // A cell shared with the frame-end hook, which the host may keep longer than this object lives.
  // The destructor sets it to null.
  std::shared_ptr<impl*> alive = std::make_shared<impl*>(this);

  // The frame loop's own.
  std::vector<placed_gauge> placed;
  // Titles and visibility as they were at construction, put back before a scenario flies.
  std::vector<std::pair<std::string, bool>> loaded_windows;
  std::vector<cvraster::image> last_images;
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
  void routes();
  bool enqueue(page_command c, httplib::Response& res);
  void carry_out(page_command& c);
  void mouse(const page_command& c);
  void run_scenario(const std::string& name);
  void advance(long n);
  bool repeats() const;
  void publish(clock_type::time_point deadline);
  // Where the next drawing round starts, set when the deadline cuts a round short, so later
  // windows are not starved by the first ones.
  size_t next_window = 0;
  // Windows drawn since the last time every open window had been drawn once.
  std::vector<bool> drawn_since_sweep;
  std::string state_json() const;
  bool stream(httplib::DataSink& sink, long& seen_generation, std::vector<long>& versions, long& seen_log);
};

// Fills placed and the page's JSON in one pass, so the page's hover test and the mouse handling
// here work from the same rectangles and scales. It runs once, before any handler can read the
// result.
void panel_server::impl::build_layout() {
  std::ostringstream out;
  out << "{\"windows\":[";
  for (size_t i = 0; i < h.panel().windows.size(); ++i) {
    const panel_window& w = h.panel().windows[i];
    // A window without a background takes the size its gauges give it.
    const cvraster::image* bg = w.background.empty() ? nullptr : bitmaps.window(w.background);
    const cvraster::image drawn = bg != nullptr ? cvraster::image() : render_window(h, static_cast<int>(i), bitmaps);
    out << (i ? "," : "") << "{\"title\":" << json_string(w.title) << ",\"ident\":" << w.ident
        << ",\"position\":" << w.position << ",\"w\":" << (bg ? bg->w : drawn.w) << ",\"h\":" << (bg ? bg->h : drawn.h)
        << "}";
  }
  out << "],\"gauges\":[";
  bool first = true;
  for (const gauge_instance& g : h.instances()) {
    // Gauges without a header, a window or a width get neither mouse handling nor an entry on the
    // page.
    if (g.header == nullptr || g.window < 0 || g.placement.w <= 0) continue;
    placed_gauge p{g.placement.gauge, g.window, g.placement.x, g.placement.y, g.placement.w, g.placement.h, 1.0, 1.0};
    // The first element's bitmap gives the gauge's native size. Without it the scales stay at 1.
    const element_header* root = g.header->elements_list != nullptr ? g.header->elements_list[0] : nullptr;
    const cvraster::image* face = root != nullptr ? bitmaps.find(root->resource_id) : nullptr;
    if (face != nullptr) {
      // A face of 200 x 300 placed 100 wide gives sx = 2. If no height was given, h becomes 300 /
      // 2 = 150, and sy is then also 2. The scale must be known before the height is derived from
      // it.
      p.sx = static_cast<double>(face->w) / p.w;
      if (p.h <= 0) p.h = static_cast<int>(std::lround(face->h / p.sx));
      p.sy = static_cast<double>(face->h) / std::max(1, p.h);
    }
    placed.push_back(p);
    out << (first ? "" : ",") << "{\"name\":" << json_string(p.name) << ",\"window\":" << p.window << ",\"x\":" << p.x
        << ",\"y\":" << p.y << ",\"w\":" << p.w << ",\"h\":" << p.h << ",\"sx\":" << json_number(p.sx)
        << ",\"sy\":" << json_number(p.sy);
    first = false;
    std::string tooltip;
    out << ",\"areas\":[";
    bool first_area = true;
    if (g.header->mouse_rect != nullptr) {
      // The table ends at a rect_eol entry; the count of 4096 bounds the walk over one that lacks
      // it.
      for (const mouse_rect* r = g.header->mouse_rect; r->rect_type != rect_eol && r - g.header->mouse_rect < 4096; ++r) {
        if (r->rect_type == rect_tooltip && r->mouse_function != nullptr) {
          // In a tooltip entry the function field holds the address of a text, hence the cast by
          // way of an integer. At most tooltip_limit bytes are read, and a later tooltip entry
          // replaces an earlier one.
          const char* text = reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(r->mouse_function));
          tooltip.assign(text, strnlen(text, tooltip_limit));
        }
        if (r->rect_type != rect_child) continue;
        out << (first_area ? "" : ",") << "[" << r->relative_box.x << "," << r->relative_box.y << ","
            << r->relative_box.size_x << "," << r->relative_box.size_y << "," << r->cursor << "," << r->mouse_flags << "]";
        first_area = false;
      }
    }
    out << "],\"tooltip\":" << json_string(tooltip) << "}";
  }
  out << "],\"scenarios\":[";
  for (size_t i = 0; i < scenario_names.size(); ++i) out << (i ? "," : "") << json_string(scenario_names[i]);
  out << "]}";
  layout = out.str();
}

// "ok" means queued, not carried out. A full queue answers 503 and adds to the refused count that
// the page's state reports.
bool panel_server::impl::enqueue(page_command c, httplib::Response& res) {
  if (!queue.push(std::move(c))) {
    ++refused;
    res.status = 503;
    res.set_content("busy\n", "text/plain");
    return false;
  }
  res.set_content("ok\n", "text/plain");
  return true;
}

void panel_server::impl::routes() {
  for (const served_asset& a : served_assets()) {
    // Capturing the table entry by reference works because served_assets() returns a static table
    // that outlives the server.
    http.Get(a.path, [&a](const httplib::Request&, httplib::Response& res) {
      res.set_header("Cache-Control", "no-store");
      res.set_content(a.body, a.type);
    });
  }
  http.Get("/layout", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(layout, "application/json");
  });
  http.Get("/state", [this](const httplib::Request&, httplib::Response& res) {
    std::shared_ptr<const std::string> s;
    {
      // Only the pointer is copied under the lock; sending the text happens outside it, so a slow
      // client cannot hold up the frame loop.
      std::lock_guard lock(frame_mutex);
      s = state;
    }
    res.set_content(s ? *s : std::string("{}"), "application/json");
  });
  // The latest picture of a window, as the streams last sent it.
  http.Get(R"(/picture/(\d{1,3})\.png)", [this](const httplib::Request& req, httplib::Response& res) {
    int index = 0;
    std::shared_ptr<const std::vector<uint8_t>> png;
    if (parse_int(req.matches[1], 0, 999, index)) {
      std::lock_guard lock(frame_mutex);
      if (static_cast<size_t>(index) < windows.size()) png = windows[static_cast<size_t>(index)].png;
    }
    // Covers both an index past the last window and a window that has not been drawn yet.
    if (!png) {
      res.status = 404;
      return;
    }
    res.set_content(reinterpret_cast<const char*>(png->data()), png->size(), "image/png");
  });
  http.Get("/events", [this](const httplib::Request&, httplib::Response& res) {
    // Adding first and checking the old count keeps two simultaneous requests from both taking the
    // last place. With a limit of 4, the fifth sees 4, gives its place back and gets 503.
    if (streams.fetch_add(1) >= options.max_streams) {
      --streams;
      res.status = 503;
      res.set_content("too many streams\n", "text/plain");
      return;
    }
    res.set_header("Cache-Control", "no-store");
    // The provider runs many times after this handler has returned, so each stream's positions
    // live on the heap. Starting at -1, which generation never equals, makes the first call send
    // the current state, pictures and kept log at once.
    auto seen_generation = std::make_shared<long>(-1);
    auto versions = std::make_shared<std::vector<long>>();
    auto seen_log = std::make_shared<long>(0);
    // The provider is called again until it returns false; the last callback then gives the
    // stream's place back however the connection ended.
    res.set_chunked_content_provider(
        "text/event-stream",
        [this, seen_generation, versions, seen_log](size_t, httplib::DataSink& sink) {
          return stream(sink, *seen_generation, *versions, *seen_log);
        },
        [this](bool) { --streams; });
  });
  http.Post("/mouse", [this](const httplib::Request& req, httplib::Response& res) {
    page_command c;
    c.kind = page_command::mouse;
    const std::string action = req.get_param_value("action");
    int window = 0, x = 0, y = 0;
    // Negative coordinates are accepted because a drag may leave the picture while the button is
    // down.
    if (!parse_int(req.get_param_value("window"), 0, 999, window) || !parse_int(req.get_param_value("x"), -10000, 10000, x) ||
        !parse_int(req.get_param_value("y"), -10000, 10000, y) || (action != "down" && action != "move" && action != "up")) {
      res.status = 400;
      return;
    }
    c.action = action == "down" ? page_command::down : action == "move" ? page_command::move : page_command::up;
    c.window = window;
    c.x = x;
    c.y = y;
    c.right = req.get_param_value("button") == "right";
    enqueue(std::move(c), res);
  });
  http.Post("/setting", [this](const httplib::Request& req, httplib::Response& res) {
    page_command c;
    c.text = req.get_param_value("line");
    if (!allowed_setting(c.text)) {
      res.status = 400;
      res.set_content("not a setting\n", "text/plain");
      return;
    }
    enqueue(std::move(c), res);
  });
  http.Post("/speed", [this](const httplib::Request& req, httplib::Response& res) {
    page_command c;
    const std::string v = req.get_param_value("value");
    int index = 0;
    if (v == "step") {
      c.kind = page_command::step;
    } else if (parse_int(v, 0, 8, index) &&
               std::find(std::begin(speeds), std::end(speeds), static_cast<double>(index)) != std::end(speeds)) {
      c.kind = page_command::speed;
      c.value = index;
    } else {
      res.status = 400;
      return;
    }
    enqueue(std::move(c), res);
  });
  http.Post("/watch", [this](const httplib::Request& req, httplib::Response& res) {
    page_command c;
    c.kind = page_command::watch;
    std::istringstream names(req.get_param_value("names"));
    // Overlong names are skipped without using up one of the eight places. An empty list is valid
    // and clears the watch.
    for (std::string n; names >> n && c.names.size() < watch_limit;) {
      if (n.size() <= name_limit) c.names.push_back(n);
    }
    enqueue(std::move(c), res);
  });
  http.Post("/scenario", [this](const httplib::Request& req, httplib::Response& res) {
    page_command c;
    c.kind = page_command::scenario;
    c.text = req.get_param_value("name");
    // Only the files listed at start: the name never reaches the file system itself.
    if (std::find(scenario_names.begin(), scenario_names.end(), c.text) == scenario_names.end()) {
      res.status = 404;
      return;
    }
    enqueue(std::move(c), res);
  });
}

// Sends one batch of server-sent events and returns whether the stream should go on. The arguments
// are this client's positions: what it has seen of the frames, of each window and of the log.
bool panel_server::impl::stream(httplib::DataSink& sink, long& seen_generation, std::vector<long>& versions,
                                long& seen_log) {
  std::vector<published_window> frame;
  std::shared_ptr<const std::string> now_state;
  {
    std::unique_lock lock(frame_mutex);
    // The limit of one second lets a quiet stream send its heartbeat and notice stopping.
    frame_ready.wait_for(lock, std::chrono::seconds(1), [&] { return stopping || generation != seen_generation; });
    if (stopping) return false;
    if (generation == seen_generation) {
      // A comment keeps the connection alive and finds a reader gone.
      static constexpr char beat[] = ":\n\n";
      return sink.write(beat, sizeof beat - 1);
    }
    seen_generation = generation;
    frame = windows;
    now_state = state;
  }
  // Windows new to this client start at version 0, so any published picture counts as unseen.
  versions.resize(frame.size(), 0);
  std::string out;
  for (size_t i = 0; i < frame.size(); ++i) {
    // Versions are compared, not queued: a client that last saw 3 when the window is at 6 gets
    // only 6. Slow readers skip pictures and do not build up a backlog.
    if (frame[i].version == versions[i] || !frame[i].base64) continue;
    versions[i] = frame[i].version;
    out += "event: window\ndata: {\"w\":" + std::to_string(i) + ",\"v\":" + std::to_string(frame[i].version) +
           ",\"png\":\"" + *frame[i].base64 + "\"}\n\n";
  }
  if (now_state) out += "event: state\ndata: " + *now_state + "\n\n";
  const std::vector<std::string> lines = book.since(seen_log);
  if (!lines.empty()) {
    out += "event: log\ndata: [";
    for (size_t i = 0; i < lines.size(); ++i) out += (i ? "," : "") + json_string(lines[i]);
    out += "]\n\n";
  }
  return sink.write(out.data(), out.size());
}

// Handles a press, drag or release on the frame loop's thread. A press picks the gauge; the later
// actions follow held, wherever the pointer has gone.
void panel_server::impl::mouse(const page_command& c) {
  if (c.window < 0 || static_cast<size_t>(c.window) >= h.panel().windows.size()) return;
  if (c.action == page_command::down) {
    held.down = false;  // a release the page never sent
    // The topmost gauge under the point: the last placed.
    for (auto p = placed.rbegin(); p != placed.rend(); ++p) {
      if (p->window != c.window || c.x < p->x || c.y < p->y || c.x >= p->x + p->w || c.y >= p->y + p->h) continue;
      // Window pixels become gauge pixels: with a gauge at x = 50 and sx = 2, a press at 60 lands
      // at 20.
      held = {true, c.right, p->name, static_cast<int>((c.x - p->x) * p->sx), static_cast<int>((c.y - p->y) * p->sy), 0};
      h.click(held.gauge, held.x, held.y, c.right ? mouse_right_single : mouse_left_single);
      live->observe();
      return;
    }
    return;
  }
  // A press that hit no gauge leaves nothing held, so its moves and release end here.
  if (!held.down) return;
  // The gauge is found again by name and window without a bounds test, so a drag outside it gives
  // coordinates beyond its edges or below zero.
  for (const placed_gauge& p : placed) {
    if (p.name != held.gauge || p.window != c.window) continue;
    held.x = static_cast<int>((c.x - p.x) * p.sx);
    held.y = static_cast<int>((c.y - p.y) * p.sy);
    break;
  }
  if (c.action == page_command::move) {
    // A right drag moves the held position but sends no event; only its release is passed on.
    if (!held.right) h.click(held.gauge, held.x, held.y, mouse_left_drag);
  } else {
    h.click(held.gauge, held.x, held.y, held.right ? mouse_right_release : mouse_left_release);
    held.down = false;
  }
  live->observe();
}

// Runs on the frame loop's thread, between frames, which is why it may change the host without a
// lock.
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
  }
}

// Flies one scenario file and does not return until it ends. Meanwhile the frame-end hook
// installed by the constructor does the loop's work of counting, discarding commands and
// publishing.
void panel_server::impl::run_scenario(const std::string& name) {
  const std::string path = (std::filesystem::path(options.scenario_dir) / name).string();
  held.down = false;
  // The live run goes before the host is reset, and a new one is made only after the scenario is
  // over.
  live.reset();
  // A scenario starts from the aircraft as loaded, as it does in corvane-host.
  h.reset();
  for (const auto& [title, visible] : loaded_windows) h.set_window_visible(title, visible);
  flying = true;
  scenario_said = "{\"name\":" + json_string(name) + ",\"running\":true}";
  log_stream << "scenario " << name << '\n';
  scenario_options o = live_options;
  o.output_folder = options.output_dir;
  const scenario_result r = run_scenario_file(h, path, o);
  flying = false;
  // Inserted as it is into the state JSON, so it must stay a complete object, such as
  // {"name":"a.scn","running":false,"status":0,"passed":12,"failed":0}.
  scenario_said = "{\"name\":" + json_string(name) + ",\"running\":false,\"status\":" + std::to_string(r.status) +
                  ",\"passed\":" + std::to_string(r.passed) + ",\"failed\":" + std::to_string(r.failed) + "}";
  // Cleared before the new run is built on it, so the old run's results do not carry over.
  live_result = {};
  live = std::make_unique<scenario_run>(h, live_options, live_result);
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

// Runs n frames, counting those a left button has been held. With a delay of 6, the first six pass
// quietly and the seventh and later ones click again if the area repeats.
void panel_server::impl::advance(long n) {
  for (long i = 0; i < n; ++i) {
    live->run_frames(1);
    ++frames;
    // A held button repeats where its area asks for it.
    if (held.down && !held.right && ++held.frames > repeat_delay_frames && repeats())
      h.click(held.gauge, held.x, held.y, mouse_down_repeat | mouse_left_single);
  }
}

std::string panel_server::impl::state_json() const {
  std::string s = "{\"frame\":" + std::to_string(h.frame()) + ",\"speed\":" + json_number(speed) + ",\"open\":[";
  for (size_t i = 0; i < h.panel().windows.size(); ++i) s += std::string(i ? "," : "") + (h.panel().windows[i].visible ? "1" : "0");
  s += "],\"watch\":[";
  for (size_t i = 0; i < watch.size(); ++i) {
    std::string value = "null";
    // A variable goes before a token of the same name; a name that is neither shows null.
    if (h.has_var(watch[i])) {
      value = json_number(h.var_value(watch[i]));
    } else if (const auto token = token_named(watch[i])) {
      value = json_number(h.get(*token));
    }
    s += (i ? "," : "") + std::string("[") + json_string(watch[i]) + "," + value + "]";
  }
  s += "],\"scenario\":" + scenario_said + ",\"refused\":" + std::to_string(refused.load()) + "}";
  return s;
}

// Draws the open windows, starting where the last call stopped, until `deadline` (the
// next frame's time) once one is drawn: a slow renderer makes pictures rarer, never the
// module's frames late.
void panel_server::impl::publish(clock_type::time_point deadline) {
  // Taken before drawing, so pictures are paced from start to start and drawing time is not added
  // to the interval.
  last_publish = clock_type::now();
  const size_t n = h.panel().windows.size();
  last_images.resize(n);
  drawn_since_sweep.resize(n);
  std::vector<std::pair<size_t, std::vector<uint8_t>>> changed;
  bool drawn = false;
  // With three windows and a start at 2, the order is 2, 0, 1. The modulo keeps the start in
  // range.
  const size_t first = n > 0 ? next_window % n : 0;
  for (size_t k = 0; k < n; ++k) {
    const size_t i = (first + k) % n;
    if (!h.panel().windows[i].visible) continue;
    // The deadline counts only once a window has been drawn, so even a renderer slower than a
    // frame makes progress on each call.
    if (drawn && clock_type::now() >= deadline) {
      next_window = i;
      break;
    }
    drawn = true;
    drawn_since_sweep[i] = true;
    cvraster::image img = render_window(h, static_cast<int>(i), bitmaps);
    // An identical picture is neither encoded nor given a new version, so the streams send nothing
    // for it.
    if (img.w == last_images[i].w && img.h == last_images[i].h && img.px == last_images[i].px) continue;
    changed.emplace_back(i, cvraster::encode_png(img, 1));
    last_images[i] = std::move(img);
  }
  auto now_state = std::make_shared<const std::string>(state_json());
  std::vector<std::pair<size_t, published_window>> ready;
  for (auto& [i, png] : changed) {
    published_window w;
    w.base64 = std::make_shared<const std::string>(base64(png));
    w.png = std::make_shared<const std::vector<uint8_t>>(std::move(png));
    ready.emplace_back(i, std::move(w));
  }
  {
    // Rendering, encoding and the state text are done by now; the lock covers only swapping
    // pointers and counters, so streams wait briefly. The generation rises even when only the
    // state is new.
    std::lock_guard lock(frame_mutex);
    windows.resize(n);
    for (auto& [i, w] : ready) {
      w.version = windows[i].version + 1;
      windows[i] = std::move(w);
    }
    state = std::move(now_state);
    ++generation;
  }
  frame_ready.notify_all();
  ++published;
  // A whole panel: every open window drawn afresh, over as many frames as that took.
  bool whole = true;
  // Closed windows do not hold a sweep back.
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
  std::error_code ec;
  if (!s.options.scenario_dir.empty()) {
    // With the error code passed in, a folder that cannot be opened lists nothing instead of
    // throwing.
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
    // Discarded commands get a log line, except moves and releases, so one drag does not flood the
    // log.
    for (const page_command& c : me.queue.take()) {
      if (c.kind != page_command::mouse || c.action == page_command::down) me.log_stream << "(ignored while a scenario flies)\n";
    }
    if (clock_type::now() - me.last_publish >= frame_period) me.publish(clock_type::now() + frame_period / 2);
  });
  for (const panel_window& w : h.panel().windows) s.loaded_windows.emplace_back(w.title, w.visible);
  // Must follow the sorted scenario list, which goes into the layout text.
  s.build_layout();
  s.http.set_payload_max_length(payload_limit);
  s.http.set_read_timeout(3, 0);
  s.http.set_write_timeout(2, 0);
  s.http.set_keep_alive_max_count(100);
  s.routes();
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
  // Port 0 lets the system choose. Both ways give -1 on failure, which the check below turns into
  // the error text.
  if (s.options.port == 0) {
    port_ = s.http.bind_to_any_port(s.options.address);
  } else {
    port_ = s.http.bind_to_port(s.options.address, s.options.port) ? s.options.port : -1;
  }
  if (port_ <= 0) {
    error = "cannot listen on " + s.options.address + ":" + std::to_string(s.options.port);
    return false;
  }
  return true;
}

void panel_server::run() {
  impl& s = *impl_;
  s.http_thread = std::thread([&s] { s.http.listen_after_bind(); });
  s.live = std::make_unique<scenario_run>(s.h, s.live_options, s.live_result);
  s.h.start();
  s.advance(1);
  // With no deadline, this first call draws every open window.
  s.publish(clock_type::time_point::max());
  // The module's frames keep the clock (times the speed); pictures follow as often as
  // drawing them allows, at most one a frame time, so a slow renderer drops pictures,
  // never simulated time.
  auto next = clock_type::now();
  double speed = s.speed;
  while (!s.stopping) {
    for (page_command& c : s.queue.take()) {
      // A command may take as long as a whole scenario, so stopping is checked before each; the
      // rest of the batch is dropped.
      if (s.stopping) break;
      s.carry_out(c);
    }
    auto now = clock_type::now();
    // Restarting from now drops the time owed; otherwise a long scenario or a change from pause
    // would be followed by a burst of catch-up frames.
    if (s.speed != speed || now > next + std::chrono::seconds(1)) next = now;  // a new pace, or fallen far behind
    speed = s.speed;
    if (speed > 0.0) {
      const auto period = std::chrono::duration_cast<clock_type::duration>(frame_period / speed);
      // Runs the frames that are due, at most a second's worth, so commands and pictures get a
      // turn even when frames take longer than their period. At speed 4 and 18 frames per second
      // the period is about 13.9 ms.
      for (int n = 0; n < frames_per_second && clock_type::now() >= next; ++n) {
        s.advance(1);
        next += period;
      }
    } else {
      // Paused: only requested steps run, and next moves one frame time on so the loop keeps
      // polling commands at the normal rate.
      s.advance(std::exchange(s.steps_wanted, 0));
      next = now + frame_period;
    }
    now = clock_type::now();
    // A tenth of tolerance lets a wake-up slightly early still publish instead of waiting another
    // turn.
    if (now - s.last_publish >= frame_period * 9 / 10) s.publish(next);
    std::this_thread::sleep_until(std::min(next, s.last_publish + frame_period));
  }
  // Streams may be asleep in their wait, so they are woken before the join; only when no handler
  // is left does the live run go.
  s.http.stop();
  s.frame_ready.notify_all();
  if (s.http_thread.joinable()) s.http_thread.join();
  s.live.reset();
}

// Only raises the flag and wakes the streams; run() does the shutting down on its own thread.
// Called before run(), it still takes effect, after the first frame.
void panel_server::stop() {
  impl_->stopping = true;
  impl_->frame_ready.notify_all();
}

// Each counter is read on its own, so the numbers may come from slightly different moments while
// the loop runs.
serve_counts panel_server::counts() const {
  return {impl_->frames.load(), impl_->published.load(), impl_->whole_panels.load(), impl_->commands.load(),
          impl_->refused.load()};
}

}  // namespace cvhost
