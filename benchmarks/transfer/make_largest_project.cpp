// Writes the largest configuration that fits the Controller (the transfer
// benchmark's) as a project file, for timing the programs themselves:
//   make_largest_project OUT.ptm
#include <cstdio>

#include "codec_fixtures.h"
#include "project/project_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_largest_project OUT.ptm\n");
        return 2;
    }
    zenod::Configuration c = zenod::testing::transports(zenod::DirectionCount);
    zenod::testing::fillSteps(c, 1491);
    c.calendar[0][0] = {0, 6, 4};
    return zenod::writeProject(argv[1], zenod::Project{c, {}}) == zenod::ProjectWriteStatus::Ok ? 0 : 1;
}
