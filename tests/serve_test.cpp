// The live panel's server on its own: what it serves, what it refuses, and that nothing
// a client does stops the frame loop or reaches the module from a handler thread.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "host/scenario.h"
#include "host/serve.h"
#include "host/soundlib/soundlib.h"

namespace {

using namespace std::chrono_literals;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = boost::asio::ip::tcp;
using fields = std::vector<std::pair<std::string, std::string>>;

// The share of real time a frame-rate check asks for: the sanitizers make every frame
// several times dearer, and CTest runs the rest of the suite beside these.
#if defined(__SANITIZE_ADDRESS__)
constexpr double real_time_share = 0.5;
#else
constexpr double real_time_share = 0.9;
#endif

std::string form(const fields& f) {
  std::string out;
  for (const auto& [k, v] : f) {
    out += (out.empty() ? "" : "&") + k + "=";
    for (const char c : v) {
      char esc[4];
      std::snprintf(esc, sizeof esc, "%%%02X", static_cast<unsigned char>(c));
      out += std::isalnum(static_cast<unsigned char>(c)) ? std::string(1, c) : std::string(esc);
    }
  }
  return out;
}

struct reply {
  int status = -1;
  std::string body;
};

// A keep-alive client as a browser is one: it reconnects when the server let it go.
class client {
 public:
  client(int port, std::string token) : port_(port), token_(std::move(token)) {}
  reply get(const std::string& target, const fields& headers = {}) {
    return send(http::verb::get, target, "", headers);
  }
  reply post(const std::string& target, const fields& f, const fields& headers = {}) {
    fields h = headers;
    if (std::none_of(h.begin(), h.end(), [](const auto& p) { return p.first == "X-Corvane-Token"; }))
      h.emplace_back("X-Corvane-Token", token_);
    return send(http::verb::post, target, form(f), h);
  }
  reply send(http::verb verb, const std::string& target, const std::string& body, const fields& headers) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      beast::error_code ec;
      if (!stream_) {
        stream_.emplace(io_);
        stream_->connect(tcp::endpoint(boost::asio::ip::address_v4::loopback(), static_cast<unsigned short>(port_)),
                         ec);
        if (ec) {
          stream_.reset();
          continue;
        }
        timeval tv{10, 0};
        setsockopt(stream_->socket().native_handle(), SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
      }
      http::request<http::string_body> req{verb, target, 11};
      req.set(http::field::host, "127.0.0.1:" + std::to_string(port_));
      for (const auto& [k, v] : headers) req.set(k, v);
      if (verb == http::verb::post) req.set(http::field::content_type, "application/x-www-form-urlencoded");
      req.body() = body;
      req.prepare_payload();
      http::write(*stream_, req, ec);
      http::response<http::string_body> res;
      if (!ec) http::read(*stream_, buffer_, res, ec);
      if (ec) {
        stream_.reset();
        buffer_.clear();
        continue;
      }
      if (!res.keep_alive()) stream_.reset();
      return {static_cast<int>(res.result_int()), res.body()};
    }
    return {};
  }

 private:
  int port_;
  std::string token_;
  boost::asio::io_context io_;
  std::optional<beast::tcp_stream> stream_;
  beast::flat_buffer buffer_;
};

