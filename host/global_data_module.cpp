// The global module stand-in's only content: the block the module reads through
// "Linkage". The substitute host loads this library and sets its bytes.
extern "C" {
__attribute__((visibility("default"))) unsigned char Linkage[0x2000] = {};
}
