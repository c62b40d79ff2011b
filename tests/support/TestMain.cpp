// The main of the test executables: the narrowing of QUARIX_CPU comes first,
// before the tests and their paths are listed.
#include "CpuPaths.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!NarrowToRoadOfEnvironment())
        return 2;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