// The bundled panel served on a free loopback port, the frame loop on a thread of its
// own: the only thread that touches the host until the loop has ended.
class serve_test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(host.load(CORVANE_GAU_PATH, error)) << error;
    ASSERT_TRUE(host.load_panel(std::string(CORVANE_SOURCE_DIR) + "/panel/panel.cfg", error)) << error;
    ASSERT_TRUE(bitmaps.load_folder(cvhost::bitmap_store::default_folder(), error)) << error;
    before_server();
    cvhost::serve_options options;
    options.address = address;
    options.port = 0;
    options.scenario_dir = std::string(CORVANE_SOURCE_DIR) + "/scenarios";
    options.output_dir =
        (std::filesystem::temp_directory_path() / ("corvane-serve-test-" + std::to_string(getpid()))).string();
    server = std::make_unique<cvhost::panel_server>(host, bitmaps, options);
    ASSERT_TRUE(server->bind(error)) << error;
    the_client = std::make_unique<client>(server->port(), server->token());
    if (start_now) start();
  }
  virtual void before_server() {}
  // The loop, and its first frame published (slow under the sanitizers on a busy machine).
  void start() {
    loop = std::thread([this] { server->run(); });
    ASSERT_TRUE(state_says("\"frame\":", 60000ms)) << "no frame published";
  }
  void TearDown() override { finish(); }
  // Ends the loop; from then on the test may look at the host itself.
  void finish() {
    if (server) server->stop();
    if (loop.joinable()) loop.join();
  }
  long frame() {
    const reply res = the_client->get("/state" + query());
    if (res.status != 200) return -1;
    const size_t at = res.body.find("\"frame\":");
    return at == std::string::npos ? -1 : std::atol(res.body.c_str() + at + 8);
  }
  std::string state() { return the_client->get("/state" + query()).body; }
  int post(const std::string& path, const fields& params) { return the_client->post(path, params).status; }
  // Waits until the state says `what` (a piece of its text), at most `limit`.
  // Generous: the sanitizers on a busy machine make the loop several times slower, and a
  // wait that holds ends as soon as it does.
  bool state_says(const std::string& what, std::chrono::milliseconds limit = 30000ms) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (state().find(what) != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  // Whether the loop runs frames past `after` (within a generous deadline).
  bool frames_pass(long after, std::chrono::milliseconds limit = 30000ms) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (frame() > after) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  std::string query() const { return address == "127.0.0.1" ? "" : "?token=" + server->token(); }
  // A click on the middle of the information panel (the test gauge), where the layout
  // the page reads puts it: each click opens or closes it.
  fields info_click() {
    const std::string layout = the_client->get("/layout" + query()).body;
    const size_t at = layout.find("{\"name\":\"test\"");
    const auto number = [&](const char* key) {
      const size_t k = layout.find(std::string("\"") + key + "\":", at);
      return k == std::string::npos ? -1 : std::atoi(layout.c_str() + k + std::strlen(key) + 3);
    };
    if (at == std::string::npos) return {};
    return {{"window", std::to_string(number("window"))},
            {"x", std::to_string(number("x") + number("w") / 2)},
            {"y", std::to_string(number("y") + number("h") / 2)},
            {"action", "down"}};
  }
  // A click (down and up) at a pixel of a gauge's own, on the window the layout puts it in.
  void click_gauge(const std::string& gauge, int x, int y) {
    const std::string layout = the_client->get("/layout" + query()).body;
    const size_t at = layout.find("{\"name\":\"" + gauge + "\"");
    ASSERT_NE(at, std::string::npos) << gauge;
    const auto number = [&](const char* key) {
      const size_t k = layout.find(std::string("\"") + key + "\":", at);
      return std::atof(layout.c_str() + k + std::strlen(key) + 3);
    };
    const std::string window = std::to_string(static_cast<int>(number("window")));
    const std::string wx = std::to_string(static_cast<int>(number("x") + (x + 0.5) / number("sx")));
    const std::string wy = std::to_string(static_cast<int>(number("y") + (y + 0.5) / number("sy")));
    for (const char* action : {"down", "up"})
      ASSERT_EQ(post("/mouse", {{"window", window}, {"x", wx}, {"y", wy}, {"action", action}}), 200);
  }
  std::string host_line() const { return "Host: 127.0.0.1:" + std::to_string(server->port()) + "\r\n"; }
  int open_socket(int receive_buffer = 0) const {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (receive_buffer > 0) setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(server->port()));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval tv{3, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
      close(fd);
      return -1;
    }
    return fd;
  }
  // Sends bytes as they are (no client tidies the path) and returns the answer's first line.
  std::string raw(const std::string& request) const {
    const int fd = open_socket();
    if (fd < 0) return "no connection";
    (void)!send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buf[4096];
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0 && answer.size() < 65536;)
      answer.append(buf, static_cast<size_t>(n));
    close(fd);
    return answer.substr(0, answer.find('\r'));
  }
  // Reads a frame stream until it has said `what` (and `tail` characters after it), at most
  // `limit`; what it said.
  std::string read_stream(const std::string& what, std::chrono::milliseconds limit = 10000ms,
                          const std::string& target = "/events", size_t tail = 0) const {
    const int fd = open_socket();
    const std::string q = query();
    const std::string with = target.find('?') == std::string::npos || q.empty() ? q : "&" + q.substr(1);
    const std::string get = "GET " + target + with + " HTTP/1.1\r\n" + host_line() + "\r\n";
    (void)!send(fd, get.data(), get.size(), MSG_NOSIGNAL);
    std::string got;
    char buf[65536];
    const auto until = std::chrono::steady_clock::now() + limit;
    const auto said = [&] {
      const size_t at = got.find(what);
      return at != std::string::npos && got.size() >= at + what.size() + tail;
    };
    while (!said() && std::chrono::steady_clock::now() < until) {
      const ssize_t n = recv(fd, buf, sizeof buf, 0);
      if (n <= 0) break;
      got.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return got;
  }

  std::string address = "127.0.0.1";
  bool start_now = true;
  cvhost::host host;
  cvhost::bitmap_store bitmaps;
  std::unique_ptr<cvhost::panel_server> server;
  std::thread loop;
  std::unique_ptr<client> the_client;
};

TEST_F(serve_test, serves_its_page_and_nothing_of_the_file_system) {
  for (const char* path : {"/", "/panel.js", "/panel.css", "/layout", "/state"}) {
    EXPECT_EQ(the_client->get(path).status, 200) << path;
  }
  EXPECT_NE(the_client->get("/layout").body.find("\"name\":\"test\""), std::string::npos);
  for (const char* path :
       {"/../../../../etc/passwd", "/%2e%2e/%2e%2e/%2e%2e/etc/passwd", "/..%2f..%2f..%2fetc%2fpasswd", "//etc/passwd",
        "/etc/passwd", "/panel.js/../../CMakeLists.txt", "/CMakeLists.txt", "/panel.js%00.txt",
        "/picture/../../README.md", "/picture/9.png", "/index.html"}) {
    const std::string answer =
        raw(std::string("GET ") + path + " HTTP/1.1\r\n" + host_line() + "Connection: close\r\n\r\n");
    EXPECT_EQ(answer, "HTTP/1.1 404 Not Found") << path;
  }
  EXPECT_EQ(raw("GET http://127.0.0.1/etc/passwd HTTP/1.1\r\n" + host_line() + "Connection: close\r\n\r\n"),
            "HTTP/1.1 404 Not Found");
  // A scenario is named from the list, never by a path.
  EXPECT_EQ(post("/scenario", {{"name", "../CMakeLists.txt"}}), 404);
  EXPECT_EQ(post("/scenario", {{"name", "/etc/passwd"}}), 404);
  // Settings are the commands that write no file.
  EXPECT_EQ(post("/setting", {{"line", "trace host on_ground every 1s to /tmp/x.csv"}}), 400);
  EXPECT_EQ(post("/setting", {{"line", "picture all /tmp"}}), 400);
  EXPECT_EQ(post("/setting", {{"line", "set on_ground 1\nrepeat 1000000"}}), 400);
}

