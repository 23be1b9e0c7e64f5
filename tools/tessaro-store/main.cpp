#include <iostream>
#include <string>
#include <vector>

#include "StoreTool.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  StoreTool tool(std::cout, std::cerr);
  const int status = tool.Run(std::vector<std::string>(argv + 1, argv + argc));
  std::cout.flush();
  return status;
}
