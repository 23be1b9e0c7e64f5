// Holds an InstanceGuard of the name given as its argument, for the guard
// tests: prints "held" or "refused", then keeps the guard until its standard
// input closes.

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/InstanceGuard.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  InstanceGuard guard(QString::fromUtf8(argv[1]));
  std::cout << (guard.AnotherInstanceRuns() ? "refused" : "held") << std::endl;
  std::string ignored;
  while (std::getline(std::cin, ignored)) {
  }
  return 0;
}
