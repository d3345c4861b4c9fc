#ifndef TOLVEX_MAIN_H_
#define TOLVEX_MAIN_H_

// The program, called by each platform's entry point (main-posix.cc,
// main-win32.cc) with the arguments as UTF-8 text: runs the mode they
// select and returns the exit status. Nothing escapes as an exception.
int tolvex_main(int argc, char** argv);

#endif  // TOLVEX_MAIN_H_
