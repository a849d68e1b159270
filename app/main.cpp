#include <cstdio>

int main() {
  std::puts("kavro-client: boot");
  return 0;
}