TEST_F(serve_test, malformed_and_huge_requests_are_refused_and_the_loop_goes_on) {
  const long before = frame();
  // Refused, or left to time out (side by side, each waits for the server's read timeout):
  // never taken.
  const std::vector<std::string> requests = {
      "POST /mouse HTTP/1.1\r\n" + host_line() + "Content-Length: 100000000\r\nConnection: close\r\n\r\nwindow=0",
      "GET /" + std::string(100000, 'a') + " HTTP/1.1\r\n" + host_line() + "\r\n",
      "GET / HTTP/1.1\r\n" + std::string(100000, 'X') + "\r\n\r\n", std::string("\x00\x01\xff garbage\r\n\r\n", 16)};
  std::vector<std::string> answers(requests.size());
  std::vector<std::thread> senders;
  for (size_t i = 0; i < requests.size(); ++i) senders.emplace_back([&, i] { answers[i] = raw(requests[i]); });
  for (auto& t : senders) t.join();
  for (size_t i = 0; i < requests.size(); ++i)
    EXPECT_EQ(answers[i].rfind("HTTP/1.1 2", 0), std::string::npos) << requests[i].substr(0, 40);
  for (const fields& p : std::vector<fields>{{{"window", "0"}, {"x", "1e9"}, {"y", "0"}, {"action", "down"}},
                                             {{"window", "-1"}, {"x", "0"}, {"y", "0"}, {"action", "down"}},
                                             {{"window", "0"}, {"x", "0"}, {"y", "0"}, {"action", "smash"}},
                                             {}}) {
    EXPECT_EQ(post("/mouse", p), 400);
  }
  EXPECT_EQ(post("/speed", {{"value", "3"}}), 400);
  for (const fields& k : std::vector<fields>{{{"key", "eject"}, {"state", "down"}},
                                             {{"key", "panel_0"}, {"state", "down"}},
                                             {{"key", "gear"}, {"state", "sideways"}},
                                             {{"key", "gear"}}})
    EXPECT_EQ(post("/key", k), 400);
  // A window the panel does not have is let be.
  EXPECT_EQ(post("/mouse", {{"window", "999"}, {"x", "1"}, {"y", "1"}, {"action", "down"}}), 200);
  EXPECT_GE(before, 0);
  EXPECT_TRUE(frames_pass(before));
}

