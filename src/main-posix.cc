#include "main.h"

int main(int argc, char** argv) {
  return tolvex_main(argc, argv);
}
