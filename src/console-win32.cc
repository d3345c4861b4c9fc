#include "console.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>

void prepare_standard_streams() {
  // Lines end in "\n" alone, byte for byte as on other systems; text mode
  // would turn every one into "\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}
