// Linked into every test program: fontconfig keeps its caches for the life of the process, which
// LeakSanitizer would otherwise report as leaks at exit.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig\n";
}
