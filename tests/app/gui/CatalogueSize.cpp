// Prints the number of entries of the algorithm list as the catalogue has
// it, for the cases of gui_test.sh that count the list or store an index
// beyond it.
#include "app/HashFactory.h"

#include <cstdio>

int main()
{
    std::printf("%d\n", kCatalogueSize);
    return 0;
}
