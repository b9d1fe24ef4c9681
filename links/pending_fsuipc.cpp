// Placeholder: the link behaves as if no offset server were present.
#include "links/fsuipc.h"

namespace cv::link {
bool open() { return false; }
void close() {}
bool is_open() { return false; }
bool read(u32, u32, void*) { return false; }
bool write(u32, u32, const void*) { return false; }
void process() {}
}  // namespace cv::link
