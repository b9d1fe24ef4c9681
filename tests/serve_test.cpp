// The live panel's server on its own: what it serves, what it refuses, and that nothing
// a client does stops the frame loop or reaches the module from a handler thread.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "host/serve.h"

namespace {

using namespace std::chrono_literals;

// The share of real time a frame-rate check asks for: the sanitizers make every frame
// several times dearer, and CTest runs the rest of the suite beside these.
#if defined(__SANITIZE_ADDRESS__)
constexpr double real_time_share = 0.5;
#else
constexpr double real_time_share = 0.9;
#endif

// The bundled panel served on a free loopback port, the frame loop on a thread of its
// own: the only thread that touches the host until the loop has ended.
class serve_test : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(host.load(CORVANE_GAU_PATH, error)) << error;
    ASSERT_TRUE(host.load_panel(std::string(CORVANE_SOURCE_DIR) + "/panel/panel.cfg", error)) << error;
    ASSERT_TRUE(bitmaps.load_folder(cvhost::bitmap_store::default_folder(), error)) << error;
    cvhost::serve_options options;
    options.port = 0;
    options.scenario_dir = std::string(CORVANE_SOURCE_DIR) + "/scenarios";
    options.output_dir = (std::filesystem::temp_directory_path() / ("corvane-serve-test-" + std::to_string(getpid()))).string();
    server = std::make_unique<cvhost::panel_server>(host, bitmaps, options);
    ASSERT_TRUE(server->bind(error)) << error;
    loop = std::thread([this] { server->run(); });
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
    client->set_read_timeout(10, 0);
  }
  void TearDown() override { finish(); }
  // Ends the loop; from then on the test may look at the host itself.
  void finish() {
    if (server) server->stop();
    if (loop.joinable()) loop.join();
  }
  long frame() {
    const auto res = client->Get("/state");
    if (!res || res->status != 200) return -1;
    const size_t at = res->body.find("\"frame\":");
    return at == std::string::npos ? -1 : std::atol(res->body.c_str() + at + 8);
  }
  std::string state() {
    const auto res = client->Get("/state");
    return res ? res->body : std::string();
  }
  int post(const std::string& path, const httplib::Params& params) {
    const auto res = client->Post(path.c_str(), params);
    return res ? res->status : -1;
  }
  // Waits until the state says `what` (a piece of its text), at most `limit`.
  bool state_says(const std::string& what, std::chrono::milliseconds limit = 5000ms) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
      if (state().find(what) != std::string::npos) return true;
      std::this_thread::sleep_for(20ms);
    }
    return false;
  }
  int open_socket() const {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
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
    for (ssize_t n; (n = recv(fd, buf, sizeof buf, 0)) > 0 && answer.size() < 65536;) answer.append(buf, static_cast<size_t>(n));
    close(fd);
    return answer.substr(0, answer.find('\r'));
  }

  cvhost::host host;
  cvhost::bitmap_store bitmaps;
  std::unique_ptr<cvhost::panel_server> server;
  std::thread loop;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(serve_test, serves_its_page_and_nothing_of_the_file_system) {
  for (const char* path : {"/", "/panel.js", "/panel.css", "/layout", "/state"}) {
    const auto res = client->Get(path);
    ASSERT_TRUE(res) << path;
    EXPECT_EQ(res->status, 200) << path;
  }
  EXPECT_NE(client->Get("/layout")->body.find("\"name\":\"test\""), std::string::npos);
  for (const char* path : {"/../../../../etc/passwd", "/%2e%2e/%2e%2e/%2e%2e/etc/passwd", "/..%2f..%2f..%2fetc%2fpasswd",
                           "//etc/passwd", "/etc/passwd", "/panel.js/../../CMakeLists.txt", "/CMakeLists.txt",
                           "/panel.js%00.txt", "/picture/../../README.md", "/picture/9.png", "/index.html"}) {
    const std::string answer = raw(std::string("GET ") + path + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(answer, "HTTP/1.1 404 Not Found") << path;
  }
  EXPECT_EQ(raw("GET http://127.0.0.1/etc/passwd HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n"),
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
      "POST /mouse HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\nConnection: close\r\n\r\nwindow=0",
      "GET /" + std::string(100000, 'a') + " HTTP/1.1\r\nHost: x\r\n\r\n",
      "GET / HTTP/1.1\r\n" + std::string(100000, 'X') + "\r\n\r\n", std::string("\x00\x01\xff garbage\r\n\r\n", 16)};
  std::vector<std::string> answers(requests.size());
  std::vector<std::thread> senders;
  for (size_t i = 0; i < requests.size(); ++i) senders.emplace_back([&, i] { answers[i] = raw(requests[i]); });
  for (auto& t : senders) t.join();
  for (size_t i = 0; i < requests.size(); ++i)
    EXPECT_EQ(answers[i].rfind("HTTP/1.1 2", 0), std::string::npos) << requests[i].substr(0, 40);
  for (const httplib::Params& p : std::vector<httplib::Params>{{{"window", "0"}, {"x", "1e9"}, {"y", "0"}, {"action", "down"}},
                                                               {{"window", "-1"}, {"x", "0"}, {"y", "0"}, {"action", "down"}},
                                                               {{"window", "0"}, {"x", "0"}, {"y", "0"}, {"action", "smash"}},
                                                               {}}) {
    EXPECT_EQ(post("/mouse", p), 400);
  }
  EXPECT_EQ(post("/speed", {{"value", "3"}}), 400);
  // A window the panel does not have is let be.
  EXPECT_EQ(post("/mouse", {{"window", "999"}, {"x", "1"}, {"y", "1"}, {"action", "down"}}), 200);
  std::this_thread::sleep_for(300ms);
  EXPECT_GT(frame(), before);
}

// Every accepted click on the information panel toggles it: after a burst, the panel
// shows what the number of clicks the loop took says, and nothing else broke.
TEST_F(serve_test, a_burst_of_ten_thousand_clicks) {
  std::atomic<long> accepted{0}, answered{0};
  std::vector<std::thread> clickers;
  for (int t = 0; t < 4; ++t) {
    clickers.emplace_back([&] {
      httplib::Client c("127.0.0.1", server->port());
      for (int i = 0; i < 2500; ++i) {
        const auto res = c.Post("/mouse", httplib::Params{{"window", "0"}, {"x", "900"}, {"y", "720"}, {"action", "down"}});
        if (!res) continue;
        ++answered;
        if (res->status == 200) ++accepted;
        EXPECT_TRUE(res->status == 200 || res->status == 503) << res->status;
      }
    });
  }
  for (auto& t : clickers) t.join();
  EXPECT_EQ(answered, 10000);
  EXPECT_GT(accepted, 0);
  // Every accepted click is carried out, however slowly the loop goes (sanitizers, a
  // loaded machine), and the frames go on.
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (server->counts().commands < accepted && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
  const long after_burst = frame();
  std::this_thread::sleep_for(500ms);
  EXPECT_GT(frame(), after_burst);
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
  const std::string get = "GET /events HTTP/1.1\r\nHost: x\r\n\r\n";
  (void)!send(stalled, get.data(), get.size(), MSG_NOSIGNAL);
  for (int i = 0; i < 3; ++i) {
    const int leaver = open_socket();
    (void)!send(leaver, get.data(), get.size(), MSG_NOSIGNAL);
    char buf[100];
    (void)!recv(leaver, buf, sizeof buf, 0);
    close(leaver);
  }
  // Pictures change every few frames: the stalled reader's buffers fill.
  const long began = frame();
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < 30; ++i) {
    EXPECT_EQ(post("/mouse", {{"window", "0"}, {"x", "900"}, {"y", "720"}, {"action", "down"}}), 200);
    std::this_thread::sleep_for(100ms);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_GE(frame() - began, static_cast<long>(seconds * 18 * real_time_share));
  // Another reader gets its frames meanwhile.
  httplib::Client reader("127.0.0.1", server->port());
  std::string got;
  reader.Get("/events", [&](const char* data, size_t n) {
    got.append(data, n);
    return got.find("event: state") == std::string::npos;
  });
  EXPECT_NE(got.find("event: window"), std::string::npos);
  close(stalled);
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (server->counts().commands < 30 && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(20ms);
  finish();
  EXPECT_TRUE(host.element("test", 0).hidden);  // thirty clicks
}

TEST_F(serve_test, settings_and_a_scenario_from_the_page) {
  EXPECT_EQ(post("/setting", {{"line", "window Overhead open"}}), 200);
  EXPECT_TRUE(state_says("\"open\":[1,1,"));
  EXPECT_EQ(post("/watch", {{"names", "on_ground"}}), 200);
  EXPECT_EQ(post("/setting", {{"line", "set on_ground 1"}}), 200);
  EXPECT_TRUE(state_says("[\"on_ground\",1]"));
  EXPECT_EQ(post("/scenario", {{"name", "pictures.scn"}}), 200);
  EXPECT_TRUE(state_says("\"name\":\"pictures.scn\",\"running\":false,\"status\":0,\"passed\":2,\"failed\":0", 20000ms))
      << state();
}

// The full panel, every window open, in real time: the module's 18 frames a second,
// pictures as many as drawing allows. CORVANE_SERVE_SECONDS makes it longer (60 for the
// minute the README quotes).
TEST_F(serve_test, keeps_eighteen_frames_a_second_with_every_window_open) {
  for (const char* w : {"Overhead", "Radios", "\"Radios 2\"", "\"Throttle Quadrant\"", "Lights", "Clock", "GPS"})
    EXPECT_EQ(post("/setting", {{"line", std::string("window ") + w + " open"}}), 200);
  ASSERT_TRUE(state_says("\"open\":[1,1,1,1,1,1,1,1]"));
  const char* env = std::getenv("CORVANE_SERVE_SECONDS");
  const double seconds = env != nullptr ? std::atof(env) : 5.0;
  std::atomic<bool> reading{true};
  std::atomic<long> bytes{0};
  std::thread watcher([&] {
    httplib::Client c("127.0.0.1", server->port());
    c.Get("/events", [&](const char*, size_t n) {
      bytes += static_cast<long>(n);
      return reading.load();
    });
  });
  const long began = frame(), published = server->counts().published, whole = server->counts().whole_panels;
  const auto t0 = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const long frames = frame() - began, pictures = server->counts().published - published;
  const long panels = server->counts().whole_panels - whole;
  const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  reading = false;
  watcher.join();
  std::printf("%ld frames, %ld pictures, %ld of the whole panel in %.1f s: %.1f, %.1f and %.1f per second\n", frames,
              pictures, panels, took, frames / took, pictures / took, panels / took);
  EXPECT_GE(frames / took, 18.0 * real_time_share);
  // Pictures are dropped when drawing is slow: several times slower under the sanitizers.
  // With every window open (the overhead alone is 1425 x 905) the whole panel is drawn
  // afresh about six times a second here; three is the floor a person still sees as live.
#if defined(__SANITIZE_ADDRESS__)
  EXPECT_GE(pictures / took, 1.0);
#else
  EXPECT_GE(panels / took, 3.0);
#endif
  EXPECT_GT(bytes, 0);
}

}  // namespace
