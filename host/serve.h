#pragma once
// The panel in a web browser: `corvane-host --serve`. The module runs on the thread that
// calls run() (the frame loop); the HTTP thread only queues what the page asks for and
// hands out frames the loop has finished. Native host only (Boost.Beast).
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/render.h"

namespace cvhost {

struct serve_options {
  std::string address = "127.0.0.1";  // loopback unless told otherwise
  int port = 8026;                    // 0: any free port
  std::string scenario_dir;           // the scenarios the page may fly, listed at start
  std::string output_dir;             // where those scenarios' traces go
  size_t max_streams = 4;             // frame streams open at once
  size_t max_connections = 64;        // connections open at once, in all
  size_t max_per_address = 16;        // and from one client address
  size_t queue_capacity = 512;        // page commands waiting for the frame loop
};

struct serve_counts {
  long frames = 0;        // frames run
  long published = 0;     // frames handed to the streams
  long whole_panels = 0;  // of them, with every open window drawn afresh
  long commands = 0;      // page commands carried out
  long refused = 0;       // page commands refused because the queue was full
  long composed = 0;      // window pictures composed, at any scale
  long kept = 0;          // window pictures looked at and left as they were: nothing in them changed
};

class panel_server {
 public:
  panel_server(host& h, const bitmap_store& bitmaps, serve_options options);
  ~panel_server();
  panel_server(const panel_server&) = delete;
  panel_server& operator=(const panel_server&) = delete;

  // Binds the address; port() then says where, url() what to open (with the token where
  // every request needs it).
  bool bind(std::string& error);
  int port() const { return port_; }
  const std::string& url() const { return url_; }
  // This run's secret: the page carries it on everything that changes the panel.
  const std::string& token() const;
  // The frame loop, on the calling thread, until stop() (callable from any thread).
  void run();
  void stop();
  serve_counts counts() const;

  struct impl;

 private:
  std::unique_ptr<impl> impl_;
  int port_ = 0;
  std::string url_;
};

// The page and its assets, compiled in: path -> (content type, body).
struct served_asset {
  const char* path;
  const char* type;
  const char* body;
};
const std::vector<served_asset>& served_assets();

}  // namespace cvhost
