// Linked into every program of the sanitizer build. LeakSanitizer names a
// leak by the library that made it, and it checks at exit: a library that
// was unloaded before then (the GL driver goes when the X display closes,
// SDL drops its X11 helpers on SDL_Quit) leaves leaks it cannot name and so
// cannot suppress. Keeping every library mapped until exit keeps the
// reports readable and the suppressions exact.
extern "C" int dlclose(void* /*handle*/) { return 0; }
