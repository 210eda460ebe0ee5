/*
 * Hands the process arguments to Launcher and returns its exit code.
 */
#include "Launcher.h"

int main(int argc, char** argv) {
  return Launcher::main(argc, argv);
}
