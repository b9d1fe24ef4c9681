// The global module stand-in's only content: the block the module reads through
// "Linkage". The substitute host loads this library and sets its bytes.
#if defined(_WIN32)
#define CV_GLOBAL_EXPORT __declspec(dllexport)
#else
#define CV_GLOBAL_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {
CV_GLOBAL_EXPORT unsigned char Linkage[0x2000] = {};
}
