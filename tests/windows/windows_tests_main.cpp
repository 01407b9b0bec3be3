// The Windows test program: every GoogleTest case of the Windows build in one
// process (each start under wine costs seconds). Started with
// --hold-instance NAME it is the other process of the single-instance tests.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zenod {
int holdInstance(const std::string& name);
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--hold-instance") == 0)
        return zenod::holdInstance(argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
