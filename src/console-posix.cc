#include "console.h"

#include <signal.h>

void prepare_standard_streams() {
  // A reader that went away (a closed pipe) must show up as a failed
  // write that is reported, not as a silent death by SIGPIPE. Children
  // get the default action back (see the process launch).
  signal(SIGPIPE, SIG_IGN);
}
