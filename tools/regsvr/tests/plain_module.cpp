// A shared library that is not a registrable module: it has no registration entries.
extern "C" __attribute__((visibility("default"))) int PlainModuleAnswer() { return 42; }