// Every accepted click on the information panel toggles it: after a burst, the panel
// shows what the number of clicks the loop took says, and nothing else broke.
TEST_F(serve_test, a_burst_of_ten_thousand_clicks) {
  std::atomic<long> accepted{0}, answered{0};
  std::vector<std::thread> clickers;
  const fields click = info_click();
  ASSERT_FALSE(click.empty());
  for (int t = 0; t < 4; ++t) {
    clickers.emplace_back([&] {
      client c(server->port(), server->token());
      for (int i = 0; i < 2500; ++i) {
        const reply res = c.post("/mouse", click);
        if (res.status < 0) continue;
        ++answered;
        if (res.status == 200) ++accepted;
        EXPECT_TRUE(res.status == 200 || res.status == 503) << res.status;
      }
    });
  }
  for (auto& t : clickers) t.join();
  EXPECT_EQ(answered, 10000);
  EXPECT_GT(accepted, 0);
  // Every accepted click is carried out, however slowly the loop goes (sanitizers, a
  // loaded machine), and the frames go on.
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (server->counts().commands < accepted && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(20ms);
  const long after_burst = frame();
  EXPECT_TRUE(frames_pass(after_burst + 1));
  finish();
  EXPECT_EQ(server->counts().commands, accepted.load());
  EXPECT_EQ(server->counts().refused, 10000 - accepted.load());
  EXPECT_EQ(host.element("test", 0).hidden, accepted % 2 == 0);
  EXPECT_TRUE(host.violations().empty());
}

TEST_F(serve_test, a_client_that_stops_reading_or_leaves_mid_frame_holds_nobody_up) {
  // One stream that never reads, one that leaves after the first bytes.
  const int stalled = open_socket();
  ASSERT_GE(stalled, 0);
  int small = 4096;
  setsockopt(stalled, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
  const std::string get = "GET /events HTTP/1.1\r\n" + host_line() + "\r\n";
  (void)!send(stalled, get.data(), get.size(), MSG_NOSIGNAL);
  for (int i = 0; i < 3; ++i) {
    const int leaver = open_socket();
    (void)!send(leaver, get.data(), get.size(), MSG_NOSIGNAL);
    char buf[100];
    (void)!recv(leaver, buf, sizeof buf, 0);
    close(leaver);
  }
  // Pictures change every few frames: the stalled reader's buffers fill.
  const fields click = info_click();
  ASSERT_FALSE(click.empty());
  const long began = frame();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 31; ++i) {
    EXPECT_EQ(post("/mouse", click), 200);
    std::this_thread::sleep_for(100ms);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GE(frame() - began, static_cast<long>(seconds * 18 * real_time_share));
  // Another reader gets its frames meanwhile.
  EXPECT_NE(read_stream("event: state").find("event: window"), std::string::npos);
  close(stalled);
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (server->counts().commands < 31 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
  // Drawn once more after the last click.
  for (const long clicked = frame(); frame() <= clicked + 1 && std::chrono::steady_clock::now() < until;)
    std::this_thread::sleep_for(20ms);
  finish();
  EXPECT_FALSE(host.element("test", 0).hidden);  // thirty-one clicks: open
}

TEST_F(serve_test, settings_and_a_scenario_from_the_page) {
  EXPECT_EQ(post("/setting", {{"line", "window Radios open"}}), 200);
  EXPECT_TRUE(state_says("\"open\":[1,1,"));
  EXPECT_EQ(post("/watch", {{"names", "on_ground"}}), 200);
  EXPECT_EQ(post("/setting", {{"line", "set on_ground 1"}}), 200);
  EXPECT_TRUE(state_says("[\"on_ground\",1]"));
  EXPECT_EQ(post("/setting", {{"line", "ramp altitude_ft 1000 over 1s"}}), 200);
  EXPECT_EQ(post("/setting", {{"line", "globals dark 1"}}), 200);
  EXPECT_EQ(post("/setting", {{"line", "start cold-and-dark"}}), 200);
  // A refusal says why.
  const reply refused = the_client->post("/setting", {{"line", "wait 10s"}});
  EXPECT_EQ(refused.status, 400);
  EXPECT_NE(refused.body.find("time rate"), std::string::npos) << refused.body;
  EXPECT_NE(the_client->post("/setting", {{"line", "fly me"}}).body.find("takes set, var"), std::string::npos);
  // Flown at the page's rate (1x here): its two simulated seconds take at least that long.
  const auto flown = std::chrono::steady_clock::now();
  EXPECT_EQ(post("/scenario", {{"name", "pictures.scn"}}), 200);
  EXPECT_TRUE(
      state_says("\"name\":\"pictures.scn\",\"running\":false,\"status\":0,\"passed\":2,\"failed\":0", 120000ms))
      << state();
  EXPECT_GE(std::chrono::steady_clock::now() - flown, 1900ms);
}

// A window the screen shows smaller than its design (the Overhead at 0.7): a click at a
// pixel of its picture reaches the gauge pixel under it.
TEST_F(serve_test, a_click_on_a_scaled_window_reaches_the_gauge_pixel_under_it) {
  EXPECT_EQ(post("/setting", {{"line", "window Overhead open"}}), 200);
  EXPECT_EQ(post("/watch", {{"names", "battery_switch"}}), 200);
  ASSERT_TRUE(state_says("[\"battery_switch\",1]"));
  const std::string layout = the_client->get("/layout" + query()).body;
  const size_t title = layout.find("{\"title\":\"Overhead\"");
  ASSERT_NE(title, std::string::npos);
  int window = 0;
  for (size_t at = layout.find("{\"title\":"); at < title; at = layout.find("{\"title\":", at + 1)) ++window;
  const size_t gauge = layout.find("{\"name\":\"ovhd_elecmeter\"");
  ASSERT_NE(gauge, std::string::npos);
  const auto number = [&](const char* key) {
    const size_t k = layout.find(std::string("\"") + key + "\":", gauge);
    return std::atof(layout.c_str() + k + std::strlen(key) + 3);
  };
  const double sx = number("sx"), sy = number("sy");
  EXPECT_GT(sx, 1.3) << "the gauge's own pixels are denser than the window's";
  // The BAT switch's area is (34, 254) 81 x 56 in the gauge's pixels.
  const fields at = {{"window", std::to_string(window)},
                     {"x", std::to_string(static_cast<int>(number("x") + 74 / sx))},
                     {"y", std::to_string(static_cast<int>(number("y") + 282 / sy))}};
  fields down = at, up = at;
  down.emplace_back("action", "down");
  up.emplace_back("action", "up");
  EXPECT_EQ(post("/mouse", down), 200);
  EXPECT_EQ(post("/mouse", up), 200);
  EXPECT_TRUE(state_says("[\"battery_switch\",0]")) << state();
}

// The page shows each area's tooltip: the layout gives every area the tooltip record that
// follows it (never the next area's), and the radar its gauge tooltip of three lines.
TEST_F(serve_test, the_layout_gives_each_area_its_own_tooltip_and_the_radar_its_gauge_tooltip) {
  const std::string layout = the_client->get("/layout" + query()).body;
  const auto gauge_part = [&](const std::string& name) {
    const size_t at = layout.find("{\"name\":\"" + name + "\"");
    return at == std::string::npos ? std::string() : layout.substr(at, layout.find("]}", at) + 2 - at);
  };
  const std::string gen = gauge_part("ovhd_gen");
  ASSERT_FALSE(gen.empty()) << layout;
  // GRD PWR: the lower half's record, then the upper half's; the light's is the last area.
  EXPECT_NE(gen.find("[81,52,20,14,5,536870912,\"GRD PWR switch: ON\"],[81,38,20,14,5,536870912,\"GRD PWR "
                     "switch: OFF\"]"),
            std::string::npos)
      << gen;
  EXPECT_NE(gen.find("\"GRD POWER AVAILABLE: ask for ground power (on the ground, parking brake set)\"]],"
                     "\"tooltip\":\"\"}"),
            std::string::npos)
      << gen;
  // A list written by hand, not from control rows.
  EXPECT_NE(gauge_part("memory").find("[8,24,28,30,2,536870912,\"Memory counter, first digit: one down (9 after 0)\"]"),
            std::string::npos);
  EXPECT_NE(gauge_part("radar").find("\"tooltip\":\"Weather Radar\\u000aSecond Line\\u000aThird Line\"}"),
            std::string::npos)
      << gauge_part("radar");
}

// The full panel, every window open, in real time: the module's 18 frames a second,
// pictures as many as drawing allows. CORVANE_SERVE_SECONDS makes it longer (60 for the
// minute the README quotes).
// Every occurrence of `what` in `text`.
size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

constexpr const char* pack = "Aircraft/Mossgate/panel.CORVANE/";

TEST_F(serve_test, the_stream_carries_what_the_module_plays_and_a_new_page_hears_the_loops_playing) {
  // A switch's click: one start of its file, once, as the library's stand-in recorded it.
  const std::string click = std::string(pack) + "Vel732_toggle_light.wav\",0]";
  std::thread clicker([this] {
    std::this_thread::sleep_for(500ms);
    click_gauge("dimmer", 20, 10);  // the lights test
  });
  const std::string said = read_stream(click, 30000ms);
  clicker.join();
  EXPECT_EQ(said.find("event: sounds\ndata: {\"loaded\":["), said.find("event: sounds")) << "what is loaded, first";
  EXPECT_NE(said.find(std::string(pack) + "Vel732_400hz.wav"), std::string::npos) << "loaded at install";
  EXPECT_EQ(count_of(said, click), 1u);
  EXPECT_NE(said.find("event: sound\ndata: [[\"play\","), std::string::npos);

  // Battery on: the inverter hums, a loop; a page opened now hears it at once.
  const std::string hum = std::string(pack) + "Vel732_400hz.wav";
  ASSERT_EQ(post("/setting", {{"line", "var battery_switch 1"}}), 200);
  ASSERT_EQ(post("/setting", {{"line", "set panel_power 1"}}), 200);
  bool heard = false;
  for (const auto until = std::chrono::steady_clock::now() + 30s; !heard && std::chrono::steady_clock::now() < until;) {
    const std::string now = read_stream("\"looping\":[", 10000ms, "/events", 200);
    const size_t at = now.find("\"looping\":[");
    heard = at != std::string::npos && now.substr(at, now.find("\n\n", at) - at).find(hum) != std::string::npos;
  }
  EXPECT_TRUE(heard) << "no loop of " << hum << " for a new page";
  // Battery off: the hum stops, said once (the module stops some sounds every frame).
  std::thread off([this] {
    std::this_thread::sleep_for(500ms);
    post("/setting", {{"line", "var battery_switch 0"}});
  });
  const std::string after = read_stream("nothing said", 6000ms);
  off.join();
  size_t stops = 0;
  for (size_t at = after.find("[\"stop\","); at != std::string::npos; at = after.find("[\"stop\",", at + 1))
    stops += after.substr(at, after.find(']', at) - at).find(hum) != std::string::npos ? 1 : 0;
  EXPECT_EQ(stops, 1u) << after.substr(0, 4000);
  EXPECT_EQ(after.find(hum + "\",1]", after.rfind("[\"stop\",")), std::string::npos) << "the hum started again";
}

TEST_F(serve_test, a_page_that_asks_for_them_reads_the_pictures_drawn_at_twice_the_size) {
  // The main panel's first picture on a stream, its PNG width from the header.
  const auto main_width = [this](const std::string& target) -> long {
    const std::string head = "event: window\ndata: {\"w\":0,\"v\":";
    const std::string s = read_stream(head, 60000ms, target, 64);
    const size_t at = s.find("\"png\":\"", s.find(head));
    if (s.find(head) == std::string::npos || at == std::string::npos) return -1;
    // Bytes 16..19 of a PNG are its width: the 22nd to 27th base64 digits hold them.
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> bytes;
    uint32_t bits = 0;
    int held = 0;
    for (size_t i = at + 7; i < at + 7 + 32 && i < s.size(); ++i) {
      bits = (bits << 6) | static_cast<uint32_t>(digits.find(s[i]));
      held += 6;
      if (held >= 8) {
        held -= 8;
        bytes.push_back(static_cast<uint8_t>(bits >> held));
      }
    }
    if (bytes.size() < 20) return -1;
    return (long{bytes[16]} << 24) | (long{bytes[17]} << 16) | (long{bytes[18]} << 8) | long{bytes[19]};
  };
  EXPECT_EQ(main_width("/events"), 1024);
  EXPECT_EQ(main_width("/events?scale=2"), 2048);
  EXPECT_EQ(main_width("/events?scale=3"), 1024) << "only 1x and 2x are drawn";
}

TEST_F(serve_test, the_pilot_controls_from_the_page) {
  const fields refused[] = {
      {{"column", "2"}, {"wheel", "0"}, {"rudder", "0"}},     {{"column", "0"}, {"wheel", "-1.01"}, {"rudder", "0"}},
      {{"column", "nan"}, {"wheel", "0"}, {"rudder", "0"}},   {{"column", "0"}, {"wheel", "inf"}, {"rudder", "0"}},
      {{"column", "1e999"}, {"wheel", "0"}, {"rudder", "0"}}, {{"column", "0.5 "}, {"wheel", "0"}, {"rudder", "0"}},
      {{"column", ""}, {"wheel", "0"}, {"rudder", "0"}},      {{"column", "0"}, {"wheel", "0"}},
  };
  for (const fields& f : refused) EXPECT_EQ(post("/controls", f), 400) << form(f);
  EXPECT_EQ(post("/controls", {{"column", "0.5"}, {"wheel", "-0.25"}, {"rudder", "1"}}), 200);
  EXPECT_TRUE(state_says("\"pilot\":[0.5,-0.25,1]"));
  EXPECT_EQ(post("/key", {{"key", "centre"}, {"state", "down"}}), 200);
  EXPECT_TRUE(state_says("\"pilot\":[0,0,0]"));
}

// The sound files come from the sound library's folder and nowhere else.
class serve_sound_folder_test : public serve_test {
 protected:
  void before_server() override {
    namespace fs = std::filesystem;
    const std::string pid = std::to_string(getpid());
    folder = fs::temp_directory_path() / ("corvane-serve-sounds-" + pid);
    outside = fs::temp_directory_path() / ("corvane-serve-outside-" + pid + ".wav");
    const fs::path panel = folder / "Aircraft" / "Mossgate" / "panel.CORVANE";
    fs::create_directories(panel);
    ASSERT_TRUE(cvsound::write_wav((panel / "Vel732_chime.wav").string(), 0.25));
    ASSERT_TRUE(cvsound::write_wav(outside.string(), 0.5));
    fs::create_symlink(outside, panel / "linked_out.wav");
    fs::create_directories(panel / "folder.wav");
    std::ofstream(panel / "notes.txt") << "not a sound\n";
    host.set_sound_root(folder.string());
  }
  void TearDown() override {
    serve_test::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::remove(outside, ec);
  }
  std::filesystem::path folder, outside;
};

TEST_F(serve_sound_folder_test, serves_the_sound_folders_wav_files_and_nothing_else) {
  const reply chime = the_client->get(std::string("/sound/") + pack + "Vel732_chime.wav");
  EXPECT_EQ(chime.status, 200);
  std::ifstream in(folder / "Aircraft" / "Mossgate" / "panel.CORVANE" / "Vel732_chime.wav", std::ios::binary);
  EXPECT_EQ(chime.body, std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  const std::string out = outside.filename().string();
  for (const std::string& path :
       {std::string(pack) + "linked_out.wav", "../" + out, "%2e%2e/" + out, "Aircraft/..%2F..%2F" + out,
        "Aircraft/Mossgate/panel.CORVANE/../../../../" + out, "/" + outside.string(), "%2F" + outside.string().substr(1),
        std::string(pack) + "notes.txt", std::string(pack) + "folder.wav", std::string(pack) + "missing.wav",
        std::string(pack) + "Vel732_chime.wav%00.txt", std::string("Aircraft%5CMossgate%5Cpanel.CORVANE%5CVel732_chime.wav"),
        std::string(pack) + "./Vel732_chime.wav", std::string(pack), std::string()}) {
    EXPECT_EQ(raw("GET /sound/" + path + " HTTP/1.1\r\n" + host_line() + "Connection: close\r\n\r\n"),
              "HTTP/1.1 404 Not Found")
        << path;
  }
}

// A window none of whose gauges, background or outside view changed is looked at and left
// as it was; a click that changes one is composed and sent.
TEST_F(serve_test, an_unchanged_window_is_not_composed_again) {
  for (const char* w : {"Overhead", "Radios", "\"Radios 2\"", "\"Throttle Quadrant\"", "Lights", "Clock", "GPS"})
    EXPECT_EQ(post("/setting", {{"line", std::string("window ") + w + " open"}}), 200);
  ASSERT_TRUE(state_says("\"open\":[1,1,1,1,1,1,1,1]"));
  ASSERT_TRUE(frames_pass(frame() + 20));
  const cvhost::serve_counts quiet = server->counts();
  ASSERT_TRUE(frames_pass(frame() + 20));
  const cvhost::serve_counts later = server->counts();
  const long looked = later.composed + later.kept - quiet.composed - quiet.kept;
  ASSERT_GT(looked, 0);
  EXPECT_GT(later.kept - quiet.kept, looked / 2) << "most windows stay as they were from one picture to the next";
  // The information panel's window, its version on a new stream before and after a click.
  const fields click = info_click();
  ASSERT_FALSE(click.empty());
  const std::string head = "event: window\ndata: {\"w\":" + click[0].second + ",\"v\":";
  const auto version = [&] {
    const std::string s = read_stream(head, 20000ms, "/events", 12);
    const size_t at = s.find(head);
    return at == std::string::npos ? -1L : std::atol(s.c_str() + at + head.size());
  };
  const long before = version();
  ASSERT_GT(before, 0);
  const long composed = server->counts().composed;
  fields up = click;
  up.back().second = "up";
  ASSERT_EQ(post("/mouse", click), 200);
  ASSERT_EQ(post("/mouse", up), 200);
  ASSERT_TRUE(frames_pass(frame() + 10));
  EXPECT_GT(server->counts().composed, composed);
  EXPECT_GT(version(), before) << "the opened information panel was sent";
}

TEST_F(serve_test, keeps_eighteen_frames_a_second_with_every_window_open) {
  for (const char* w : {"Overhead", "Radios", "\"Radios 2\"", "\"Throttle Quadrant\"", "Lights", "Clock", "GPS"})
    EXPECT_EQ(post("/setting", {{"line", std::string("window ") + w + " open"}}), 200);
  ASSERT_TRUE(state_says("\"open\":[1,1,1,1,1,1,1,1]"));
  const char* env = std::getenv("CORVANE_SERVE_SECONDS");
  const double seconds = env != nullptr ? std::atof(env) : 5.0;
  // A page at 1x, then one zoomed past 1:1 that reads the 2x pictures (four times the pixels).
  for (const std::string target : {"/events", "/events?scale=2"}) {
    SCOPED_TRACE(target);
    std::atomic<bool> reading{true};
    std::atomic<long> bytes{0};
    std::thread watcher([&] {
      const int fd = open_socket();
      const std::string get = "GET " + target + " HTTP/1.1\r\n" + host_line() + "\r\n";
      (void)!send(fd, get.data(), get.size(), MSG_NOSIGNAL);
      char buf[65536];
      for (ssize_t n; reading && (n = recv(fd, buf, sizeof buf, 0)) > 0;) bytes += n;
      close(fd);
    });
    const long began = frame(), published = server->counts().published, whole = server->counts().whole_panels;
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const long frames = frame() - began, pictures = server->counts().published - published;
    const long panels = server->counts().whole_panels - whole;
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    reading = false;
    watcher.join();
    std::printf("%s: %ld frames, %ld pictures, %ld of the whole panel in %.1f s: %.1f, %.1f and %.1f per second\n",
                target.c_str(), frames, pictures, panels, took, frames / took, pictures / took, panels / took);
    EXPECT_GE(frames / took, 18.0 * real_time_share);
    // Pictures are dropped when drawing is slow: several times slower under the sanitizers.
    // With every window open (the overhead alone 997 x 634, scaled from its design) the whole
    // panel is drawn afresh about four times a second here; three is the floor a person still
    // sees as live.
    // At 2x the 1x pictures are drawn too, and each window four times over: fewer whole
    // panels (about five a second here, against fifteen), the module's frames as many.
    const bool sharp = target.find("scale=2") != std::string::npos;
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_GE(pictures / took, sharp ? 0.5 : 1.0);
#else
    EXPECT_GE(panels / took, sharp ? 1.0 : 3.0);
#endif
    EXPECT_GT(bytes, 0);
  }
}

// Attacks on the reader itself: a header block that never ends and a chunked body that
// never ends are cut off at their limits as they arrive, never gathered whole.
TEST_F(serve_test, endless_headers_and_an_endless_chunked_body_are_cut_off_as_they_come) {
  const std::string line = "X-Filler: " + std::string(8000, 'a') + "\r\n";
  const std::string chunk = "2000\r\n" + std::string(0x2000, 'b') + "\r\n";
  const struct {
    const char* what;
    std::string start, more;
  } attacks[] = {
      {"endless headers", "GET /state HTTP/1.1\r\n" + host_line(), line},
      {"endless chunked body",
       "POST /setting HTTP/1.1\r\n" + host_line() + "X-Corvane-Token: " + server->token() +
           "\r\nContent-Type: application/x-www-form-urlencoded\r\nTransfer-Encoding: chunked\r\n\r\n",
       chunk},
  };
  for (const auto& attack : attacks) {
    const int fd = open_socket();
    ASSERT_GE(fd, 0);
    std::string answer;
    std::thread listener([&] {
      char buf[4096];
      for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, static_cast<size_t>(n));
    });
    size_t sent = 0;
    bool refused = send(fd, attack.start.data(), attack.start.size(), MSG_NOSIGNAL) < 0;
    // Far more than the kernel's buffers hold: only a server that reads and drops it
    // would take it all.
    while (!refused && sent < (size_t{256} << 20)) {
      const ssize_t n = send(fd, attack.more.data(), attack.more.size(), MSG_NOSIGNAL);
      refused = n <= 0;
      sent += n > 0 ? static_cast<size_t>(n) : 0;
    }
    shutdown(fd, SHUT_RDWR);
    listener.join();
    close(fd);
    EXPECT_TRUE(refused) << attack.what;
    EXPECT_LT(sent, size_t{16} << 20) << attack.what;
    // The answer, where the reset did not overtake it, says why.
    if (!answer.empty()) {
      EXPECT_TRUE(answer.rfind("HTTP/1.1 431", 0) == 0 || answer.rfind("HTTP/1.1 413", 0) == 0)
          << attack.what << answer;
    }
  }
  // A chunked body over the limit, complete, is refused, not carried out.
  const std::string big = "line=set+on_ground+1&pad=" + std::string(20000, 'c');
  char size[16];
  std::snprintf(size, sizeof size, "%zx", big.size());
  EXPECT_EQ(raw("POST /setting HTTP/1.1\r\n" + host_line() + "X-Corvane-Token: " + server->token() +
                "\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n" + size + "\r\n" + big + "\r\n0\r\n\r\n"),
            "HTTP/1.1 413 Payload Too Large");
  const long before = frame();
  EXPECT_GE(before, 0);
  EXPECT_TRUE(frames_pass(before));
  finish();
  EXPECT_EQ(server->counts().commands, 0);
}

// Fifty clients that hold a connection and never finish with it: silent ones, ones that
// send a header byte now and then, ones that ask for a picture and never read it. The
// page beside them is answered, promptly, and the frames go on.
TEST_F(serve_test, fifty_slow_clients_beside_one_that_must_be_answered) {
  std::vector<int> slow;
  for (int i = 0; i < 50; ++i) {
    const int fd = open_socket(i % 3 == 2 ? 4096 : 0);
    ASSERT_GE(fd, 0);
    if (i % 3 == 2) {
      const std::string get = "GET /picture/0.png HTTP/1.1\r\n" + host_line() + "\r\n";
      for (int k = 0; k < 20; ++k) (void)!send(fd, get.data(), get.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    }
    slow.push_back(fd);
  }
  std::atomic<bool> dripping{true};
  std::thread drip([&] {
    const std::string start = "GET /state HTTP/1.1\r\n";
    for (size_t k = 0; dripping; ++k) {
      for (size_t i = 0; i < slow.size(); i += 3)
        (void)!send(slow[i], &start[k % start.size()], 1, MSG_NOSIGNAL | MSG_DONTWAIT);
      std::this_thread::sleep_for(200ms);
    }
  });
  const fields click = info_click();
  const long began = frame();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 20; ++i) {
    const auto asked = std::chrono::steady_clock::now();
    EXPECT_EQ(post("/mouse", click), 200);
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);
    std::this_thread::sleep_for(100ms);
  }
  EXPECT_NE(read_stream("event: state", 3000ms).find("event: state"), std::string::npos);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GE(frame() - began, static_cast<long>(seconds * 18 * real_time_share));
  dripping = false;
  drip.join();
  for (const int fd : slow) close(fd);
}

// Only the page itself may drive the panel: a page of another origin (a form posted
// across sites, a fetch from another port) or a name rebound to this address gets 403.
TEST_F(serve_test, only_the_page_may_command) {
  const std::string own = "http://127.0.0.1:" + std::to_string(server->port());
  const std::string click = form(info_click());
  const auto request = [&](const std::string& head) {
    return raw("POST /mouse HTTP/1.1\r\n" + head +
               "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(click.size()) +
               "\r\nConnection: close\r\n\r\n" + click);
  };
  const std::string token = "X-Corvane-Token: " + server->token() + "\r\n";
  const struct {
    const char* what;
    std::string head;
    const char* answer;
  } cases[] = {
      {"no token (a cross-site form)", host_line() + "Origin: http://evil.example\r\n", "HTTP/1.1 403 Forbidden"},
      {"no token, no origin", host_line(), "HTTP/1.1 403 Forbidden"},
      {"a wrong token", host_line() + "X-Corvane-Token: " + std::string(server->token().size(), '0') + "\r\n",
       "HTTP/1.1 403 Forbidden"},
      {"another port", host_line() + token + "Origin: http://127.0.0.1:1\r\n", "HTTP/1.1 403 Forbidden"},
      {"another site", host_line() + token + "Sec-Fetch-Site: cross-site\r\n", "HTTP/1.1 403 Forbidden"},
      {"a rebound name", "Host: evil.example:" + std::to_string(server->port()) + "\r\n" + token,
       "HTTP/1.1 403 Forbidden"},
      {"the page", host_line() + token + "Origin: " + own + "\r\nSec-Fetch-Site: same-origin\r\n", "HTTP/1.1 200 OK"},
      {"the page as localhost",
       "Host: localhost:" + std::to_string(server->port()) + "\r\n" + token +
           "Origin: http://localhost:" + std::to_string(server->port()) + "\r\n",
       "HTTP/1.1 200 OK"},
  };
  for (const auto& c : cases) EXPECT_EQ(request(c.head), c.answer) << c.what;
  // A rebound name reads nothing either; the page carries the token it needs.
  EXPECT_EQ(raw("GET /state HTTP/1.1\r\nHost: evil.example\r\nConnection: close\r\n\r\n"), "HTTP/1.1 403 Forbidden");
  EXPECT_NE(the_client->get("/").body.find(server->token()), std::string::npos);
  EXPECT_EQ(server->url(), own + "/");
  const auto until = std::chrono::steady_clock::now() + 5s;
  while (server->counts().commands < 2 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
  finish();
  EXPECT_EQ(server->counts().commands, 2);
}

// Beyond loopback every request needs the token, the page's address included.
class serve_wide_test : public serve_test {
 protected:
  void SetUp() override {
    address = "0.0.0.0";
    serve_test::SetUp();
  }
};

TEST_F(serve_wide_test, every_request_needs_the_token) {
  EXPECT_NE(server->url().find("?token=" + server->token()), std::string::npos);
  for (const char* path : {"/", "/panel.js", "/layout", "/state", "/events", "/picture/0.png"})
    EXPECT_EQ(the_client->get(path).status, 403) << path;
  EXPECT_EQ(the_client->get("/?token=" + server->token()).status, 200);
  EXPECT_EQ(the_client->get("/layout", {{"X-Corvane-Token", server->token()}}).status, 200);
  EXPECT_NE(read_stream("event: state").find("event: state"), std::string::npos);
  EXPECT_EQ(post("/speed", {{"value", "2"}}), 200);
  EXPECT_TRUE(state_says("\"speed\":2"));
}

// A stream opened before the loop has published anything is answered at once.
class serve_cold_test : public serve_test {
 protected:
  void SetUp() override {
    start_now = false;
    serve_test::SetUp();
  }
};

TEST_F(serve_cold_test, a_stream_opened_as_the_server_starts_is_answered_at_once) {
  const int fd = open_socket();
  ASSERT_GE(fd, 0);
  const std::string get = "GET /events HTTP/1.1\r\n" + host_line() + "\r\n";
  (void)!send(fd, get.data(), get.size(), MSG_NOSIGNAL);
  const auto t0 = std::chrono::steady_clock::now();
  loop = std::thread([this] { server->run(); });
  std::string got;
  char buf[65536];
  while (got.find("event: state") == std::string::npos && std::chrono::steady_clock::now() - t0 < 10s) {
    const ssize_t n = recv(fd, buf, sizeof buf, 0);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
    if (got.find("\r\n\r\n:") != std::string::npos) {
      EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    }
  }
  close(fd);
  EXPECT_EQ(got.rfind("HTTP/1.1 200 OK\r\n", 0), 0u) << got.substr(0, 200);
  EXPECT_NE(got.find("\r\n\r\n: open\n\n"), std::string::npos);
  EXPECT_NE(got.find("event: state"), std::string::npos);
}

}  // namespace

// The live panel on the simulator's aircraft at the gate, cold and dark: clicks alone, at
// the pixels of the page's windows, bring it to both engines running.
class serve_cold_and_dark_test : public serve_test {
 protected:
  void SetUp() override {
    start_now = false;
    serve_test::SetUp();
    cvhost::start_in_state(host, cvair::start_state::cold_and_dark);
    start();
    layout = the_client->get("/layout").body;
  }
  // A click at a point of a gauge's own pixels, through the window it lies on.
  void click(const std::string& gauge, int x, int y) {
    const size_t at = layout.find("{\"name\":\"" + gauge + "\"");
    ASSERT_NE(at, std::string::npos) << gauge;
    const auto field = [&](const char* name) {
      const size_t f = layout.find(std::string("\"") + name + "\":", at);
      return std::atof(layout.c_str() + f + std::strlen(name) + 3);
    };
    const std::string window = std::to_string(static_cast<int>(field("window")));
    const std::string wx = std::to_string(static_cast<int>(field("x") + x / field("sx")));
    const std::string wy = std::to_string(static_cast<int>(field("y") + y / field("sy")));
    for (const char* action : {"down", "up"}) {
      ASSERT_EQ(post("/mouse", {{"window", window}, {"x", wx}, {"y", wy}, {"action", action}}), 200);
    }
  }
  double watched(const std::string& name) {
    const std::string s = state();
    const size_t at = s.find("[\"" + name + "\",");
    return at == std::string::npos ? -1.0 : std::atof(s.c_str() + at + name.size() + 4);
  }
  bool watch_until(const std::string& name, double at_least, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (watched(name) >= at_least) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }
  std::string layout;
};

TEST_F(serve_cold_and_dark_test, clicks_alone_bring_the_aircraft_to_engines_running) {
  ASSERT_EQ(post("/watch", {{"names", "engine_1_n2_pct engine_2_n2_pct apu_rpm"}}), 200);
  ASSERT_EQ(post("/speed", {{"value", "8"}}), 200);
  ASSERT_TRUE(state_says("\"engine_2_n2_pct\",0"));
  for (const char* toggle : {"toggle_overhead1", "toggle_lights", "toggle_throttles"}) click(toggle, 9, 9);
  click("lights", 430, 100);  // APU start
  ASSERT_TRUE(watch_until("apu_rpm", 100.0, 60s));
  click("ovhd_gen", 62, 166);  // APU generators and bleed
  click("ovhd_gen", 113, 166);
  click("ovhd_pneu", 81, 227);
  click("lights", 600, 50);  // engine 2 to GRD: the starter turns it
  ASSERT_TRUE(watch_until("engine_2_n2_pct", 20.0, 60s));
  click("throttles", 290, 420);  // its start lever to IDLE
  EXPECT_TRUE(watch_until("engine_2_n2_pct", 58.5, 60s));
  click("lights", 490, 50);
  ASSERT_TRUE(watch_until("engine_1_n2_pct", 20.0, 60s));
  click("throttles", 239, 420);
  EXPECT_TRUE(watch_until("engine_1_n2_pct", 58.5, 60s));
}
