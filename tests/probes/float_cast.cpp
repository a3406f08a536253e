// Converts the number it is given to an int: with a number far beyond an int the sanitizer build
// must report it and stop, as it does any other undefined behaviour.
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  double value = argc > 1 ? std::strtod(argv[1], nullptr) : 0;
  int converted = static_cast<int>(value);
  std::printf("%d\n", converted);
  return 0;
}
